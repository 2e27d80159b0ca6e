/*
 * Builds image files and DDS data in memory for tests, starting from pixels held as 0xAARRGGBB
 * values. The encoders reorder the pixels into R, G, B, A bytes with ToChannels, and
 * stb_image_write passes its output to Append, which grows the vector the encoder returns. A DDS
 * file takes another path: a spec is filled in first, DdsHeader places its fields at fixed
 * offsets, and Dds puts the texels behind them. The functions share no state, so they can be
 * called in any order.
 */
#include "TestImages.hpp"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace d3dxtest {

namespace {

// Works by shifts, so the byte order of the machine plays no part. 0x80112233 becomes 11 with one
// channel, 11 80 with two, 11 22 33 with three and 11 22 33 80 with four; the default case also
// takes every other count.
std::vector<unsigned char> ToChannels(const std::vector<std::uint32_t>& argb, int channels)
{
    std::vector<unsigned char> out;
    for (std::uint32_t p : argb) {
        const unsigned char a = static_cast<unsigned char>(p >> 24), r = static_cast<unsigned char>(p >> 16);
        const unsigned char g = static_cast<unsigned char>(p >> 8), b = static_cast<unsigned char>(p);
        switch (channels) {
        case 1:
            out.push_back(r);
            break;
        case 2:
            out.insert(out.end(), {r, a});
            break;
        case 3:
            out.insert(out.end(), {r, g, b});
            break;
        default:
            out.insert(out.end(), {r, g, b, a});
            break;
        }
    }
    return out;
}

// Has the signature stb_image_write wants of its callback; context is the output vector. It
// inserts at the end because an encoder may deliver a file in several pieces.
void Append(void* context, void* data, int size)
{
    Bytes* bytes = static_cast<Bytes*>(context);
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes->insert(bytes->end(), p, p + size);
}

// Overwrites four bytes in place and never grows the vector, so offset + 4 must lie within it. The
// memcpy avoids writing through a misaligned DWORD pointer.
void Put(Bytes& bytes, std::size_t offset, DWORD value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// A count of 0 leaves the header without one.
DDS_SPEC WithMipLevels(DDS_SPEC spec, UINT mipLevels)
{
    if (mipLevels > 0) {
        // Flag and count change together, so the header never announces a count it does not hold.
        spec.flags |= 0x20000;
        spec.mipMapCount = mipLevels;
    }
    return spec;
}

} // namespace

// 37 and 59 are odd, so red repeats only after 256 columns and green after 256 rows: no two pixels
// match up to 256 x 256. Pixel (1, 0) is 0xFF25000D and (0, 1) is 0xFF003B0D.
std::vector<std::uint32_t> Pattern(UINT width, UINT height)
{
    std::vector<std::uint32_t> pixels;
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            pixels.push_back(0xFF000000 | (x * 37 % 256) << 16 | (y * 59 % 256) << 8 | ((x + y) * 13 % 256));
    return pixels;
}

Bytes EncodePng(const std::vector<std::uint32_t>& argb, UINT width, UINT height, int channels)
{
    Bytes out;
    const std::vector<unsigned char> data = ToChannels(argb, channels);
    // The last argument is the distance between rows in bytes; ToChannels leaves no padding, so it
    // is width times channels.
    stbi_write_png_to_func(Append, &out, static_cast<int>(width), static_cast<int>(height), channels, data.data(),
                           static_cast<int>(width) * channels);
    return out;
}

Bytes EncodeBmp(const std::vector<std::uint32_t>& argb, UINT width, UINT height, int channels)
{
    Bytes out;
    const std::vector<unsigned char> data = ToChannels(argb, channels);
    stbi_write_bmp_to_func(Append, &out, static_cast<int>(width), static_cast<int>(height), channels, data.data());
    return out;
}

Bytes EncodeTga(const std::vector<std::uint32_t>& argb, UINT width, UINT height, int channels)
{
    Bytes out;
    const std::vector<unsigned char> data = ToChannels(argb, channels);
    stbi_write_tga_to_func(Append, &out, static_cast<int>(width), static_cast<int>(height), channels, data.data());
    return out;
}

// JPEG stores no alpha, hence the fixed three channels. Even at quality 100 it is lossy, so
// decoded pixels need a tolerance.
Bytes EncodeJpeg(const std::vector<std::uint32_t>& argb, UINT width, UINT height)
{
    Bytes out;
    const std::vector<unsigned char> data = ToChannels(argb, 3);
    stbi_write_jpg_to_func(Append, &out, static_cast<int>(width), static_cast<int>(height), 3, data.data(), 100);
    return out;
}

DDS_SPEC DdsArgbSpec(UINT width, UINT height, UINT mipLevels)
{
    return WithMipLevels(DdsMaskSpec(width, height, 0x41, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000),
                         mipLevels);
}

// The D3DFORMAT value of a compressed format such as D3DFMT_DXT1 is its four-character code, so a
// cast is enough.
DDS_SPEC DdsFourCCSpec(D3DFORMAT format, UINT width, UINT height, UINT mipLevels)
{
    DDS_SPEC spec;
    spec.width = width;
    spec.height = height;
    spec.pfFlags = 0x4;
    spec.fourCC = static_cast<DWORD>(format);
    return WithMipLevels(spec, mipLevels);
}

DDS_SPEC DdsMaskSpec(UINT width, UINT height, DWORD pfFlags, DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a)
{
    DDS_SPEC spec;
    spec.width = width;
    spec.height = height;
    spec.pfFlags = pfFlags;
    spec.rgbBitCount = bits;
    spec.rMask = r;
    spec.gMask = g;
    spec.bMask = b;
    spec.aMask = a;
    return spec;
}

Bytes DdsHeader(const DDS_SPEC& spec)
{
    // Four bytes of signature and 124 of header. Fields not written below, such as those from 20
    // to 27, stay zero.
    Bytes bytes(128, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    Put(bytes, 4, spec.headerSize);
    Put(bytes, 8, spec.flags);
    Put(bytes, 12, spec.height);
    Put(bytes, 16, spec.width);
    Put(bytes, 28, spec.mipMapCount);
    Put(bytes, 76, spec.pfSize);
    Put(bytes, 80, spec.pfFlags);
    Put(bytes, 84, spec.fourCC);
    Put(bytes, 88, spec.rgbBitCount);
    Put(bytes, 92, spec.rMask);
    Put(bytes, 96, spec.gMask);
    Put(bytes, 100, spec.bMask);
    Put(bytes, 104, spec.aMask);
    // Several levels or a nonzero caps2 each add bits: four flat levels give 0x401008, one level
    // with caps2 set gives 0x1008.
    Put(bytes, 108, 0x1000 | (spec.mipMapCount > 1 ? 0x400008 : 0) | (spec.caps2 ? 0x8 : 0));
    Put(bytes, 112, spec.caps2);
    return bytes;
}

Bytes Dds(const DDS_SPEC& spec, const Bytes& texels)
{
    return Concat({DdsHeader(spec), texels});
}

Bytes ArgbBytes(const std::vector<std::uint32_t>& argb)
{
    Bytes bytes(argb.size() * 4);
    std::memcpy(bytes.data(), argb.data(), bytes.size());
    return bytes;
}

// Both end colours are the same and all index bits are 0, which selects the first, so the block
// stays opaque. 0xF800 gives 00 F8 00 F8 and four zeros.
Bytes SolidDxt1Block(WORD color565)
{
    return {static_cast<BYTE>(color565), static_cast<BYTE>(color565 >> 8), static_cast<BYTE>(color565),
            static_cast<BYTE>(color565 >> 8), 0, 0, 0, 0};
}

// The alpha half comes first in a DXT5 block and follows the same scheme: two equal ends, then six
// bytes of zero indices.
Bytes SolidDxt5Block(WORD color565, BYTE alpha)
{
    return Concat({Bytes{alpha, alpha, 0, 0, 0, 0, 0, 0}, SolidDxt1Block(color565)});
}

Bytes Blocks(const Bytes& block, std::size_t count)
{
    Bytes out;
    for (std::size_t i = 0; i < count; ++i)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace d3dxtest
