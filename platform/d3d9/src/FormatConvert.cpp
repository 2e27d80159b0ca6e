/*
 * Unpacks Direct3D texel layouts into rows of four bytes a pixel with no padding, so the caller's
 * output must hold width * height * 4 bytes. DecodeTexels picks one of three walks: whole 4 x 4
 * blocks, pairs of pixels sharing two values, or single pixels whose byte size comes from
 * PixelBytes. Source rows are found through srcPitch, output rows through width. No state outlives
 * a call, and sizes and pointers are taken as given.
 */
#include "FormatConvert.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace d3d9 {
namespace {

struct RGBA {
    BYTE r, g, b, a;
};

// Built byte by byte, low byte first, so p needs no alignment.
unsigned Word(const BYTE* p)
{
    return static_cast<unsigned>(p[0] | (p[1] << 8));
}

std::uint32_t Dword(const BYTE* p)
{
    // The bytes are widened before the shift: a top byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

BYTE Widen(unsigned value, int bits)
{
    // Scales to 0..255 with rounding, so the highest code gives exactly 255: for 5 bits, 16
    // becomes (4080 + 15) / 31 = 132 and 31 becomes 255. The value must already be masked to its
    // field.
    const unsigned most = (1u << bits) - 1;
    return static_cast<BYTE>((value * 255 + most / 2) / most);
}

void Put(BYTE* out, RGBA c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// ---- DXTn

RGBA Color565(unsigned c)
{
    return RGBA{Widen((c >> 11) & 31, 5), Widen((c >> 5) & 63, 6), Widen(c & 31, 5), 255};
}

BYTE Mix(BYTE a, BYTE b, unsigned wa, unsigned wb)
{
    // Weighted mean, rounded by adding half the weight sum: 255 and 0 with weights 2 and 1 give
    // 511 / 3 = 170.
    return static_cast<BYTE>((a * wa + b * wb + (wa + wb) / 2) / (wa + wb));
}

RGBA Mix(RGBA a, RGBA b, unsigned wa, unsigned wb)
{
    return RGBA{Mix(a.r, b.r, wa, wb), Mix(a.g, b.g, wa, wb), Mix(a.b, b.b, wa, wb), 255};
}

// The colour half of a block. DXT1 with c0 <= c1 has three colours and
// transparent black; DXT3 and DXT5 always have four colours.
void ColorBlock(const BYTE* block, bool dxt1, RGBA (&texels)[16])
{
    const unsigned c0 = Word(block);
    const unsigned c1 = Word(block + 2);
    RGBA palette[4] = {Color565(c0), Color565(c1), {}, {}};
    // The raw 16-bit words are compared, not the widened colours, because their order is what
    // selects the palette.
    if (!dxt1 || c0 > c1) {
        palette[2] = Mix(palette[0], palette[1], 2, 1);
        palette[3] = Mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1);
        palette[3] = RGBA{0, 0, 0, 0};
    }
    // Two bits a texel, row by row from the lowest bits: texel 5 takes bits 10 and 11.
    const std::uint32_t indices = Dword(block + 4);
    for (int i = 0; i < 16; ++i)
        texels[i] = palette[(indices >> (2 * i)) & 3];
}

void ExplicitAlpha(const BYTE* block, RGBA (&texels)[16])
{
    // Two texels share a byte, the low half first: texel 5 is the high half of block[2].
    for (int i = 0; i < 16; ++i)
        texels[i].a = Widen((block[i / 2] >> (4 * (i % 2))) & 15, 4);
}

void InterpolatedAlpha(const BYTE* block, RGBA (&texels)[16])
{
    const BYTE a0 = block[0];
    const BYTE a1 = block[1];
    BYTE palette[8] = {a0, a1};
    // With a0 above a1 the palette has six blends between the ends: 70 and 0 give 60 for entry 2.
    // Otherwise, equal ends included, it has four blends and then fixed 0 and 255.
    if (a0 > a1) {
        for (unsigned i = 1; i < 7; ++i)
            palette[i + 1] = Mix(a0, a1, 7 - i, i);
    } else {
        for (unsigned i = 1; i < 5; ++i)
            palette[i + 1] = Mix(a0, a1, 5 - i, i);
        palette[6] = 0;
        palette[7] = 255;
    }
    // The 48 index bits are gathered into one integer because 3-bit indices cross byte borders:
    // texel 2 uses bits 6 to 8.
    std::uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        texels[i].a = palette[(indices >> (3 * i)) & 7];
}

void DecodeDxt(TEXEL_DECODE decode, const BYTE* src, UINT srcPitch, UINT width, UINT height, BYTE* rgba)
{
    const UINT blockBytes = decode == TEXEL_DECODE::Dxt1 ? 8 : 16;
    // Counts round up, so a width of 5 still reads two blocks in each row; srcPitch here steps
    // over a whole row of blocks.
    for (UINT by = 0; by < (height + 3) / 4; ++by)
        for (UINT bx = 0; bx < (width + 3) / 4; ++bx) {
            const BYTE* block = src + static_cast<std::size_t>(by) * srcPitch + static_cast<std::size_t>(bx) * blockBytes;
            RGBA texels[16];
            if (decode == TEXEL_DECODE::Dxt1) {
                ColorBlock(block, true, texels);
            } else {
                // Colour comes after the eight alpha bytes but is decoded first: ColorBlock sets
                // every alpha to 255, which would wipe out alpha decoded before it.
                ColorBlock(block + 8, false, texels);
                if (decode == TEXEL_DECODE::Dxt3)
                    ExplicitAlpha(block, texels);
                else
                    InterpolatedAlpha(block, texels);
            }
            // A block at the right or bottom edge is decoded whole, but only texels inside the
            // picture are written. At width 5 the second block gives just column 4.
            for (UINT y = 0; y < 4 && by * 4 + y < height; ++y)
                for (UINT x = 0; x < 4 && bx * 4 + x < width; ++x)
                    Put(rgba + (static_cast<std::size_t>(by * 4 + y) * width + bx * 4 + x) * 4, texels[y * 4 + x]);
        }
}

// ---- two pixels in four bytes

BYTE Clamp(int value)
{
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

// ITU-R BT.601 with studio range (Y 16..235), as video hardware converts.
RGBA FromYuv(int y, int u, int v)
{
    // Fixed point with 8 fraction bits; the 128 added later rounds. With neutral chroma, y = 16
    // gives 0 and y = 235 gives (65262 + 128) >> 8 = 255. Values outside the range are left to
    // Clamp.
    const int c = 298 * (y - 16);
    const int d = u - 128;
    const int e = v - 128;
    return RGBA{Clamp((c + 409 * e + 128) >> 8), Clamp((c - 100 * d - 208 * e + 128) >> 8),
                Clamp((c + 516 * d + 128) >> 8), 255};
}

// Offsets of the first pixel's, the second pixel's and the two shared values in a pair.
struct PAIR_LAYOUT {
    int first, second, sharedA, sharedB;
};

void DecodePairs(TEXEL_DECODE decode, const BYTE* src, UINT srcPitch, UINT width, UINT height, BYTE* rgba)
{
    const bool yuv = decode == TEXEL_DECODE::Yuy2 || decode == TEXEL_DECODE::Uyvy;
    PAIR_LAYOUT layout{};
    switch (decode) {
    case TEXEL_DECODE::Yuy2: layout = {0, 2, 1, 3}; break;     // Y0 U Y1 V
    case TEXEL_DECODE::Uyvy: layout = {1, 3, 0, 2}; break;     // U Y0 V Y1
    case TEXEL_DECODE::R8G8B8G8: layout = {0, 2, 1, 3}; break; // G0 R G1 B
    default: layout = {1, 3, 0, 2}; break;                     // R G0 B G1
    }
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            // Pixels 2 and 3 both use pair 1. With an odd width the last pixel still reads shared
            // values from its pair, so the source row must hold that pair in full.
            const BYTE* pair = src + static_cast<std::size_t>(y) * srcPitch + static_cast<std::size_t>(x / 2) * 4;
            const int own = pair[x % 2 ? layout.second : layout.first];
            const int a = pair[layout.sharedA];
            const int b = pair[layout.sharedB];
            const RGBA c = yuv ? FromYuv(own, a, b)
                               : RGBA{static_cast<BYTE>(a), static_cast<BYTE>(own), static_cast<BYTE>(b), 255};
            Put(rgba + (static_cast<std::size_t>(y) * width + x) * 4, c);
        }
}

// ---- one pixel at a time

// A signed field of the given width, as a signed byte -127..127.
BYTE SignedField(unsigned value, int bits)
{
    const int sign = 1 << (bits - 1);
    // Flipping the sign bit and then subtracting it extends the sign: in 5 bits, 31 becomes 15,
    // then -1.
    const int s = static_cast<int>(value & ((1u << bits) - 1)) ^ sign;
    const int most = sign - 1;
    // The lowest code has no positive partner, so it is raised by one: -16 and -15 both give -127.
    // The division drops the fraction, so -1 of 15 gives -8.
    const int scaled = std::max(s - sign, -most) * 127 / most;
    return static_cast<BYTE>(static_cast<signed char>(scaled));
}

// An unsigned field as a positive signed byte 0..127.
BYTE PositiveField(unsigned value, int bits)
{
    const unsigned most = (1u << bits) - 1;
    // Masks for itself, so callers may pass a shifted word with higher fields still in it.
    return static_cast<BYTE>(((value & most) * 127 + most / 2) / most);
}

// Full value for alpha in the signed formats; 255 would read as -1 in a signed byte.
constexpr BYTE SignedOne = 127;

RGBA DecodePixel(TEXEL_DECODE decode, const BYTE* p)
{
    switch (decode) {
    case TEXEL_DECODE::A8R3G3B2: {
        const unsigned v = Word(p);
        return RGBA{Widen((v >> 5) & 7, 3), Widen((v >> 2) & 7, 3), Widen(v & 3, 2), static_cast<BYTE>(v >> 8)};
    }
    case TEXEL_DECODE::A4L4: {
        const BYTE l = Widen(p[0] & 15, 4);
        return RGBA{l, l, l, Widen(p[0] >> 4, 4)};
    }
    case TEXEL_DECODE::L6V5U5: {
        const unsigned v = Word(p);
        return RGBA{SignedField(v, 5), SignedField(v >> 5, 5), PositiveField(v >> 10, 6), SignedOne};
    }
    case TEXEL_DECODE::X8L8V8U8:
        return RGBA{SignedField(p[0], 8), SignedField(p[1], 8), PositiveField(p[2], 8), SignedOne};
    case TEXEL_DECODE::A2W10V10U10: {
        const std::uint32_t v = Dword(p);
        return RGBA{SignedField(v, 10), SignedField(v >> 10, 10), SignedField(v >> 20, 10), PositiveField(v >> 30, 2)};
    }
    default: {
        // CxV8U8: the third component is what makes (u, v, c) a unit vector.
        const float u = static_cast<signed char>(SignedField(p[0], 8)) / 127.0f;
        const float v = static_cast<signed char>(SignedField(p[1], 8)) / 127.0f;
        // Long (u, v) pairs would make the root's argument negative, 1 - 1 - 1 for both at full
        // value, and the result not a number; they get 0 instead.
        const float c = std::sqrt(std::max(0.0f, 1.0f - u * u - v * v));
        return RGBA{SignedField(p[0], 8), SignedField(p[1], 8), static_cast<BYTE>(std::lround(c * 127.0f)),
                    SignedOne};
    }
    }
}

// Asked only for formats that reach DecodePixel; the block and pair formats return earlier in
// DecodeTexels.
UINT PixelBytes(TEXEL_DECODE decode)
{
    switch (decode) {
    case TEXEL_DECODE::A4L4: return 1;
    case TEXEL_DECODE::X8L8V8U8:
    case TEXEL_DECODE::A2W10V10U10: return 4;
    default: return 2;
    }
}

} // namespace

void DecodeTexels(TEXEL_DECODE decode, const BYTE* src, UINT srcPitch, UINT width, UINT height, BYTE* rgba)
{
    switch (decode) {
    // Leaves the output untouched.
    case TEXEL_DECODE::None: return;
    case TEXEL_DECODE::Dxt1:
    case TEXEL_DECODE::Dxt3:
    case TEXEL_DECODE::Dxt5: DecodeDxt(decode, src, srcPitch, width, height, rgba); return;
    case TEXEL_DECODE::Yuy2:
    case TEXEL_DECODE::Uyvy:
    case TEXEL_DECODE::R8G8B8G8:
    case TEXEL_DECODE::G8R8G8B8: DecodePairs(decode, src, srcPitch, width, height, rgba); return;
    default: break;
    }
    const UINT bytes = PixelBytes(decode);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            Put(rgba + (static_cast<std::size_t>(y) * width + x) * 4,
                DecodePixel(decode, src + static_cast<std::size_t>(y) * srcPitch + static_cast<std::size_t>(x) * bytes));
}

} // namespace d3d9
