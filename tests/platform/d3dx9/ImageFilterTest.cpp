/*
 * Checks the helpers that work on ARGB_IMAGE, whose pixels are 0xAARRGGBB values stored row by
 * row: size arithmetic, filter validation, resampling, cropping and colour keying. Small sources
 * come from Image, and results are compared with exact pixel values, so the rounding of the
 * helpers is pinned here too. Resample and Crop return new images, while ApplyColorKey changes its
 * argument in place, so its successive calls in one test build on each other.
 */
#include <gtest/gtest.h>

#include <d3dx9.h>

#include "ImageFilter.hpp"

namespace {

// The list must hold width * height pixels in row order, since nothing here compares the two.
d3dx::ARGB_IMAGE Image(UINT width, UINT height, std::vector<std::uint32_t> pixels)
{
    d3dx::ARGB_IMAGE image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

} // namespace

TEST(ImageFilter, PowersOfTwoAndMipCounts)
{
    const std::pair<UINT, UINT> powers[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {100, 128}, {128, 128}, {129, 256},
                                            {2048, 2048}, {2049, 4096}};
    for (const auto& [value, expected] : powers)
        EXPECT_EQ(d3dx::NextPowerOfTwo(value), expected) << value;
    EXPECT_EQ(d3dx::FullMipCount(1, 1), 1u);
    EXPECT_EQ(d3dx::FullMipCount(256, 256), 9u);
    EXPECT_EQ(d3dx::FullMipCount(256, 16), 9u);
    // Sides halve rounding down and stop at 1: 5x3, 2x1, 1x1.
    EXPECT_EQ(d3dx::FullMipCount(5, 3), 3u);
}

TEST(ImageFilter, FiltersAreCheckedByKind)
{
    EXPECT_TRUE(d3dx::IsValidFilter(D3DX_DEFAULT));
    EXPECT_TRUE(d3dx::IsValidFilter(D3DX_FILTER_NONE));
    EXPECT_TRUE(d3dx::IsValidFilter(D3DX_FILTER_BOX | D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER));
    EXPECT_FALSE(d3dx::IsValidFilter(0));
    // The filter kinds run from NONE, 1, to BOX, 5, so 6 lies just past the last.
    EXPECT_FALSE(d3dx::IsValidFilter(6));
}

TEST(ImageFilter, BoxHalvesToTheMeanOfEachFour)
{
    // Alpha averages 765 / 4 = 191.25, giving 0xBF, and each colour 383 / 4 = 95.75, giving 0x60,
    // so results round to nearest. The transparent pixel's black weighs as much as the others;
    // colours are not weighted by alpha.
    const d3dx::ARGB_IMAGE source = Image(2, 2, {0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF808080});
    for (DWORD filter : {DWORD{D3DX_FILTER_BOX}, DWORD{D3DX_FILTER_TRIANGLE}, DWORD{D3DX_DEFAULT}}) {
        const d3dx::ARGB_IMAGE half = d3dx::Resample(source, 1, 1, filter);
        ASSERT_EQ(half.pixels.size(), 1u);
        EXPECT_EQ(half.pixels[0], 0xBF606060u) << filter;
    }
}

TEST(ImageFilter, AreaScalingAveragesCoveredPixels)
{
    // 3 pixels to 2: each new pixel covers one and a half old ones.
    const d3dx::ARGB_IMAGE source = Image(3, 1, {0xFF000000, 0xFF000000 | 90, 0xFF000000 | 180});
    const d3dx::ARGB_IMAGE scaled = d3dx::Resample(source, 2, 1, D3DX_FILTER_BOX);
    // The middle pixel is split between both results: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) /
    // 1.5 = 150.
    EXPECT_EQ(scaled.pixels[0], 0xFF000000u | 30);
    EXPECT_EQ(scaled.pixels[1], 0xFF000000u | 150);
    // Upwards every new pixel lies inside one old one, or straddles two.
    const d3dx::ARGB_IMAGE up = d3dx::Resample(Image(2, 1, {0xFF000000, 0xFF0000FF}), 4, 1, D3DX_DEFAULT);
    EXPECT_EQ(up.pixels, (std::vector<std::uint32_t>{0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF}));
}

TEST(ImageFilter, PointLinearAndNone)
{
    const d3dx::ARGB_IMAGE source = Image(2, 1, {0xFF000000, 0xFF0000FF});
    EXPECT_EQ(d3dx::Resample(source, 4, 1, D3DX_FILTER_POINT).pixels,
              (std::vector<std::uint32_t>{0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF}));
    // Bilinear samples at the new pixel centres: 1/4 and 3/4 of the way across the middle.
    EXPECT_EQ(d3dx::Resample(source, 4, 1, D3DX_FILTER_LINEAR).pixels,
              (std::vector<std::uint32_t>{0xFF000000, 0xFF000040, 0xFF0000BF, 0xFF0000FF}));
    // NONE copies what fits; the rest is transparent black.
    EXPECT_EQ(d3dx::Resample(source, 3, 2, D3DX_FILTER_NONE).pixels,
              (std::vector<std::uint32_t>{0xFF000000, 0xFF0000FF, 0, 0, 0, 0}));
    EXPECT_EQ(d3dx::Resample(source, 1, 1, D3DX_FILTER_NONE).pixels, (std::vector<std::uint32_t>{0xFF000000}));
}

TEST(ImageFilter, CropTakesTheRectangle)
{
    const d3dx::ARGB_IMAGE source = Image(3, 2, {1, 2, 3, 4, 5, 6});
    // Right and bottom are exclusive, so columns 1 and 2 of both rows remain.
    const d3dx::ARGB_IMAGE part = d3dx::Crop(source, RECT{1, 0, 3, 2});
    EXPECT_EQ(part.width, 2u);
    EXPECT_EQ(part.pixels, (std::vector<std::uint32_t>{2, 3, 5, 6}));
}

TEST(ImageFilter, ColourKeyMatchesOpaqueColourOnly)
{
    d3dx::ARGB_IMAGE image = Image(4, 1, {0xFFFF00FF, 0x80FF00FF, 0xFFFF00FE, 0xFF000000});
    // The key's own alpha of 0 is ignored; it is the pixel that must have alpha 255 to match.
    d3dx::ApplyColorKey(image, 0x00FF00FF);
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0, 0x80FF00FF, 0xFFFF00FE, 0xFF000000}));
    // A key of 0 keys nothing, not black.
    d3dx::ApplyColorKey(image, 0);
    EXPECT_EQ(image.pixels[3], 0xFF000000u);
    // Keying black needs a nonzero key, which the alpha bits provide.
    d3dx::ApplyColorKey(image, 0xFF000000);
    EXPECT_EQ(image.pixels[3], 0u);
}
