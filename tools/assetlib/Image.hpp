// A picture being made: RGBA in doubles, so that layers add up without loss
// until Quantize turns it into 8-bit texels with a dither that hides banding.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetlib/Rgba.hpp"

namespace assetlib {

class Image {
public:
    Image() = default;
    Image(int width, int height, const RGBA& fill = {0, 0, 0, 0});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const RGBA& At(int x, int y) const { return m_Pixels[Index(x, y)]; }
    RGBA& At(int x, int y) { return m_Pixels[Index(x, y)]; }
    // "Over" compositing of a colour with its alpha times the coverage.
    void Blend(int x, int y, const RGBA& color, double coverage = 1.0);
    // Adds the colour times its alpha and the coverage, for light.
    void AddLight(int x, int y, const RGBA& color, double coverage = 1.0);
    // Copies the other picture in with its top left at (left, top), blended.
    void Paste(const Image& other, int left, int top);
    // A box-filtered copy of the given size (each side a divisor of this one's
    // or larger than it: the nearest source texels then).
    Image Resized(int width, int height) const;

    // 8-bit RGBA rows from the top, each channel clamped, with a seeded
    // triangular dither of one step unless dither is false (pictures for
    // people, such as contact sheets, compress far better without it).
    std::vector<std::uint8_t> Quantize(std::uint32_t seed, bool dither = true) const;

private:
    int m_Width = 0, m_Height = 0;
    std::vector<RGBA> m_Pixels;

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_Width + x; }
};

} // namespace assetlib
