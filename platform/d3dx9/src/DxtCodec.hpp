// DXT1, DXT3 and DXT5 blocks: 4 x 4 texels each, given as 0xAARRGGBB pixels in
// row order.
#pragma once

#include <cstdint>

#include <d3d9.h>

namespace d3dx {

UINT DxtBlockBytes(D3DFORMAT format);
void DecodeDxtBlock(D3DFORMAT format, const BYTE* block, std::uint32_t pixels[16]);
void EncodeDxtBlock(D3DFORMAT format, const std::uint32_t pixels[16], BYTE* block);

} // namespace d3dx
