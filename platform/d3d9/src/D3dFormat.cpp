/*
 * Describes how each supported Direct3D format is stored and transferred in OpenGL, and does the
 * size and rectangle arithmetic that follows from it. The constexpr helpers fill one table, each
 * fixing the fields its family of formats shares. FindFormat hands out pointers into that table,
 * and the layout functions take such an entry and count in its blocks, where an ordinary format is
 * a block of one pixel. PackColor stands apart from the table and switches on the format itself.
 */
#include "D3dFormat.hpp"

namespace d3d9 {
namespace {

// Short name for "no decoder": OpenGL reads the Direct3D memory as it is.
constexpr TEXEL_DECODE Plain = TEXEL_DECODE::None;

// Colour formats: format, bytes, OpenGL storage, transfer format and type, render target, displayable,
// swizzle, decoder, block size.
constexpr FORMAT_INFO Color(D3DFORMAT format, UINT bytes, GLenum internal, GLenum glFormat, GLenum glType,
                            bool renderTarget, bool displayable, const char* swizzle = nullptr,
                            TEXEL_DECODE decode = Plain, UINT blockWidth = 1, UINT blockHeight = 1)
{
    // The two literal false values are depth and stencil. The other helpers for colour formats end
    // here too, so a new field of FORMAT_INFO has to be added here and in Depth.
    return FORMAT_INFO{format, bytes, internal, glFormat, glType, false, false, renderTarget, displayable,
                       swizzle, decode, blockWidth, blockHeight};
}

// Decoded by the layer into 8-bit RGBA (alpha 255 for the formats without alpha).
constexpr FORMAT_INFO Decoded(D3DFORMAT format, UINT bytes, TEXEL_DECODE decode, UINT blockWidth = 1)
{
    // The storage and transfer types describe the decoder's output, while bytes and blockWidth
    // still describe the Direct3D memory. YUY2, for one, has 4 bytes per block of 2 pixels but is
    // uploaded as 4 bytes per pixel.
    return Color(format, bytes, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false, false, nullptr, decode, blockWidth);
}

// Decoded into signed 8-bit RGBA (alpha 1 for the formats without alpha).
constexpr FORMAT_INFO SignedDecoded(D3DFORMAT format, UINT bytes, TEXEL_DECODE decode)
{
    // The signed storage keeps negative bump values, which GL_RGBA8 would clamp to 0.
    return Color(format, bytes, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, false, false, nullptr, decode);
}

// DXTn: held compressed when the driver has S3TC, else decoded to 8-bit RGBA.
constexpr FORMAT_INFO Dxt(D3DFORMAT format, UINT blockBytes, GLenum compressed, TEXEL_DECODE decode)
{
    // Here the internal format is the compressed one, while transfer format, type and decoder
    // serve the decoded path. The bytes are per block of 4 × 4 pixels: 8 for DXT1, 16 for the
    // others.
    return Color(format, blockBytes, compressed, GL_RGBA, GL_UNSIGNED_BYTE, false, false, nullptr, decode, 4, 4);
}

// Swizzle, decoder and block size keep their defaults, so a depth format is laid out pixel by
// pixel. The render target flag stays false, as it speaks of colour targets only.
constexpr FORMAT_INFO Depth(D3DFORMAT format, UINT bytes, GLenum internal, GLenum glFormat, GLenum glType,
                            bool stencil)
{
    return FORMAT_INFO{format, bytes, internal, glFormat, glType, true, stencil, false, false};
}

// Each format appears once, as FindFormat stops at the first match. The packed _REV types put the
// first named component in the lowest bits, so GL_BGRA with 8_8_8_8_REV reads 0xAARRGGBB with blue
// lowest. In the swizzles "000R" makes A8 black with its alpha taken from red, and "RRR1" spreads
// a luminance over an opaque grey.
constexpr FORMAT_INFO Formats[] = {
    Color(D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true, false),
    // Without alpha in the storage, blending and read-back see the X channel as opaque.
    Color(D3DFMT_X8R8G8B8, 4, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true, true),
    Color(D3DFMT_R8G8B8, 3, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, false, false),
    Color(D3DFMT_R5G6B5, 2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true, true),
    Color(D3DFMT_X1R5G5B5, 2, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true, true),
    Color(D3DFMT_A1R5G5B5, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true, false),
    Color(D3DFMT_A4R4G4B4, 2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true, false),
    Color(D3DFMT_X4R4G4B4, 2, GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false),
    Color(D3DFMT_R3G3B2, 1, GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, false, false),
    Decoded(D3DFMT_A8R3G3B2, 2, TEXEL_DECODE::A8R3G3B2),
    Color(D3DFMT_A8B8G8R8, 4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, true, false),
    Color(D3DFMT_X8B8G8R8, 4, GL_RGB8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, true, false),
    Color(D3DFMT_A2R10G10B10, 4, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, true, false),
    Color(D3DFMT_A2B10G10R10, 4, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, true, false),
    Color(D3DFMT_A8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, false, "000R"),
    Color(D3DFMT_L8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, false, "RRR1"),
    Color(D3DFMT_A8L8, 2, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false, false, "RRRG"),
    Decoded(D3DFMT_A4L4, 1, TEXEL_DECODE::A4L4),
    Color(D3DFMT_L16, 2, GL_R16, GL_RED, GL_UNSIGNED_SHORT, false, false, "RRR1"),
    Color(D3DFMT_G16R16, 4, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, true, false, "RG11"),
    Color(D3DFMT_A16B16G16R16, 8, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, true, false),
    Color(D3DFMT_R16F, 2, GL_R16F, GL_RED, GL_HALF_FLOAT, true, false, "R111"),
    Color(D3DFMT_G16R16F, 4, GL_RG16F, GL_RG, GL_HALF_FLOAT, true, false, "RG11"),
    Color(D3DFMT_A16B16G16R16F, 8, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, true, false),
    Color(D3DFMT_R32F, 4, GL_R32F, GL_RED, GL_FLOAT, true, false, "R111"),
    Color(D3DFMT_G32R32F, 8, GL_RG32F, GL_RG, GL_FLOAT, true, false, "RG11"),
    Color(D3DFMT_A32B32G32R32F, 16, GL_RGBA32F, GL_RGBA, GL_FLOAT, true, false),
    // Bump-map formats: signed channels; the ones OpenGL cannot take are widened to signed RGBA.
    Color(D3DFMT_V8U8, 2, GL_RG8_SNORM, GL_RG, GL_BYTE, false, false, "RG11"),
    Color(D3DFMT_Q8W8V8U8, 4, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, false, false),
    Color(D3DFMT_V16U16, 4, GL_RG16_SNORM, GL_RG, GL_SHORT, false, false, "RG11"),
    Color(D3DFMT_Q16W16V16U16, 8, GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, false, false),
    SignedDecoded(D3DFMT_L6V5U5, 2, TEXEL_DECODE::L6V5U5),
    SignedDecoded(D3DFMT_X8L8V8U8, 4, TEXEL_DECODE::X8L8V8U8),
    SignedDecoded(D3DFMT_A2W10V10U10, 4, TEXEL_DECODE::A2W10V10U10),
    SignedDecoded(D3DFMT_CxV8U8, 2, TEXEL_DECODE::CxV8U8),
    // Two pixels in four bytes.
    Decoded(D3DFMT_YUY2, 4, TEXEL_DECODE::Yuy2, 2),
    Decoded(D3DFMT_UYVY, 4, TEXEL_DECODE::Uyvy, 2),
    Decoded(D3DFMT_R8G8_B8G8, 4, TEXEL_DECODE::R8G8B8G8, 2),
    Decoded(D3DFMT_G8R8_G8B8, 4, TEXEL_DECODE::G8R8G8B8, 2),
    // DXT2 and DXT4 hold premultiplied colours; the blocks decode as DXT3 and DXT5.
    Dxt(D3DFMT_DXT1, 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, TEXEL_DECODE::Dxt1),
    Dxt(D3DFMT_DXT2, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, TEXEL_DECODE::Dxt3),
    Dxt(D3DFMT_DXT3, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, TEXEL_DECODE::Dxt3),
    Dxt(D3DFMT_DXT4, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, TEXEL_DECODE::Dxt5),
    Dxt(D3DFMT_DXT5, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, TEXEL_DECODE::Dxt5),
    Depth(D3DFMT_D16, 2, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false),
    Depth(D3DFMT_D16_LOCKABLE, 2, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false),
    Depth(D3DFMT_D24X8, 4, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false),
    Depth(D3DFMT_D24S8, 4, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true),
    Depth(D3DFMT_D32, 4, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false),
    Depth(D3DFMT_D32F_LOCKABLE, 4, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false),
};

DWORD Scale(DWORD channel, int bits)
{
    // Keeps the top bits and drops the rest without rounding: 0xFF in 5 bits is 31, and 0x87 is
    // 16. The bit count must lie between 0 and 8.
    return channel >> (8 - bits);
}

} // namespace

// A linear search of the table. The entry is static, so callers may keep the pointer and must not
// free it.
const FORMAT_INFO* FindFormat(D3DFORMAT format)
{
    for (const FORMAT_INFO& info : Formats)
        if (info.format == format)
            return &info;
    return nullptr;
}

// Splits the colour into 8-bit channels and puts them together in the format's order, narrowed
// where needed. On false the pixel is left as it was.
bool PackColor(D3DFORMAT format, D3DCOLOR color, DWORD& pixel)
{
    const DWORD a = (color >> 24) & 0xFF;
    const DWORD r = (color >> 16) & 0xFF;
    const DWORD g = (color >> 8) & 0xFF;
    const DWORD b = color & 0xFF;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: pixel = color; return true;
    case D3DFMT_A8B8G8R8:
    // Red and blue change places: 0x11223344 becomes 0x11443322.
    case D3DFMT_X8B8G8R8: pixel = (a << 24) | (b << 16) | (g << 8) | r; return true;
    // For 0xFFFF8040 the channels become 31, 32 and 8, which gives 0xFC08.
    case D3DFMT_R5G6B5: pixel = (Scale(r, 5) << 11) | (Scale(g, 6) << 5) | Scale(b, 5); return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        // One bit of alpha is its top bit, so alpha 128 and above sets it. The X format gets the
        // same bit in its unused place.
        pixel = (Scale(a, 1) << 15) | (Scale(r, 5) << 10) | (Scale(g, 5) << 5) | Scale(b, 5);
        return true;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        // For example 0x80FF4020 gives 0x8F42.
        pixel = (Scale(a, 4) << 12) | (Scale(r, 4) << 8) | (Scale(g, 4) << 4) | Scale(b, 4);
        return true;
    case D3DFMT_A8: pixel = a; return true;
    default: return false;
    }
}

