// Where each element of a flexible-vertex-format vertex lies, in the order
// Direct3D packs them: position (with blend weights), normal, point size,
// diffuse, specular, then the texture coordinate sets.
#pragma once

#include <array>

#include <d3d9.h>

namespace d3d9 {

constexpr UINT NoElement = 0xFFFFFFFF;
constexpr std::size_t MaxTexCoordSets = 8;

struct FVF_LAYOUT {
    UINT size = 0;
    // 3 (XYZ and the blended forms) or 4 (XYZRHW, XYZW).
    int positionComponents = 3;
    bool transformed = false;
    UINT normal = NoElement;
    UINT pointSize = NoElement;
    UINT diffuse = NoElement;
    UINT specular = NoElement;
    UINT texCoordCount = 0;
    std::array<UINT, MaxTexCoordSets> texCoord{};
    std::array<int, MaxTexCoordSets> texCoordComponents{};
};

// False for a format Direct3D rejects (no position, an unknown position kind).
bool FvfLayoutOf(DWORD fvf, FVF_LAYOUT& layout);

} // namespace d3d9
