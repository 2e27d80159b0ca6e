// Image files made in the tests: PNG, BMP, TGA and JPEG through
// stb_image_write, DDS headers written field by field.
#pragma once

#include <cstdint>
#include <vector>

#include <d3d9.h>

namespace d3dxtest {

using Bytes = std::vector<BYTE>;

// A pattern of distinct opaque colours, 0xAARRGGBB.
std::vector<std::uint32_t> Pattern(UINT width, UINT height);

// channels 1 (grey: the red byte), 2 (grey and alpha), 3 (colour) or 4.
Bytes EncodePng(const std::vector<std::uint32_t>& argb, UINT width, UINT height, int channels);
Bytes EncodeBmp(const std::vector<std::uint32_t>& argb, UINT width, UINT height, int channels);
Bytes EncodeTga(const std::vector<std::uint32_t>& argb, UINT width, UINT height, int channels);
Bytes EncodeJpeg(const std::vector<std::uint32_t>& argb, UINT width, UINT height);

// The 128 bytes before a DDS file's texels.
struct DDS_SPEC {
    DWORD headerSize = 124;
    DWORD flags = 0x1007; // caps, height, width, pixel format
    UINT width = 0;
    UINT height = 0;
    DWORD mipMapCount = 0;
    DWORD pfSize = 32;
    DWORD pfFlags = 0;
    DWORD fourCC = 0;
    DWORD rgbBitCount = 0;
    DWORD rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    DWORD caps2 = 0;
};

DDS_SPEC DdsArgbSpec(UINT width, UINT height, UINT mipLevels);
DDS_SPEC DdsFourCCSpec(D3DFORMAT format, UINT width, UINT height, UINT mipLevels);
DDS_SPEC DdsMaskSpec(UINT width, UINT height, DWORD pfFlags, DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a);
constexpr DWORD DDS_CUBE_ALL_FACES = 0x200 | 0xFC00;

Bytes DdsHeader(const DDS_SPEC& spec);
// Header and texels.
Bytes Dds(const DDS_SPEC& spec, const Bytes& texels);
// Texels of the pixels as A8R8G8B8, little-endian.
Bytes ArgbBytes(const std::vector<std::uint32_t>& argb);
// A DXT1 block of one colour (R5G6B5), or a DXT5 block of one colour and alpha.
Bytes SolidDxt1Block(WORD color565);
Bytes SolidDxt5Block(WORD color565, BYTE alpha);
// Repeats a block count times.
Bytes Blocks(const Bytes& block, std::size_t count);
Bytes Concat(std::initializer_list<Bytes> parts);

} // namespace d3dxtest
