/*
 * Turns a vertex format code into byte offsets by walking the elements in packing order with one
 * running offset. The position sets the starting offset, each element present then takes the
 * current offset and moves it on, and the final value is the vertex size. Absent optional elements
 * keep NoElement.
 */
#include "FvfLayout.hpp"

namespace d3d9 {
namespace {

// Bytes of the position and blend weights of each D3DFVF_POSITION_MASK kind.
bool PositionSize(DWORD fvf, UINT& size, int& components)
{
    components = 3;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: size = 12; return true;
    case D3DFVF_XYZRHW: size = 16; components = 4; return true;
    case D3DFVF_XYZW: size = 16; components = 4; return true;
    case D3DFVF_XYZB1: size = 16; return true;
    case D3DFVF_XYZB2: size = 20; return true;
    case D3DFVF_XYZB3: size = 24; return true;
    case D3DFVF_XYZB4: size = 28; return true;
    case D3DFVF_XYZB5: size = 32; return true;
    default: return false;
    }
}

// D3DFVF_TEXCOORDSIZEn: two bits per set, 0 = two floats, 1 = three, 2 = four, 3 = one.
int TexCoordComponents(DWORD fvf, UINT set)
{
    static constexpr int Components[] = {2, 3, 4, 1};
    // Set 0 reads bits 16 and 17, set 1 the next two.
    return Components[(fvf >> (16 + set * 2)) & 3];
}

} // namespace

bool FvfLayoutOf(DWORD fvf, FVF_LAYOUT& layout)
{
    layout = FVF_LAYOUT{};
    UINT offset = 0;
    if (!PositionSize(fvf, offset, layout.positionComponents))
        return false;
    // XYZW also has four components but still goes through the transforms.
    layout.transformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    const auto take = [&offset](UINT& element, UINT bytes) {
        element = offset;
        offset += bytes;
    };
    if (fvf & D3DFVF_NORMAL)
        take(layout.normal, 12);
    if (fvf & D3DFVF_PSIZE)
        take(layout.pointSize, 4);
    if (fvf & D3DFVF_DIFFUSE)
        take(layout.diffuse, 4);
    if (fvf & D3DFVF_SPECULAR)
        take(layout.specular, 4);
    layout.texCoordCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Checked before the loop because the count field can hold more than the arrays' eight
    // entries.
    if (layout.texCoordCount > MaxTexCoordSets)
        return false;
    for (UINT i = 0; i < layout.texCoordCount; ++i) {
        layout.texCoordComponents[i] = TexCoordComponents(fvf, i);
        // Position, normal, diffuse and one two-float set put the set at 12 + 12 + 4 = 28 and make
        // the size 36.
        take(layout.texCoord[i], static_cast<UINT>(layout.texCoordComponents[i]) * 4);
    }
    layout.size = offset;
    return true;
}

} // namespace d3d9
