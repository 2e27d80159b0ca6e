// The fixed-function pipeline behind the device's draw calls. The device's
// state record says what Direct3D was told; the pipeline remembers what
// OpenGL has been told for the parts that are only settled at draw time
// (transforms, lights and material, texture stages and samplers, points,
// vertex arrays) and sends only what changed. The parts live in
// DrawPipeline.cpp (transforms, arrays, the draw), TextureStage.cpp,
// Lighting.cpp and PointSprite.cpp.
#pragma once

#include <array>
#include <bitset>
#include <memory>

#include "DeviceState.hpp"
#include "FvfLayout.hpp"
#include "GlApi.hpp"
#include "PointSpriteProgram.hpp"

namespace d3d9 {

// Where a draw's vertices come from: a buffer object and a byte offset in it,
// or memory (buffer 0 and a pointer).
struct VERTEX_SOURCE {
    GLuint buffer;
    const BYTE* data;
    UINT stride;
};

struct INDEX_SOURCE {
    GLuint buffer;
    const BYTE* data;
    GLenum type;
};

// One draw: primitive type and count as Direct3D gives them; the first
// vertex, or with indices the first index, the vertex range the indices use
// and the base vertex added to each.
struct DRAW_CALL {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    UINT first;
    UINT minIndex = 0;
    UINT vertexCount = 0;
    INT baseVertex = 0;
};

// Vertices of a primitive count; 0 for an unknown primitive type.
UINT VertexCountOf(D3DPRIMITIVETYPE type, UINT primitiveCount);

class DrawPipeline {
public:
    // With the device's context current.
    DrawPipeline();
    ~DrawPipeline();
    DrawPipeline(const DrawPipeline&) = delete;
    DrawPipeline& operator=(const DrawPipeline&) = delete;

    // OpenGL state is unknown (a new context, a Reset): send everything again.
    void Invalidate();
    void RenderStateChanged(D3DRENDERSTATETYPE state);
    void TransformChanged(D3DTRANSFORMSTATETYPE state);
    void ViewportChanged() { m_Dirty.set(ProjectionDirty); }
    void TextureStagesChanged() { m_Dirty.set(StagesDirty); }
    void MaterialChanged() { m_Dirty.set(MaterialDirty); }
    void LightsChanged() { m_Dirty.set(LightsDirty); }
    void FvfChanged() { m_Dirty.set(LayoutDirty); }
    // Everything a state block may have changed.
    void StateReplaced();
    // A buffer object may have been deleted: OpenGL then unbinds it, and a
    // new buffer may take its name.
    void ForgetBuffers();

    // Draws from vertices (and indices when given) with the state of the
    // record; false when the record's vertex format cannot be drawn.
    bool Draw(const D3D9_STATE& state, const DRAW_CALL& call, const VERTEX_SOURCE& vertices,
              const INDEX_SOURCE* indices);

private:
    enum Dirty {
        LayoutDirty,
        ModelViewDirty,
        ProjectionDirty,
        LightsDirty,
        MaterialDirty,
        LightingDirty,
        StagesDirty,
        DirtyCount
    };

    // What one texture unit's environment was given (GL_COMBINE).
    struct COMBINE {
        GLint rgbFunction;
        GLint rgbScale;
        std::array<GLint, 3> rgbSources;
        std::array<GLint, 3> rgbOperands;
        GLint alphaFunction;
        GLint alphaScale;
        std::array<GLint, 3> alphaSources;
        std::array<GLint, 3> alphaOperands;
        bool operator==(const COMBINE&) const = default;
    };

    struct UNIT {
        bool known = false;
        GLenum target = 0;
        GLuint texture = 0;
        // The texture bound, to tell when it is gone: OpenGL then unbinds
        // its name, which a new texture may take again.
        std::weak_ptr<Texture> bound;
        COMBINE combine{};
        DWORD factor = 0;
        // The texture coordinate set the unit's array reads; -1 none.
        int coordinates = -1;
    };

    // What the vertex arrays were last set up from: drawing the same buffer
    // the same way again sends nothing, as OpenGL revalidates arrays whose
    // pointers are given anew.
    struct ARRAYS {
        DWORD fvf = 0;
        GLuint buffer = 0;
        const BYTE* data = nullptr;
        UINT stride = 0;
        bool lighting = false;
        bool specular = false;
        bool programPoints = false;
        std::size_t activeUnits = 0;
        std::array<DWORD, TextureStageCount> coordinates{};
        bool operator==(const ARRAYS&) const = default;
    };

    // ---- DrawPipeline.cpp
    void ApplyTransforms(const D3D9_STATE& state);
    void SelectMatrix(GLenum mode);
    void ApplyArrays(const D3D9_STATE& state, const VERTEX_SOURCE& vertices);
    void BindArrayBuffer(GLuint buffer);
    void BindElementBuffer(GLuint buffer);
    void ClientState(GLenum array, bool& enabled, bool on);
    // ---- Lighting.cpp
    void ApplyLighting(const D3D9_STATE& state);
    void ApplyLights(const D3D9_STATE& state);
    void ApplyMaterial(const D3D9_STATE& state);
    // ---- TextureStage.cpp
    void ApplyStages(const D3D9_STATE& state);
    void ApplyUnit(std::size_t unit, const D3D9_STATE& state, bool active);
    void ApplySampler(const D3D9_STATE& state, std::size_t stage, Texture& texture);
    // Whether a texture an active unit has bound is gone since.
    bool BoundTextureGone() const;
    // ---- PointSprite.cpp
    void ApplyPoints(const D3D9_STATE& state, D3DPRIMITIVETYPE type);

    std::bitset<DirtyCount> m_Dirty;
    ARRAYS m_Arrays;
    bool m_ArraysKnown = false;
    GLenum m_MatrixMode = 0;
    FVF_LAYOUT m_Layout;
    bool m_LayoutValid = false;
    // Drawing pre-transformed vertices (D3DFVF_XYZRHW): no transform, no lighting.
    bool m_Transformed = false;
    bool m_Lighting = false;
    GLenum m_ColorMaterial = 0;
    std::size_t m_UnitCount = 1;
    // Units of the stages before the first disabled one.
    std::size_t m_ActiveUnits = 0;
    std::size_t m_LightCount = 0;
    std::array<UNIT, TextureStageCount> m_Units{};
    // A 1 x 1 white texture for stages that do not read theirs: OpenGL skips
    // the environment of a unit without a texture.
    GLuint m_WhiteTexture = 0;
    GLuint m_ActiveUnit = 0;
    GLuint m_ClientUnit = 0;
    GLuint m_ArrayBuffer = 0;
    GLuint m_ElementBuffer = 0;
    bool m_NormalArray = false;
    bool m_ColorArray = false;
    bool m_SpecularArray = false;
    bool m_SizeArray = false;
    // After a draw with a colour array OpenGL's current colour is undefined.
    bool m_CurrentColorWhite = false;
    bool m_CurrentNormalZero = false;
    bool m_ColorSum = false;
    PointSpriteProgram m_Points;
    bool m_ProgramPoints = false;
    bool m_Sprites = false;
    float m_PointSize = -1.0f;
};

} // namespace d3d9
