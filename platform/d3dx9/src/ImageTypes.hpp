// Pixel buffers the loaders pass between decoding, filtering and conversion.
#pragma once

#include <cstdint>
#include <vector>

#include <d3d9.h>

#include "TexelBytes.hpp"

namespace d3dx {

// Pixels as 0xAARRGGBB words, row after row, no gaps.
struct ARGB_IMAGE {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint32_t> pixels;
};

// One level of one face in a D3DFORMAT: rows (block rows for DXT) packed
// without gaps, RowPitch bytes each.
struct SURFACE_BITS {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    TexelBytes bits;
};

} // namespace d3dx
