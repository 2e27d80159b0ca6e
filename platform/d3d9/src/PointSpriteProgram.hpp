// The one program of the layer: fixed-function OpenGL has no point size per
// vertex, so points with D3DFVF_PSIZE or point scaling get their size from
// this vertex program. Everything after it (texture stages, fog, blending)
// stays fixed-function: the program has no fragment stage.
#pragma once

#include "GlApi.hpp"

namespace d3d9 {

// The attribute that carries the size of each point (D3DFVF_PSIZE).
constexpr GLuint PointSizeAttribute = 7;

struct POINT_SIZING {
    // Direct3D's screen size: Vh * size * sqrt(1 / (A + B * De + C * De^2))
    // when scaled, size alone otherwise; then clamped to [minimum, maximum].
    bool scaled;
    float viewportHeight;
    float a, b, c;
    float minimum, maximum;
};

class PointSpriteProgram {
public:
    PointSpriteProgram() = default;
    ~PointSpriteProgram();
    PointSpriteProgram(const PointSpriteProgram&) = delete;
    PointSpriteProgram& operator=(const PointSpriteProgram&) = delete;

    // Makes the program current with the given sizing; false when it cannot be built.
    bool Use(const POINT_SIZING& sizing);

private:
    bool Build();

    GLuint m_Program = 0;
    bool m_Failed = false;
    GLint m_Scale = -1;
    GLint m_Limits = -1;
    POINT_SIZING m_Sizing{};
    bool m_SizingKnown = false;
};

} // namespace d3d9
