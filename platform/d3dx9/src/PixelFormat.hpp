// The texel formats the loaders read and write, and conversion between them and
// 0xAARRGGBB pixels.
#pragma once

#include <cstdint>

#include <d3d9.h>

#include "ImageTypes.hpp"

namespace d3dx {

// An uncompressed texel of 1 to 4 bytes by its channel masks; luminance
// formats keep L in the red mask.
struct PIXEL_MASKS {
    UINT bytes;
    std::uint32_t r, g, b, a;
    bool luminance;
};

// A8R8G8B8, X8R8G8B8, A8B8G8R8, X8B8G8R8, R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5,
// A4R4G4B4, X4R4G4B4, R3G3B2, A8R3G3B2, A2R10G10B10, A2B10G10R10, A8, L8, A8L8,
// A4L4, DXT1, DXT3 and DXT5.
bool IsKnownFormat(D3DFORMAT format);
bool IsCompressedFormat(D3DFORMAT format);
bool HasAlpha(D3DFORMAT format);

// Bytes of one row, or of one row of 4 x 4 blocks; the number of those rows.
UINT RowPitch(D3DFORMAT format, UINT width);
UINT RowCount(D3DFORMAT format, UINT height);
// Bytes of a whole level, computed without overflow.
std::uint64_t SurfaceSize(D3DFORMAT format, UINT width, UINT height);

// Converts width x height texels from rows srcPitch bytes apart into packed
// pixels (dst holds width * height words), and back.
void DecodeRows(const BYTE* src, UINT srcPitch, D3DFORMAT format, UINT width, UINT height, std::uint32_t* dst);
void EncodeRows(const std::uint32_t* src, UINT width, UINT height, D3DFORMAT format, BYTE* dst, UINT dstPitch);

// Any masks, such as a DDS file may give; the D3DFORMAT with exactly these
// masks, or D3DFMT_UNKNOWN.
void DecodeMaskedRows(const BYTE* src, UINT srcPitch, const PIXEL_MASKS& masks, UINT width, UINT height,
                      std::uint32_t* dst);
D3DFORMAT FormatFromMasks(const PIXEL_MASKS& masks);

ARGB_IMAGE ToArgb(const SURFACE_BITS& surface);
SURFACE_BITS FromArgb(const ARGB_IMAGE& image, D3DFORMAT format);

} // namespace d3dx
