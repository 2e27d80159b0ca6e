/*
 * Layers colours into a grid of straight-alpha doubles and turns the result into bytes. Paste
 * sends each texel through Blend, so both clip at the borders, and AddLight clips the same way.
 * Channels may pass 1 while light is being added; Quantize is where they are cut back to range.
 */
#include "tools/assetlib/Image.hpp"

namespace assetlib {

Image::Image(int width, int height, const RGBA& fill)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<std::size_t>(width) * height, fill)
{
}

void Image::Blend(int x, int y, const RGBA& color, double coverage)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    RGBA& d = At(x, y);
    const double a = Clamp(color.A * coverage, 0.0, 1.0);
    if (a <= 0.0)
        return;
    // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha, which is
    // above zero because a is. Half-covered white over opaque black gives 0.5 grey; over a clear
    // texel keep is 0 and the new colour stands alone.
    const double outA = a + d.A * (1.0 - a);
    const double keep = d.A * (1.0 - a);
    d.R = (color.R * a + d.R * keep) / outA;
    d.G = (color.G * a + d.G * keep) / outA;
    d.B = (color.B * a + d.B * keep) / outA;
    d.A = outA;
}

void Image::AddLight(int x, int y, const RGBA& color, double coverage)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    RGBA& d = At(x, y);
    const double k = color.A * coverage;
    d.R += color.R * k;
    d.G += color.G * k;
    d.B += color.B * k;
}

void Image::Paste(const Image& other, int left, int top)
{
    for (int y = 0; y < other.Height(); ++y)
        for (int x = 0; x < other.Width(); ++x)
            Blend(left + x, top + y, other.At(x, y));
}

Image Image::Resized(int width, int height) const
{
    Image out(width, height);
    const int fx = width < m_Width ? m_Width / width : 1, fy = height < m_Height ? m_Height / height : 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The product is taken in 64 bits so it cannot overflow an int. Halving 8 texels to 4,
            // x = 3 averages texels 6 and 7; doubling 2 to 4, it reads texel 1 alone.
            const int sx = static_cast<int>(static_cast<long long>(x) * m_Width / width);
            const int sy = static_cast<int>(static_cast<long long>(y) * m_Height / height);
            // Alpha-weighted so that transparent texels do not darken edges.
            RGBA sum{0, 0, 0, 0};
            for (int j = 0; j < fy; ++j) {
                for (int i = 0; i < fx; ++i) {
                    const RGBA& c = At(sx + i, sy + j);
                    sum.R += c.R * c.A, sum.G += c.G * c.A, sum.B += c.B * c.A, sum.A += c.A;
                }
            }
            const double n = static_cast<double>(fx) * fy;
            out.At(x, y) = sum.A > 0.0 ? RGBA{sum.R / sum.A, sum.G / sum.A, sum.B / sum.A, sum.A / n} : RGBA{0, 0, 0, 0};
        }
    }
    return out;
}

std::vector<std::uint8_t> Image::Quantize(std::uint32_t seed, bool dither) const
{
    std::vector<std::uint8_t> bytes(m_Pixels.size() * 4);
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const RGBA& c = At(x, y);
            const double channels[4] = {c.R, c.G, c.B, c.A};
            for (int k = 0; k < 4; ++k) {
                // Two hashes in [0, 1) less 1 make triangular noise from -1 to 1, halved below. A
                // channel of 0.5 is 127.5 steps and lands on 127 or 128, while exactly 0 or 1
                // keeps its byte.
                const double noise = !dither ? 0.0 :
                    HashUnit(seed, static_cast<std::uint32_t>(y * m_Width + x), static_cast<std::uint32_t>(2 * k)) +
                    HashUnit(seed, static_cast<std::uint32_t>(y * m_Width + x), static_cast<std::uint32_t>(2 * k + 1)) - 1.0;
                const double v = Clamp(channels[k], 0.0, 1.0) * 255.0 + noise * 0.5 + 0.5;
                bytes[Index(x, y) * 4 + k] = static_cast<std::uint8_t>(Clamp(Floor(v), 0.0, 255.0));
            }
        }
    }
    return bytes;
}

} // namespace assetlib
