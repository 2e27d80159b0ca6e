/*
 * Converts single 4 x 4 blocks between DXT1, DXT3 or DXT5 and 32-bit pixels. Decoding writes the
 * colour half first, with opaque alpha, and then overwrites the alpha byte from the separate alpha
 * half where the format has one. Encoding leaves colours and DXT5 alpha to stb_dxt, but packs DXT3
 * alpha here and builds DXT1 blocks with transparent texels by hand. The functions keep no state
 * between calls.
 */
#include "DxtCodec.hpp"

#include <algorithm>
#include <cstring>

// stb_dxt's block compressor, built here with private symbols.
#define STB_DXT_IMPLEMENTATION
#define STB_DXT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_dxt.h>
#pragma GCC diagnostic pop

namespace d3dx {

namespace {

struct RGB8 {
    int r, g, b;
};

RGB8 Expand565(unsigned c)
{
    // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248
    // | 7 = 255, and 16 becomes 128 | 4 = 132.
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

unsigned To565(int r, int g, int b)
{
    // Adding 127 rounds to nearest: 128 gives (3968 + 127) / 255 = 16 in five bits.
    return static_cast<unsigned>(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
}

std::uint32_t Pack(int a, const RGB8& c)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b);
}

RGB8 Mix(const RGB8& a, int wa, const RGB8& b, int wb)
{
    // Half the sum of the weights is added for rounding: 255 and 0 at 2 to 1 give (510 + 1) / 3 =
    // 170.
    const int sum = wa + wb;
    return {(a.r * wa + b.r * wb + sum / 2) / sum, (a.g * wa + b.g * wb + sum / 2) / sum,
            (a.b * wa + b.b * wb + sum / 2) / sum};
}

unsigned Read16(const BYTE* p)
{
    return p[0] | p[1] << 8;
}

// The colour half of a block. DXT1 blocks whose first colour is not above the
// second have three colours and transparent black; DXT3 and DXT5 always four.
void DecodeColors(const BYTE* block, bool dxt1, std::uint32_t pixels[16])
{
    const unsigned c0 = Read16(block), c1 = Read16(block + 2);
    const RGB8 e0 = Expand565(c0), e1 = Expand565(c1);
    std::uint32_t palette[4];
    palette[0] = Pack(255, e0);
    palette[1] = Pack(255, e1);
    // The order of the raw 565 values, not of the expanded colours, picks the mode. Equal values
    // fall into the three-colour mode.
    if (!dxt1 || c0 > c1) {
        palette[2] = Pack(255, Mix(e0, 2, e1, 1));
        palette[3] = Pack(255, Mix(e0, 1, e1, 2));
    } else {
        palette[2] = Pack(255, Mix(e0, 1, e1, 1));
        palette[3] = 0;
    }
    // Two bits a texel, the first texel in the lowest bits.
    const std::uint32_t indices = block[4] | block[5] << 8 | block[6] << 16 | static_cast<std::uint32_t>(block[7]) << 24;
    for (int i = 0; i < 16; ++i)
        pixels[i] = palette[(indices >> (2 * i)) & 3];
}

void DecodeDxt5Alpha(const BYTE* block, std::uint32_t pixels[16])
{
    const int a0 = block[0], a1 = block[1];
    int alpha[8] = {a0, a1};
    // With the first end above the second, six steps lie between them: 255 and 0 give (6 * 255 +
    // 3) / 7 = 219 at index 2 and 36 at index 7.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i)
            alpha[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        // Otherwise four steps lie between the ends, and the last two entries are fixed at 0 and
        // 255. Ends 0 and 255 give 51 at index 2.
        for (int i = 1; i < 5; ++i)
            alpha[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    // The sixteen 3-bit indices cross byte boundaries, so the six bytes are joined into one number
    // first.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    // Replaces only the alpha byte, so DecodeColors must have filled the pixels before this.
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) | static_cast<std::uint32_t>(alpha[(bits >> (3 * i)) & 7]) << 24;
}

// stb_dxt takes R, G, B, A bytes.
void ToRgbaBytes(const std::uint32_t pixels[16], unsigned char rgba[64])
{
    for (int i = 0; i < 16; ++i) {
        rgba[4 * i + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(pixels[i]);
        rgba[4 * i + 3] = static_cast<unsigned char>(pixels[i] >> 24);
    }
}

// A DXT1 block with transparent texels: three-colour mode between the extremes
// of the opaque texels, index 3 for the transparent ones.
void EncodeDxt1Transparent(const std::uint32_t pixels[16], BYTE* block)
{
    // The bounds start inverted so that the first opaque texel sets both. Texels with alpha below
    // 128 are left out, or their unseen colour would widen the range.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    bool anyOpaque = false;
    for (int i = 0; i < 16; ++i) {
        if ((pixels[i] >> 24) < 128)
            continue;
        anyOpaque = true;
        const int c[3] = {static_cast<int>((pixels[i] >> 16) & 255), static_cast<int>((pixels[i] >> 8) & 255),
                          static_cast<int>(pixels[i] & 255)};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    // A block with no opaque texel uses 0 for both ends; every index is then 3, which decodes to
    // transparent black.
    unsigned c0 = anyOpaque ? To565(lo[0], lo[1], lo[2]) : 0;
    unsigned c1 = anyOpaque ? To565(hi[0], hi[1], hi[2]) : 0;
    // The first colour must not exceed the second, or a decoder would pick four-colour mode and
    // show index 3 as an opaque colour.
    if (c0 > c1)
        std::swap(c0, c1);
    const RGB8 e0 = Expand565(c0), e1 = Expand565(c1);
    const RGB8 palette[3] = {e0, e1, Mix(e0, 1, e1, 1)};
    std::uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        unsigned index = 3;
        if ((pixels[i] >> 24) >= 128) {
            const int r = (pixels[i] >> 16) & 255, g = (pixels[i] >> 8) & 255, b = pixels[i] & 255;
            int best = 1 << 30;
            // Picks the entry with the smallest squared distance, measured against the expanded
            // 565 colours that a decoder will see. Index 3 is not a candidate for opaque texels.
            for (unsigned k = 0; k < 3; ++k) {
                const int d = (r - palette[k].r) * (r - palette[k].r) + (g - palette[k].g) * (g - palette[k].g) +
                              (b - palette[k].b) * (b - palette[k].b);
                if (d < best) {
                    best = d;
                    index = k;
                }
            }
        }
        indices |= index << (2 * i);
    }
    block[0] = static_cast<BYTE>(c0);
    block[1] = static_cast<BYTE>(c0 >> 8);
    block[2] = static_cast<BYTE>(c1);
    block[3] = static_cast<BYTE>(c1 >> 8);
    for (int i = 0; i < 4; ++i)
        block[4 + i] = static_cast<BYTE>(indices >> (8 * i));
}

} // namespace

UINT DxtBlockBytes(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 ? 8 : 16;
}

void DecodeDxtBlock(D3DFORMAT format, const BYTE* block, std::uint32_t pixels[16])
{
    if (format == D3DFMT_DXT1) {
        DecodeColors(block, true, pixels);
        return;
    }
    // DXT3 and DXT5 store eight bytes of alpha ahead of the colours.
    DecodeColors(block + 8, false, pixels);
    if (format == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            // Two texels share a byte, the even one in the low half. Multiplying by 17 spreads
            // 0..15 over 0..255: 8 becomes 136.
            const unsigned a = (block[i / 2] >> (4 * (i & 1))) & 15;
            pixels[i] = (pixels[i] & 0x00FFFFFF) | (a * 17) << 24;
        }
    } else {
        DecodeDxt5Alpha(block, pixels);
    }
}

void EncodeDxtBlock(D3DFORMAT format, const std::uint32_t pixels[16], BYTE* block)
{
    unsigned char rgba[64];
    ToRgbaBytes(pixels, rgba);
    if (format == D3DFMT_DXT5) {
        stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
        return;
    }
    if (format == D3DFMT_DXT3) {
        for (int i = 0; i < 8; ++i) {
            // Rounds alpha to four bits: 128 gives (1920 + 127) / 255 = 8.
            const unsigned lo = ((pixels[2 * i] >> 24) * 15 + 127) / 255;
            const unsigned hi = ((pixels[2 * i + 1] >> 24) * 15 + 127) / 255;
            block[i] = static_cast<BYTE>(lo | hi << 4);
        }
        stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
        return;
    }
    // One texel with alpha below 128 sends the whole block to the three-colour encoder; alpha of
    // 128 or more is stored as opaque.
    for (int i = 0; i < 16; ++i) {
        if ((pixels[i] >> 24) < 128) {
            EncodeDxt1Transparent(pixels, block);
            return;
        }
    }
    stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
}

} // namespace d3dx
