/*
 * Converts pixels between 0xAARRGGBB words and Direct3D surface formats, and computes the sizes of
 * those surfaces. Uncompressed formats are described by a table of bit masks, which drives generic
 * per-channel scaling, with shortcuts for the two 8-bit layouts that already match the words. DXT
 * formats go block by block through the codec. DecodeRows and EncodeRows choose between these
 * routes, and ToArgb and FromArgb wrap them for whole surfaces packed without gaps.
 */
#include "PixelFormat.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "DxtCodec.hpp"

namespace d3dx {

namespace {

// Bits outside every mask (the X of X8R8G8B8) are written as ones.
struct MASK_FORMAT {
    D3DFORMAT format;
    PIXEL_MASKS masks;
};

// Each entry gives bytes per texel, the red, green, blue and alpha masks, and the luminance flag.
// Luminance formats keep their grey in the red mask. Adding an entry makes the format known to the
// size, decode and encode functions alike, but each mask must be one unbroken run of bits, because
// CHANNEL scales by the run's largest value.
const MASK_FORMAT g_MaskFormats[] = {
    {D3DFMT_A8R8G8B8, {4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false}},
    {D3DFMT_X8R8G8B8, {4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, false}},
    {D3DFMT_A8B8G8R8, {4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, false}},
    {D3DFMT_X8B8G8R8, {4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, false}},
    {D3DFMT_R8G8B8, {3, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, false}},
    {D3DFMT_R5G6B5, {2, 0xF800, 0x07E0, 0x001F, 0, false}},
    {D3DFMT_X1R5G5B5, {2, 0x7C00, 0x03E0, 0x001F, 0, false}},
    {D3DFMT_A1R5G5B5, {2, 0x7C00, 0x03E0, 0x001F, 0x8000, false}},
    {D3DFMT_A4R4G4B4, {2, 0x0F00, 0x00F0, 0x000F, 0xF000, false}},
    {D3DFMT_X4R4G4B4, {2, 0x0F00, 0x00F0, 0x000F, 0, false}},
    {D3DFMT_R3G3B2, {1, 0xE0, 0x1C, 0x03, 0, false}},
    {D3DFMT_A8R3G3B2, {2, 0x00E0, 0x001C, 0x0003, 0xFF00, false}},
    {D3DFMT_A2R10G10B10, {4, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, false}},
    {D3DFMT_A2B10G10R10, {4, 0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000, false}},
    {D3DFMT_A8, {1, 0, 0, 0, 0xFF, false}},
    {D3DFMT_L8, {1, 0xFF, 0, 0, 0, true}},
    {D3DFMT_A8L8, {2, 0x00FF, 0, 0, 0xFF00, true}},
    {D3DFMT_A4L4, {1, 0x0F, 0, 0, 0xF0, true}},
};

const MASK_FORMAT* FindMaskFormat(D3DFORMAT format)
{
    for (const MASK_FORMAT& f : g_MaskFormats)
        if (f.format == format)
            return &f;
    // Compressed formats are not in the table either, so callers test for them first.
    return nullptr;
}

// One channel: where its bits are and how to scale them to and from 8 bits.
struct CHANNEL {
    std::uint32_t mask;
    int shift;
    // The largest value the channel holds: 63 for the green mask 0x07E0, whose shift is 5. It is
    // 64 bits wide so that multiplying by 255 cannot overflow, even for a mask of 32 bits.
    std::uint64_t max;