// Rounds the width up to whole blocks, then the bytes up to a multiple of four. A row of 5 pixels
// in R8G8B8 takes 15 bytes and gets 16; a row of 10 in DXT1 is 3 blocks, 24 bytes.
UINT RowPitch(const FORMAT_INFO& info, UINT width)
{
    const UINT blocks = (width + info.blockWidth - 1) / info.blockWidth;
    return (blocks * info.bytesPerPixel + 3) & ~3u;
}

UINT RowCount(const FORMAT_INFO& info, UINT height)
{
    // Rounds up, so a part block at the bottom counts as a row: a DXTn height of 10 gives 3 rows.
    return (height + info.blockHeight - 1) / info.blockHeight;
}

bool IsInside(const RECT& rect, UINT width, UINT height)
{
    // The signed tests come first: with left and top at least 0 and right and bottom beyond them,
    // the casts to UINT cannot wrap a negative value.
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           static_cast<UINT>(rect.right) <= width && static_cast<UINT>(rect.bottom) <= height;
}

// Tests alignment only; whether the rectangle lies inside the surface is the question of IsInside.
// In a 10 × 10 DXTn surface a right edge of 8 passes as a block border and 10 as the surface's
// edge, while 6 fails.
bool IsBlockAligned(const FORMAT_INFO& info, const RECT& rect, UINT width, UINT height)
{
    const LONG bw = static_cast<LONG>(info.blockWidth);
    const LONG bh = static_cast<LONG>(info.blockHeight);
    return rect.left % bw == 0 && rect.top % bh == 0 &&
           (rect.right % bw == 0 || static_cast<UINT>(rect.right) == width) &&
           (rect.bottom % bh == 0 || static_cast<UINT>(rect.bottom) == height);
}

bool IsCompressed(const FORMAT_INFO& info)
{
    // Height tells DXTn from the two-pixel packed formats, whose blocks are wider than one pixel
    // but only one row high.
    return info.blockHeight > 1;
}

} // namespace d3d9
