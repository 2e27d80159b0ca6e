/*
 * Follows an image from file bytes to finished texture levels without a Direct3D device. Test
 * encoders make PNG or DDS bytes, ReadImageFile decodes them, PlanTexture settles size, level
 * count and format from the file's info and a request, and BuildLevels makes the surfaces for that
 * layout. A layout belongs to the info and request it was planned from, so the same pair goes to
 * both calls. Results are compared as ARGB pixels, or as raw bytes where a level must come through
 * unchanged.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "ImageFilter.hpp"
#include "PixelFormat.hpp"
#include "TestImages.hpp"
#include "TexturePlan.hpp"

using namespace d3dxtest;

namespace {

D3DXIMAGE_INFO Info(UINT width, UINT height, UINT levels, D3DFORMAT format)
{
    D3DXIMAGE_INFO info{};
    info.Width = width;
    info.Height = height;
    info.Depth = 1;
    info.MipLevels = levels;
    info.Format = format;
    info.ResourceType = D3DRTYPE_TEXTURE;
    return info;
}

// Callers pass temporaries, so the returned image must not point into the bytes of `file`. A
// decoding failure is recorded but does not stop the test.
d3dx::IMAGE_FILE ReadFile(const Bytes& file)
{
    d3dx::IMAGE_FILE image;
    EXPECT_EQ(d3dx::ReadImageFile(file.data(), file.size(), false, image), D3D_OK);
    return image;
}

std::vector<std::uint32_t> Pixels(const d3dx::SURFACE_BITS& level)
{
    return d3dx::ToArgb(level).pixels;
}

} // namespace

TEST(TexturePlan, SizesLevelsAndFormatFromTheArguments)
{
    struct PLAN_CASE {
        const char* name;
        D3DXIMAGE_INFO info;
        d3dx::TEXTURE_REQUEST request;
        UINT width, height, levels;
        D3DFORMAT format;
    };
    // The two fields fixed at D3DX_DEFAULT are the same in all rows, so a differing result can
    // only come from the size, level count, format or key.
    const auto request = [](UINT w, UINT h, UINT mips, D3DFORMAT format, D3DCOLOR key) {
        return d3dx::TEXTURE_REQUEST{w, h, mips, format, D3DX_DEFAULT, D3DX_DEFAULT, key};
    };
    // A full chain halves the larger side, rounding down, until it is 1: 100 x 30 goes 100, 50,
    // 25, 12, 6, 3, 1, which is 7 levels, and 16 x 4 has 5, so a request for 12 is cut to 5. A
    // colour key needs somewhere to store transparency, so R8G8B8 and R5G6B5 move to formats with
    // alpha, while DXT1 stays because its blocks can already mark texels as transparent.
    const PLAN_CASE cases[] = {
        {"defaults keep the file's size", Info(100, 30, 1, D3DFMT_A8R8G8B8),
         request(D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, 0), 100, 30, 7, D3DFMT_A8R8G8B8},
        {"a sprite sheet keeps its size", Info(300, 100, 1, D3DFMT_R8G8B8),
         request(D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_UNKNOWN, 0), 300, 100, 1, D3DFMT_X8R8G8B8},
        {"zero is default", Info(64, 64, 1, D3DFMT_A8R8G8B8), request(0, 0, 0, D3DFMT_UNKNOWN, 0), 64, 64, 7,
         D3DFMT_A8R8G8B8},
        {"mip-mapping off", Info(64, 64, 1, D3DFMT_A8R8G8B8), request(D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                                       D3DFMT_UNKNOWN, 0),
         64, 64, 1, D3DFMT_A8R8G8B8},
        {"non-power-of-two kept", Info(100, 30, 1, D3DFMT_A8R8G8B8),
         request(D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, 2, D3DFMT_UNKNOWN, 0), 100, 30, 2, D3DFMT_A8R8G8B8},
        {"explicit size, levels cut to the chain", Info(8, 8, 1, D3DFMT_A8R8G8B8),
         request(16, 4, 12, D3DFMT_UNKNOWN, 0), 16, 4, 5, D3DFMT_A8R8G8B8},
        {"levels from the file", Info(64, 64, 3, D3DFMT_DXT1), request(D3DX_DEFAULT, D3DX_DEFAULT, D3DX_FROM_FILE,
                                                                        D3DFMT_UNKNOWN, 0),
         64, 64, 3, D3DFMT_DXT1},
        {"24-bit becomes X8R8G8B8", Info(4, 4, 1, D3DFMT_R8G8B8), request(4, 4, 1, D3DFMT_UNKNOWN, 0), 4, 4, 1,
         D3DFMT_X8R8G8B8},
        {"a key adds alpha", Info(4, 4, 1, D3DFMT_R8G8B8), request(4, 4, 1, D3DFMT_UNKNOWN, 0xFF00FF), 4, 4, 1,
         D3DFMT_A8R8G8B8},
        {"a key adds alpha to R5G6B5", Info(4, 4, 1, D3DFMT_R5G6B5), request(4, 4, 1, D3DFMT_UNKNOWN, 1), 4, 4, 1,
         D3DFMT_A1R5G5B5},
        {"a key leaves DXT1", Info(4, 4, 1, D3DFMT_DXT1), request(4, 4, 1, D3DFMT_UNKNOWN, 1), 4, 4, 1,
         D3DFMT_DXT1},
        {"named format", Info(4, 4, 1, D3DFMT_A8R8G8B8), request(4, 4, 1, D3DFMT_DXT5, 0), 4, 4, 1, D3DFMT_DXT5},
    };
    for (const PLAN_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(c.info, c.request);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.levels, c.levels);
        EXPECT_EQ(layout.format, c.format);
    }
    // The fallback keeps alpha if the format had it and leaves it out if not. D3DFMT_UNKNOWN for
    // A8R8G8B8 ends the chain, so a caller that keeps falling back comes to a stop.
    EXPECT_EQ(d3dx::FallbackFormat(D3DFMT_DXT3), D3DFMT_A8R8G8B8);
    EXPECT_EQ(d3dx::FallbackFormat(D3DFMT_R5G6B5), D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3dx::FallbackFormat(D3DFMT_A8R8G8B8), D3DFMT_UNKNOWN);
}

TEST(TexturePlan, FullChainIsFilteredDownFromTheImage)
{
    // A 3 x 3 image scaled to 4 x 4, then 2 x 2 and 1 x 1 averaged from it.
    std::vector<std::uint32_t> pixels(9, 0xFF0000FF);
    // Index 4 is the centre of the 3 x 3 image, the one red pixel among eight blue ones.
    pixels[4] = 0xFFFF0000;
    const d3dx::IMAGE_FILE file = ReadFile(EncodePng(pixels, 3, 3, 4));
    d3dx::TEXTURE_REQUEST request;
    request.width = request.height = 4;
    const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file.info, request);
    ASSERT_EQ(layout.levels, 3u);
    const std::vector<d3dx::SURFACE_BITS> levels = d3dx::BuildLevels(file, 0, layout, request);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].width, 4u);
    EXPECT_EQ(levels[1].width, 2u);
    EXPECT_EQ(levels[2].width, 1u);
    for (const d3dx::SURFACE_BITS& level : levels)
        EXPECT_EQ(level.format, D3DFMT_A8R8G8B8);
    // Each target texel covers 0.75 of a source pixel. Texel 0 spans 0 to 0.75 on both axes and
    // stays inside the blue corner; texel 5, at column 1 and row 1, spans 0.75 to 1.5 and reaches
    // into the red centre.
    const std::vector<std::uint32_t> top = Pixels(levels[0]);
    EXPECT_EQ(top[0], 0xFF0000FFu);
    // The middle texels share the red centre with the blue around it.
    EXPECT_EQ(top[5] & 0xFF000000, 0xFF000000u);
    EXPECT_GT((top[5] >> 16) & 255, 0u);
    EXPECT_GT(top[5] & 255, 0u);
    // The last level is the mean of all: one ninth red.
    const std::uint32_t last = Pixels(levels[2])[0];
    // Integer division makes the expected values 28 for red and 226 for blue. The margin of 2
    // leaves room for rounding in the scaling and in both halvings.
    EXPECT_NEAR(static_cast<int>((last >> 16) & 255), 255 / 9, 2);
    EXPECT_NEAR(static_cast<int>(last & 255), 255 * 8 / 9, 2);
}

TEST(TexturePlan, FileLevelsAreTakenAsTheyAreAndMissingOnesMade)
{
    // An 8 x 8 DXT1 level takes four blocks and a 4 x 4 level takes one. The levels are red and
    // green in 5-6-5 form, so the colour of a generated level tells which one it was made from.
    const Bytes level0 = Blocks(SolidDxt1Block(0xF800), 4), level1 = SolidDxt1Block(0x07E0);
    const d3dx::IMAGE_FILE file = ReadFile(Dds(DdsFourCCSpec(D3DFMT_DXT1, 8, 8, 2), Concat({level0, level1})));
    const d3dx::TEXTURE_REQUEST request;
    const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file.info, request);
    ASSERT_EQ(layout.levels, 4u);
    ASSERT_EQ(layout.format, D3DFMT_DXT1);
    const std::vector<d3dx::SURFACE_BITS> levels = d3dx::BuildLevels(file, 0, layout, request);
    ASSERT_EQ(levels.size(), 4u);
    // Comparing block bytes rather than pixels also catches a decode and re-encode that gives the
    // same colours from different blocks.
    EXPECT_EQ(levels[0].bits, level0);
    EXPECT_EQ(levels[1].bits, level1);
    // Levels 2 and 3 come from the file's green level 1.
    for (int level : {2, 3}) {
        EXPECT_EQ(levels[level].format, D3DFMT_DXT1);
        for (std::uint32_t p : Pixels(levels[level]))
            EXPECT_EQ(p, 0xFF00FF00u);
    }
}

TEST(TexturePlan, ColourKeyIsAppliedBeforeScalingAndConversion)
{
    std::vector<std::uint32_t> pixels(4, 0xFF00FF00);
    pixels[1] = 0xFFFF00FF;
    const d3dx::IMAGE_FILE file = ReadFile(EncodePng(pixels, 2, 2, 3));
    d3dx::TEXTURE_REQUEST request;
    request.mipLevels = D3DX_DEFAULT;
    // The key has zero alpha while the magenta pixel is opaque, and they must still match. The DDS
    // case below uses a key with full alpha.
    request.colorKey = 0x00FF00FF;
    const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file.info, request);
    ASSERT_EQ(layout.format, D3DFMT_A8R8G8B8);
    const std::vector<d3dx::SURFACE_BITS> levels = d3dx::BuildLevels(file, 0, layout, request);
    EXPECT_EQ(Pixels(levels[0]), (std::vector<std::uint32_t>{0xFF00FF00, 0, 0xFF00FF00, 0xFF00FF00}));
    // The keyed texel counts as transparent black in the mean below.
    EXPECT_EQ(Pixels(levels[1])[0], 0xBF00BF00u);
    // Keying also goes through a file's own levels.
    const d3dx::IMAGE_FILE dds = ReadFile(Dds(DdsArgbSpec(2, 1, 1), ArgbBytes({0xFFFF00FF, 0xFF123456})));
    d3dx::TEXTURE_REQUEST keyed;
    keyed.mipLevels = 1;
    keyed.colorKey = 0xFFFF00FF;
    const d3dx::TEXTURE_LAYOUT same = d3dx::PlanTexture(dds.info, keyed);
    EXPECT_EQ(Pixels(d3dx::BuildLevels(dds, 0, same, keyed)[0]), (std::vector<std::uint32_t>{0, 0xFF123456}));
}

TEST(TexturePlan, ConvertsToTheNamedFormats)
{
    // Opaque red has each channel at zero or full, which all the formats below hold exactly, so
    // the pixels can be compared without a tolerance.
    const std::vector<std::uint32_t> pixels(16, 0xFFFF0000);
    const d3dx::IMAGE_FILE file = ReadFile(EncodePng(pixels, 4, 4, 4));
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                             D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        SCOPED_TRACE(format);
        d3dx::TEXTURE_REQUEST request;
        request.mipLevels = 1;
        request.format = format;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file.info, request);
        const std::vector<d3dx::SURFACE_BITS> levels = d3dx::BuildLevels(file, 0, layout, request);
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].format, format);
        EXPECT_EQ(levels[0].bits.size(), d3dx::SurfaceSize(format, 4, 4));
        for (std::uint32_t p : Pixels(levels[0]))
            EXPECT_EQ(p, 0xFFFF0000u);
    }
}

// Levels halved straight from the texels above them are the 2 x 2 means an
// ARGB resampling gives; X8R8G8B8's unused byte, whatever the file holds, comes
// out as ones.
TEST(TexturePlan, HalvedLevelsAreTheMeansOfTheLevelAbove)
{
    std::vector<std::uint32_t> pixels = Pattern(8, 4);
    // Indices 0, 1, 8 and 9 form the top left 2 x 2 block of an image 8 texels wide. Their alphas
    // differ so that weighting colour by alpha would show in the result.
    pixels[0] = 0x10FF0000;
    pixels[1] = 0x30000000;
    pixels[8] = 0x500000FF;
    pixels[9] = 0x70FFFFFF;
    const d3dx::IMAGE_FILE rgba = ReadFile(EncodePng(pixels, 8, 4, 4));
    // With the unused byte zero in every texel, a plain mean would leave it zero, so the ones
    // expected below have to be put there by the halving.
    std::vector<std::uint32_t> unusedZero = Pattern(8, 4);
    for (std::uint32_t& p : unusedZero)
        p &= 0x00FFFFFF;
    const d3dx::IMAGE_FILE x8 = ReadFile(Dds(DdsMaskSpec(8, 4, 0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0), ArgbBytes(unusedZero)));
    for (const d3dx::IMAGE_FILE* file : {&rgba, &x8}) {
        const d3dx::TEXTURE_REQUEST request;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file->info, request);
        const std::vector<d3dx::SURFACE_BITS> levels = d3dx::BuildLevels(*file, 0, layout, request);
        ASSERT_EQ(levels.size(), 4u);
        for (std::size_t level = 1; level < levels.size(); ++level) {
            SCOPED_TRACE(level);
            EXPECT_EQ(levels[level].format, layout.format);
            // The expected level is made from the built level above it, not from the top one, so
            // rounding does not add up down the chain. In the last step, 2 x 1 to 1 x 1, only the
            // width is halved.
            const d3dx::ARGB_IMAGE expected = d3dx::Resample(d3dx::ToArgb(levels[level - 1]), levels[level].width,
                                                             levels[level].height, D3DX_FILTER_BOX);
            EXPECT_EQ(Pixels(levels[level]), expected.pixels);
        }
        // Alpha is (0x10 + 0x30 + 0x50 + 0x70) / 4 = 0x40. Red and blue are 510 / 4 = 127.5,
        // rounded up to 0x80, and green is 255 / 4 = 63.75, rounded to 0x40.
        if (file == &rgba)
            EXPECT_EQ(Pixels(levels[1])[0], 0x40804080u);
        else
            for (std::size_t i = 0; i < levels[1].bits.size(); i += 4)
                EXPECT_EQ(levels[1].bits.data()[i + 3], 0xFF) << i;
    }
}