    // A zero mask is handled apart, as countr_zero would return 32 and shifting by that much is
    // undefined.
    explicit CHANNEL(std::uint32_t m)
        : mask(m), shift(m ? std::countr_zero(m) : 0), max(m ? m >> std::countr_zero(m) : 0)
    {
    }
    std::uint32_t Decode(std::uint32_t texel, std::uint32_t absent) const
    {
        if (!mask)
            return absent;
        // Scales to 0..255, rounded to nearest: 16 in a 5-bit channel gives (16 * 255 + 15) / 31 =
        // 132. A zero mask has returned already, which keeps max from being a zero divisor.
        return static_cast<std::uint32_t>((((texel & mask) >> shift) * std::uint64_t{255} + max / 2) / max);
    }
    std::uint32_t Encode(std::uint32_t value) const
    {
        // The reverse of Decode, for values up to 255: 132 in 5 bits gives (132 * 31 + 127) / 255
        // = 16 again.
        return mask ? static_cast<std::uint32_t>((value * max + 127) / 255) << shift & mask : 0;
    }
};

std::uint32_t ReadTexel(const BYTE* p, UINT bytes)
{
    // Assembles the texel lowest byte first, which suits three-byte texels and needs no alignment.
    std::uint32_t v = 0;
    for (UINT i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

void WriteTexel(BYTE* p, UINT bytes, std::uint32_t v)
{
    // Writes exactly the texel's bytes, so a three-byte texel at the end of a row does not touch
    // what follows.
    for (UINT i = 0; i < bytes; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

} // namespace

void DecodeMaskedRows(const BYTE* src, UINT srcPitch, const PIXEL_MASKS& f, UINT width, UINT height,
                      std::uint32_t* dst)
{
    // Works from the masks alone, so the layout need not be in the table. A missing colour channel
    // reads as 0 and missing alpha as 255: an A8 texel becomes black with its own alpha, an L8
    // texel an opaque grey.
    const CHANNEL r(f.r), g(f.g), b(f.b), a(f.a);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* p = src + static_cast<std::size_t>(y) * srcPitch;
        std::uint32_t* row = dst + static_cast<std::size_t>(y) * width;
        for (UINT x = 0; x < width; ++x, p += f.bytes) {
            const std::uint32_t t = ReadTexel(p, f.bytes);
            const std::uint32_t rv = r.Decode(t, 0);
            const std::uint32_t gv = f.luminance ? rv : g.Decode(t, 0);
            const std::uint32_t bv = f.luminance ? rv : b.Decode(t, 0);
            row[x] = a.Decode(t, 255) << 24 | rv << 16 | gv << 8 | bv;
        }
    }
}

D3DFORMAT FormatFromMasks(const PIXEL_MASKS& masks)
{
    // The match is exact: one differing bit in a mask or another texel size gives D3DFMT_UNKNOWN.
    for (const MASK_FORMAT& f : g_MaskFormats)
        if (f.masks.bytes == masks.bytes && f.masks.r == masks.r && f.masks.g == masks.g && f.masks.b == masks.b &&
            f.masks.a == masks.a && f.masks.luminance == masks.luminance)
            return f.format;
    return D3DFMT_UNKNOWN;
}

namespace {

void DecodeFormatRows(const BYTE* src, UINT srcPitch, const MASK_FORMAT& f, UINT width, UINT height,
                      std::uint32_t* dst)
{
    if (f.format == D3DFMT_A8R8G8B8 || f.format == D3DFMT_X8R8G8B8) {
        // The X byte of a source may hold anything, so it is overwritten with opaque alpha, as the
        // general path does for a missing alpha mask.
        const std::uint32_t alpha = f.format == D3DFMT_X8R8G8B8 ? 0xFF000000 : 0;
        for (UINT y = 0; y < height; ++y) {
            std::uint32_t* row = dst + static_cast<std::size_t>(y) * width;
            std::memcpy(row, src + static_cast<std::size_t>(y) * srcPitch, width * 4u);
            if (alpha)
                for (UINT x = 0; x < width; ++x)
                    row[x] |= alpha;
        }
        return;
    }
    DecodeMaskedRows(src, srcPitch, f.masks, width, height, dst);
}

void EncodeMaskRows(const std::uint32_t* src, UINT width, UINT height, const MASK_FORMAT& format, BYTE* dst,
                    UINT dstPitch)
{
    if (format.format == D3DFMT_A8R8G8B8) {
        for (UINT y = 0; y < height; ++y)
            std::memcpy(dst + static_cast<std::size_t>(y) * dstPitch, src + static_cast<std::size_t>(y) * width,
                        width * 4u);
        return;
    }
    if (format.format == D3DFMT_X8R8G8B8) {
        for (UINT y = 0; y < height; ++y) {
            BYTE* out = dst + static_cast<std::size_t>(y) * dstPitch;
            const std::uint32_t* row = src + static_cast<std::size_t>(y) * width;
            for (UINT x = 0; x < width; ++x) {
                const std::uint32_t v = row[x] | 0xFF000000;
                std::memcpy(out + 4 * x, &v, 4);
            }
        }
        return;
    }
    const PIXEL_MASKS& f = format.masks;
    const CHANNEL r(f.r), g(f.g), b(f.b), a(f.a);
    const std::uint32_t used = f.r | f.g | f.b | f.a;
    // Bits that belong to no channel, such as 0x8000 in X1R5G5B5. Four-byte texels are a separate
    // case because shifting 1u by 32 is undefined.
    const std::uint32_t unused = (f.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * f.bytes)) - 1) & ~used;
    for (UINT y = 0; y < height; ++y) {
        BYTE* p = dst + static_cast<std::size_t>(y) * dstPitch;
        const std::uint32_t* row = src + static_cast<std::size_t>(y) * width;
        for (UINT x = 0; x < width; ++x, p += f.bytes) {
            const std::uint32_t c = row[x];
            const std::uint32_t cr = (c >> 16) & 255, cg = (c >> 8) & 255, cb = c & 255;
            std::uint32_t t = unused | a.Encode(c >> 24);
            // The weights 54, 183 and 19 add up to 256, so the shift by 8 brings white back to
            // exactly 255; adding 128 rounds.
            if (f.luminance)
                t |= r.Encode((54 * cr + 183 * cg + 19 * cb + 128) >> 8);
            else
                t |= r.Encode(cr) | g.Encode(cg) | b.Encode(cb);
            WriteTexel(p, f.bytes, t);
        }
    }
}

// Edge blocks of images whose size is not a multiple of 4 repeat the last
// column and row.
void EncodeDxtRows(const std::uint32_t* src, UINT width, UINT height, D3DFORMAT format, BYTE* dst,
                   UINT dstPitch)
{
    const UINT blockBytes = DxtBlockBytes(format);
    std::uint32_t block[16];
    for (UINT by = 0; by < (height + 3) / 4; ++by) {
        BYTE* out = dst + static_cast<std::size_t>(by) * dstPitch;
        for (UINT bx = 0; bx < (width + 3) / 4; ++bx, out += blockBytes) {
            for (UINT i = 0; i < 16; ++i) {
                // In an image 5 wide, the second block would cover columns 4 to 7, and all four
                // read column 4. With a width or height of 0 the loops do not run, so the
                // subtraction never wraps.
                const UINT x = std::min(bx * 4 + i % 4, width - 1);
                const UINT y = std::min(by * 4 + i / 4, height - 1);
                block[i] = src[static_cast<std::size_t>(y) * width + x];
            }
            EncodeDxtBlock(format, block, out);
        }
    }
}

void DecodeDxtRows(const BYTE* src, UINT srcPitch, D3DFORMAT format, UINT width, UINT height, std::uint32_t* dst)
{
    const UINT blockBytes = DxtBlockBytes(format);
    std::uint32_t block[16];
    for (UINT by = 0; by < (height + 3) / 4; ++by) {
        const BYTE* in = src + static_cast<std::size_t>(by) * srcPitch;
        for (UINT bx = 0; bx < (width + 3) / 4; ++bx, in += blockBytes) {
            // A block always decodes to 16 texels, so it goes into a buffer first and only texels
            // inside the image are copied. Writing straight to dst would spill over the right and
            // bottom edges.
            DecodeDxtBlock(format, in, block);
            for (UINT i = 0; i < 16; ++i) {
                const UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height)
                    dst[static_cast<std::size_t>(y) * width + x] = block[i];
            }
        }
    }
}

} // namespace

bool IsKnownFormat(D3DFORMAT format)
{
    return IsCompressedFormat(format) || FindMaskFormat(format) != nullptr;
}

bool IsCompressedFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

bool HasAlpha(D3DFORMAT format)
{
    // DXT1 counts as having alpha because its blocks can mark texels as transparent, whether or
    // not a given image does so.
    if (IsCompressedFormat(format))
        return true;
    const MASK_FORMAT* f = FindMaskFormat(format);
    return f && f->masks.a != 0;
}

UINT RowPitch(D3DFORMAT format, UINT width)
{
    // A partly used block takes its full size: a DXT1 row 5 texels wide is 2 blocks of 8 bytes, 16
    // in all. Uncompressed rows get no padding, so 100 texels of R8G8B8 take 300 bytes. An unknown
    // format gives 0.
    if (IsCompressedFormat(format))
        return (width + 3) / 4 * DxtBlockBytes(format);
    const MASK_FORMAT* f = FindMaskFormat(format);
    return f ? width * f->masks.bytes : 0;
}

UINT RowCount(D3DFORMAT format, UINT height)
{
    // Counts rows as RowPitch measures them, so a DXT level 1 texel high still has one row of
    // blocks.
    return IsCompressedFormat(format) ? (height + 3) / 4 : height;
}

std::uint64_t SurfaceSize(D3DFORMAT format, UINT width, UINT height)
{
    // Widened before multiplying, since 65536 x 65536 texels of four bytes come to 2^34 and would
    // wrap in 32 bits.
    const std::uint64_t blocksWide = (static_cast<std::uint64_t>(width) + 3) / 4;
    if (IsCompressedFormat(format))
        return blocksWide * DxtBlockBytes(format) * RowCount(format, height);
    const MASK_FORMAT* f = FindMaskFormat(format);
    return f ? static_cast<std::uint64_t>(width) * f->masks.bytes * height : 0;
}

void DecodeRows(const BYTE* src, UINT srcPitch, D3DFORMAT format, UINT width, UINT height, std::uint32_t* dst)
{
    // An unknown format leaves dst untouched. Otherwise dst must hold width * height words, while
    // srcPitch may be larger than the packed row.
    if (IsCompressedFormat(format))
        DecodeDxtRows(src, srcPitch, format, width, height, dst);
    else if (const MASK_FORMAT* f = FindMaskFormat(format))
        DecodeFormatRows(src, srcPitch, *f, width, height, dst);
}

void EncodeRows(const std::uint32_t* src, UINT width, UINT height, D3DFORMAT format, BYTE* dst, UINT dstPitch)
{
    // dstPitch may exceed the packed row, and the bytes between rows are not written. An unknown
    // format writes nothing.
    if (IsCompressedFormat(format))
        EncodeDxtRows(src, width, height, format, dst, dstPitch);
    else if (const MASK_FORMAT* f = FindMaskFormat(format))
        EncodeMaskRows(src, width, height, *f, dst, dstPitch);
}

ARGB_IMAGE ToArgb(const SURFACE_BITS& surface)
{
    ARGB_IMAGE image;
    image.width = surface.width;
    image.height = surface.height;
    // The new pixels start as zero, so a surface in an unknown format comes out transparent black.
    image.pixels.resize(static_cast<std::size_t>(surface.width) * surface.height);
    DecodeRows(surface.bits.data(), RowPitch(surface.format, surface.width), surface.format, surface.width,
               surface.height, image.pixels.data());
    return image;
}

SURFACE_BITS FromArgb(const ARGB_IMAGE& image, D3DFORMAT format)
{
    SURFACE_BITS surface;
    surface.width = image.width;
    surface.height = image.height;
    surface.format = format;
    // SurfaceSize and RowPitch must agree on the layout, or EncodeRows would write past the
    // buffer. For an unknown format the size is 0 and the surface stays empty.
    surface.bits.resize(SurfaceSize(format, image.width, image.height));
    EncodeRows(image.pixels.data(), image.width, image.height, format, surface.bits.data(),
               RowPitch(format, image.width));
    return surface;
}

} // namespace d3dx
