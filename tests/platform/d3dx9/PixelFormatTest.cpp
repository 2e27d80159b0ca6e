/*
 * Checks the conversion between Direct3D 9 surface formats and 0xAARRGGBB pixels, from single
 * texels up to whole surfaces. DecodeOne and EncodeOne drive the row converters with a 1x1 image,
 * while the DxtCodec tests hand 4x4 blocks straight to the block functions. Decoding is compared
 * with hand-built bytes and exact colours; DXT encoding loses detail, so apart from colours a
 * block can hold exactly it is judged by decoding the result and allowing a tolerance. The last
 * test joins both layers by sending an image through FromArgb and ToArgb.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "DxtCodec.hpp"
#include "PixelFormat.hpp"

using Bytes = std::vector<BYTE>;

namespace {

// The texel's byte count doubles as the row pitch, which is enough because there is only one row.
std::uint32_t DecodeOne(D3DFORMAT format, const Bytes& texel)
{
    std::uint32_t pixel = 0;
    d3dx::DecodeRows(texel.data(), static_cast<UINT>(texel.size()), format, 1, 1, &pixel);
    return pixel;
}

// The buffer is sized by RowPitch, so comparing the result with the expected bytes also checks the
// texel size of the format.
Bytes EncodeOne(D3DFORMAT format, std::uint32_t pixel)
{
    Bytes texel(d3dx::RowPitch(format, 1));
    d3dx::EncodeRows(&pixel, 1, 1, format, texel.data(), static_cast<UINT>(texel.size()));
    return texel;
}

} // namespace

// Each format's texel for a colour it holds exactly, both ways.
TEST(PixelFormat, TexelsConvertBothWays)
{
    struct TEXEL_CASE {
        const char* name;
        D3DFORMAT format;
        Bytes texel;
        std::uint32_t argb;
    };
    // Bytes are in memory order, lowest first: A1R5G5B5 {0x00, 0x7C} is the word 0x7C00, alpha bit
    // clear and red 31, hence 0x00FF0000. Narrow channels stretch to 0..255, so a 2-bit alpha of 1
    // becomes 85, or 0x55. In the X formats the unused bits are set in each texel, because
    // encoding must reproduce them and decoding gives alpha 255.
    const TEXEL_CASE cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x33, 0x22, 0x11, 0x80}, 0x80112233},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x33, 0x22, 0x11, 0xFF}, 0xFF112233},
        {"A8B8G8R8", D3DFMT_A8B8G8R8, {0x11, 0x22, 0x33, 0x80}, 0x80112233},
        {"X8B8G8R8", D3DFMT_X8B8G8R8, {0x11, 0x22, 0x33, 0xFF}, 0xFF112233},
        {"R8G8B8", D3DFMT_R8G8B8, {0x33, 0x22, 0x11}, 0xFF112233},
        {"R5G6B5", D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF},
        {"X1R5G5B5", D3DFMT_X1R5G5B5, {0xE0, 0x83}, 0xFF00FF00},
        {"A1R5G5B5", D3DFMT_A1R5G5B5, {0x00, 0x7C}, 0x00FF0000},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, {0x0F, 0x80}, 0x880000FF},
        {"X4R4G4B4", D3DFMT_X4R4G4B4, {0xF0, 0xFF}, 0xFFFFFF00},
        {"R3G3B2", D3DFMT_R3G3B2, {0xE0}, 0xFFFF0000},
        {"A8R3G3B2", D3DFMT_A8R3G3B2, {0x1C, 0x40}, 0x4000FF00},
        {"A2R10G10B10", D3DFMT_A2R10G10B10, {0xFF, 0x03, 0x00, 0xC0}, 0xFF0000FF},
        {"A2B10G10R10", D3DFMT_A2B10G10R10, {0xFF, 0x03, 0x00, 0x40}, 0x55FF0000},
        {"A8", D3DFMT_A8, {0x7F}, 0x7F000000},
        {"L8", D3DFMT_L8, {0x90}, 0xFF909090},
        {"A8L8", D3DFMT_A8L8, {0x90, 0x20}, 0x20909090},
        {"A4L4", D3DFMT_A4L4, {0x3F}, 0x33FFFFFF},
    };
    for (const TEXEL_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeOne(c.format, c.texel), c.argb);
        EXPECT_EQ(EncodeOne(c.format, c.argb), c.texel);
    }
}

TEST(PixelFormat, FiveAndSixBitChannelsScaleToTheFullRange)
{
    // R5G6B5 mid values: 16/31 and 32/63 round to 132 and 130.
    EXPECT_EQ(DecodeOne(D3DFMT_R5G6B5, {0x00, 0x84}), 0xFF848200u);
    // Luminance from colour uses the weights 0.2125, 0.7154, 0.0721.
    EXPECT_EQ(EncodeOne(D3DFMT_L8, 0xFF00FF00), Bytes{182});
    // The three weights add up to 1, so white must reach 255 and not fall a step short.
    EXPECT_EQ(EncodeOne(D3DFMT_L8, 0xFFFFFFFF), Bytes{255});
}

TEST(PixelFormat, SizesOfRowsAndLevels)
{
    EXPECT_EQ(d3dx::RowPitch(D3DFMT_A8R8G8B8, 5), 20u);
    EXPECT_EQ(d3dx::RowPitch(D3DFMT_R8G8B8, 5), 15u);
    // For DXT formats the pitch is that of a row of blocks: 5 texels need two blocks of 8 bytes.
    // RowCount likewise counts block rows, so 5 lines make 2.
    EXPECT_EQ(d3dx::RowPitch(D3DFMT_DXT1, 5), 16u);
    EXPECT_EQ(d3dx::RowPitch(D3DFMT_DXT5, 1), 16u);
    EXPECT_EQ(d3dx::RowCount(D3DFMT_DXT3, 5), 2u);
    EXPECT_EQ(d3dx::RowCount(D3DFMT_L8, 5), 5u);
    EXPECT_EQ(d3dx::SurfaceSize(D3DFMT_DXT1, 1, 1), 8u);
    EXPECT_EQ(d3dx::SurfaceSize(D3DFMT_A8R8G8B8, 16384, 16384), 1073741824u);
    // Rounding this width up to whole blocks with a 32-bit width + 3 would wrap round to a tiny
    // count. The expected size, 2^34, does not fit in 32 bits either.
    EXPECT_EQ(d3dx::SurfaceSize(D3DFMT_DXT5, 0xFFFFFFFF, 4), 0x40000000ull * 16);
    EXPECT_FALSE(d3dx::IsKnownFormat(D3DFMT_A16B16G16R16F));
    // DXT1 counts as having alpha because its three-colour blocks can hold transparent texels.
    EXPECT_TRUE(d3dx::HasAlpha(D3DFMT_DXT1));
    EXPECT_FALSE(d3dx::HasAlpha(D3DFMT_X8R8G8B8));
}

TEST(DxtCodec, DecodesKnownBlocks)
{
    std::uint32_t pixels[16];
    // Four-colour DXT1: red, blue and the two thirds between, indices 0, 1, 2, 3 along each row.
    const BYTE fourColour[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    // The end colours are little-endian R5G6B5, 0xF800 and 0x001F. Indices take two bits each from
    // the lowest up, so 0xE4 reads 0, 1, 2, 3. Index 2 is two thirds red and one third blue: 170
    // and 85, or 0xAA0055.
    d3dx::DecodeDxtBlock(D3DFMT_DXT1, fourColour, pixels);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFF0000FFu);
    EXPECT_EQ(pixels[2], 0xFFAA0055u);
    EXPECT_EQ(pixels[3], 0xFF5500AAu);
    // Three-colour DXT1 (first colour not above the second): index 3 is transparent black.
    const BYTE threeColour[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};
    d3dx::DecodeDxtBlock(D3DFMT_DXT1, threeColour, pixels);
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
    // Index 2 is now the midpoint of the ends, 127.5, rounded up to 0x80.
    EXPECT_EQ(pixels[2], 0xFF800080u);
    EXPECT_EQ(pixels[3], 0x00000000u);
    // DXT3: explicit 4-bit alpha, colour always four-colour.
    BYTE dxt3[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    std::memcpy(dxt3 + 8, threeColour, 8);
    d3dx::DecodeDxtBlock(D3DFMT_DXT3, dxt3, pixels);
    // The low nibble comes first, so byte 0x10 gives texels 0 and 1 the alphas 0 and 1.
    // Multiplying by 17 maps 15 to 255.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[i] >> 24, static_cast<std::uint32_t>(i * 17));
    // The same colour bytes gave transparent black as DXT1. Here index 3 is a third of blue and
    // two thirds of red.
    EXPECT_EQ(pixels[3] & 0xFFFFFF, 0xAA0055u);
    // DXT5: eight alpha steps between 255 and 0; index 1 is the second end.
    BYTE dxt5[16] = {255, 0, 0x08, 0, 0, 0, 0, 0};
    std::memcpy(dxt5 + 8, fourColour, 8);
    // Alpha indices take three bits each, lowest first: 0x08 holds 0 for texel 0 and 1 for texel
    // 1.
    d3dx::DecodeDxtBlock(D3DFMT_DXT5, dxt5, pixels);
    EXPECT_EQ(pixels[0] >> 24, 255u);
    EXPECT_EQ(pixels[1] >> 24, 0u);
    EXPECT_EQ(pixels[2] >> 24, 255u);
    // Six-step DXT5 alpha (first end not above the second): indices 0, 2, 6, 7 give 10, 12, 0, 255.
    BYTE dxt5six[16] = {10, 20, 0x90, 0x0F, 0, 0, 0, 0};
    std::memcpy(dxt5six + 8, fourColour, 8);
    // The index bytes form 0x0F90, which splits into 0, 2, 6 and 7. Index 2 lies a fifth of the
    // way from 10 to 20, so it is 12; 6 and 7 are the fixed values 0 and 255.
    d3dx::DecodeDxtBlock(D3DFMT_DXT5, dxt5six, pixels);
    EXPECT_EQ(pixels[0] >> 24, 10u);
    EXPECT_EQ(pixels[1] >> 24, 12u);
    EXPECT_EQ(pixels[2] >> 24, 0u);
    EXPECT_EQ(pixels[3] >> 24, 255u);
}

TEST(DxtCodec, EncodedBlocksDecodeCloseToTheirPixels)
{
    std::uint32_t pixels[16];
    // Alpha climbs from 0 to 240 while the colour changes once, after the second row, so the block
    // has just two colours to fit.
    for (int i = 0; i < 16; ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 16) << 24 | (i < 8 ? 0xFF2040u : 0x2040FFu);
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        SCOPED_TRACE(format);
        BYTE block[16];
        std::uint32_t source[16];
        std::copy(pixels, pixels + 16, source);
        // DXT1 has no graded alpha, and its transparent texels lose their colour, so the source is
        // made opaque to keep the colour comparison meaningful.
        if (format == D3DFMT_DXT1)
            for (std::uint32_t& p : source)
                p |= 0xFF000000;
        d3dx::EncodeDxtBlock(format, source, block);
        std::uint32_t decoded[16];
        d3dx::DecodeDxtBlock(format, block, decoded);
        for (int i = 0; i < 16; ++i) {
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>((decoded[i] >> shift) & 255), static_cast<int>((source[i] >> shift) & 255),
                            12);
            // DXT3 alpha levels lie 17 apart, so the nearest is at most about 8 away. DXT5 spreads
            // eight levels over 0 to 240, about 34 apart, which allows an error of about 17.
            EXPECT_NEAR(static_cast<int>(decoded[i] >> 24), static_cast<int>(source[i] >> 24),
                        format == D3DFMT_DXT5 ? 18 : 9);
        }
    }
}

TEST(DxtCodec, Dxt1KeepsTransparentTexelsTransparent)
{
    std::uint32_t pixels[16];
    for (int i = 0; i < 16; ++i)
        pixels[i] = (i % 3 == 0) ? 0x00000000u : 0xFF30C050u;
    BYTE block[8];
    // Transparent texels exist only in three-colour mode, so the encoder must order the end
    // colours with the first not above the second.
    d3dx::EncodeDxtBlock(D3DFMT_DXT1, pixels, block);
    std::uint32_t decoded[16];
    d3dx::DecodeDxtBlock(D3DFMT_DXT1, block, decoded);
    for (int i = 0; i < 16; ++i) {
        if (i % 3 == 0) {
            // The whole pixel must be 0, colour included, as index 3 decodes to transparent black.
            EXPECT_EQ(decoded[i], 0u);
        } else {
            EXPECT_EQ(decoded[i] >> 24, 0xFFu);
            EXPECT_NEAR(static_cast<int>((decoded[i] >> 8) & 255), 0xC0, 4);
        }
    }
}

TEST(PixelFormat, DxtSurfacesWithPartialBlocksRoundTrip)
{
    // 5 x 3 texels: two blocks across, one down; the texels outside are repeats.
    d3dx::ARGB_IMAGE image;
    image.width = 5;
    image.height = 3;
    image.pixels.assign(15, 0xFF0000FF);
    // Texel 4 is the first of the second block, which also holds blue from the rows below. Pure
    // red and blue are exact in R5G6B5, so equality can be asked for despite the compression.
    image.pixels[4] = 0xFFFF0000;
    const d3dx::SURFACE_BITS bits = d3dx::FromArgb(image, D3DFMT_DXT5);
    EXPECT_EQ(bits.bits.size(), 32u);
    const d3dx::ARGB_IMAGE back = d3dx::ToArgb(bits);
    // The padding that filled the blocks must be dropped again, leaving 15 pixels and not 32.
    ASSERT_EQ(back.pixels.size(), 15u);
    EXPECT_EQ(back.pixels[0], 0xFF0000FFu);
    EXPECT_EQ(back.pixels[4], 0xFFFF0000u);
    EXPECT_EQ(back.pixels[14], 0xFF0000FFu);
}
