/*
 * Resizes 0xAARRGGBB images by copying, point sampling, bilinear blending or area averaging, and
 * also crops, colour-keys and computes mip sizes. Resample picks the method from the low byte of
 * the filter. Exact halving takes an integer path, Halve, which HalveLevel shares so that it can
 * work directly on a surface's bytes. The two routes must round alike, or mip levels would depend
 * on which one made them.
 */
#include "ImageFilter.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <d3dx9.h>

namespace d3dx {

namespace {

DWORD FilterKind(DWORD filter)
{
    // D3DX_DEFAULT has every bit set, so it is tested before the mask; masked, it would become
    // 0xFF, which IsValidFilter refuses.
    return filter == D3DX_DEFAULT ? D3DX_FILTER_TRIANGLE : filter & 0xFF;
}

std::uint32_t Channel(std::uint32_t pixel, int channel)
{
    return (pixel >> (8 * channel)) & 255;
}

std::uint32_t PackRounded(const float sums[4])
{
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) {
        // Adding a half before truncation rounds to nearest, so 1.75 becomes 2. The clamp keeps a
        // sum such as 255.5 from spilling into the next channel.
        const float v = std::clamp(sums[c] + 0.5f, 0.0f, 255.0f);
        pixel |= static_cast<std::uint32_t>(v) << (8 * c);
    }
    return pixel;
}

ARGB_IMAGE MakeImage(UINT width, UINT height)
{
    ARGB_IMAGE image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return image;
}

ARGB_IMAGE CopyOverlap(const ARGB_IMAGE& src, UINT width, UINT height)
{
    ARGB_IMAGE dst = MakeImage(width, height);
    const UINT w = std::min(width, src.width), h = std::min(height, src.height);
    for (UINT y = 0; y < h; ++y)
        std::copy_n(src.pixels.begin() + static_cast<std::ptrdiff_t>(y) * src.width, w,
                    dst.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    return dst;
}

ARGB_IMAGE Point(const ARGB_IMAGE& src, UINT width, UINT height)
{
    ARGB_IMAGE dst = MakeImage(width, height);
    for (UINT y = 0; y < height; ++y) {
        // Samples at the centre of each new pixel, in integers: reducing 4 rows to 2 gives 1 * 4 /
        // 4 = 1 and 3 * 4 / 4 = 3. Since 2y + 1 is less than 2 * height, the result stays below
        // src.height, and 64 bits keep the product from overflowing.
        const UINT sy = static_cast<UINT>((static_cast<std::uint64_t>(y) * 2 + 1) * src.height / (2ull * height));
        for (UINT x = 0; x < width; ++x) {
            const UINT sx = static_cast<UINT>((static_cast<std::uint64_t>(x) * 2 + 1) * src.width / (2ull * width));
            dst.pixels[static_cast<std::size_t>(y) * width + x] = src.pixels[static_cast<std::size_t>(sy) * src.width + sx];
        }
    }
    return dst;
}

ARGB_IMAGE Bilinear(const ARGB_IMAGE& src, UINT width, UINT height)
{
    ARGB_IMAGE dst = MakeImage(width, height);
    const float scaleX = static_cast<float>(src.width) / width, scaleY = static_cast<float>(src.height) / height;
    for (UINT y = 0; y < height; ++y) {
        // Pixel centres lie at half positions, hence the 0.5 added and taken away. Enlarging 2
        // rows to 4 gives -0.25, 0.25, 0.75 and 1.25, which the clamp turns into 0, 0.25, 0.75 and
        // 1, so edges repeat instead of reading outside. The source must not be empty, or height -
        // 1 would wrap.
        const float fy = std::clamp((y + 0.5f) * scaleY - 0.5f, 0.0f, static_cast<float>(src.height - 1));
        const UINT y0 = static_cast<UINT>(fy), y1 = std::min(y0 + 1, src.height - 1);
        const float ty = fy - y0;
        for (UINT x = 0; x < width; ++x) {
            const float fx = std::clamp((x + 0.5f) * scaleX - 0.5f, 0.0f, static_cast<float>(src.width - 1));
            const UINT x0 = static_cast<UINT>(fx), x1 = std::min(x0 + 1, src.width - 1);
            const float tx = fx - x0;
            const std::uint32_t p00 = src.pixels[static_cast<std::size_t>(y0) * src.width + x0];
            const std::uint32_t p01 = src.pixels[static_cast<std::size_t>(y0) * src.width + x1];
            const std::uint32_t p10 = src.pixels[static_cast<std::size_t>(y1) * src.width + x0];
            const std::uint32_t p11 = src.pixels[static_cast<std::size_t>(y1) * src.width + x1];
            float sums[4];
            for (int c = 0; c < 4; ++c) {
                // The cast to float comes before the subtraction, because unsigned channels would
                // wrap when the right pixel is darker than the left.
                const float top = Channel(p00, c) + (static_cast<float>(Channel(p01, c)) - Channel(p00, c)) * tx;
                const float bottom = Channel(p10, c) + (static_cast<float>(Channel(p11, c)) - Channel(p10, c)) * tx;
                sums[c] = top + (bottom - top) * ty;
            }
            dst.pixels[static_cast<std::size_t>(y) * width + x] = PackRounded(sums);
        }
    }
    return dst;
}

// Halving both sides exactly, the common mip-level case: plain 2 x 2 means of
// two source rows of 0xAARRGGBB words, into a row of them, all as bytes. Two
// neighbouring pixels are taken as one 64-bit word and summed two channels at
// a time: red and blue, then alpha and green, each in a 16-bit lane. alpha is
// or-ed into every result.
void HalveRows(const BYTE* r0, const BYTE* r1, UINT width, std::uint32_t alpha, BYTE* out)
{
    constexpr std::uint64_t LANES = 0x00FF00FF00FF00FF;
    for (std::size_t x = 0; x < width; ++x) {
        std::uint64_t top, bottom;
        std::memcpy(&top, r0 + 8 * x, 8);
        std::memcpy(&bottom, r1 + 8 * x, 8);
        // Four bytes add up to at most 1020, so a 16-bit lane never carries into its neighbour.
        std::uint64_t rb = (top & LANES) + (bottom & LANES);
        std::uint64_t ag = (top >> 8 & LANES) + (bottom >> 8 & LANES);
        // Folds the right pixel's sums onto the left's; only the low 32 bits are used afterwards.
        rb += rb >> 32;
        ag += ag >> 32;
        // Adding 2 to each lane rounds the division by 4: bytes 1, 2, 2, 2 sum to 7 and give 9 / 4
        // = 2, as PackRounded makes of 1.75. The mask drops the bits that the shift moves down
        // from the upper lane.
        const std::uint32_t mean = static_cast<std::uint32_t>((rb + 0x00020002) >> 2 & 0x00FF00FF) |
                                   static_cast<std::uint32_t>((ag + 0x00020002) >> 2 & 0x00FF00FF) << 8 | alpha;
        std::memcpy(out + 4 * x, &mean, 4);
    }
}

// width x height pixels at source into half as many each way at target.
void Halve(const BYTE* source, UINT width, UINT height, std::uint32_t alpha, BYTE* target)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Source rows are taken in pairs, and both sides are expected to be even; an odd last row or
    // column would be left out.
    for (UINT y = 0; y < height / 2; ++y) {
        const BYTE* r0 = source + 2 * y * rowBytes;
        HalveRows(r0, r0 + rowBytes, width / 2, alpha, target + y * (rowBytes / 2));
    }
}

bool IsAreaFilter(DWORD kind)
{
    // Must agree with the default case of Resample's switch, or HalveLevel would average where
    // Resample uses another method.
    return kind != D3DX_FILTER_NONE && kind != D3DX_FILTER_POINT && kind != D3DX_FILTER_LINEAR;
}

// The source pixels that destination pixel i covers along one axis, with the
// length of each overlap as its weight.
struct SPAN {
    // Index of the first source pixel; weights[k] belongs to pixel first + k.
    UINT first = 0;
    std::vector<float> weights;
};

std::vector<SPAN> AreaSpans(UINT srcSize, UINT dstSize)
{
    std::vector<SPAN> spans(dstSize);
    // Going from 3 pixels to 2, scale is 1.5. Pixel 0 covers 0 to 1.5 and gets weights 2/3 and 1/3
    // from source pixels 0 and 1; pixel 1 gets 1/3 and 2/3 from pixels 1 and 2. Dividing by scale
    // makes the weights add up to 1, so brightness is kept.
    const double scale = static_cast<double>(srcSize) / dstSize;
    for (UINT i = 0; i < dstSize; ++i) {
        const double begin = i * scale, end = (i + 1) * scale;
        const UINT first = static_cast<UINT>(begin);
        // The limit guards against a last end that floating-point rounding pushes just past
        // srcSize.
        const UINT last = std::min(static_cast<UINT>(std::ceil(end)), srcSize);
        spans[i].first = first;
        for (UINT j = first; j < last; ++j) {
            const double overlap = std::min<double>(j + 1, end) - std::max<double>(j, begin);
            spans[i].weights.push_back(static_cast<float>(overlap / scale));
        }
    }
    return spans;
}

ARGB_IMAGE Area(const ARGB_IMAGE& src, UINT width, UINT height)
{
    // The area weight of a pixel is the product of its column and row weights, so the two axes can
    // be averaged one after the other. The intermediate image has the new width but the old
    // height, and staying in floats means rounding happens only once.
    const std::vector<SPAN> columns = AreaSpans(src.width, width), rows = AreaSpans(src.height, height);
    // Across first, into floats; then down.
    std::vector<float> across(static_cast<std::size_t>(width) * src.height * 4);
    for (UINT y = 0; y < src.height; ++y) {
        const std::uint32_t* row = src.pixels.data() + static_cast<std::size_t>(y) * src.width;
        float* out = across.data() + static_cast<std::size_t>(y) * width * 4;
        for (UINT x = 0; x < width; ++x, out += 4) {
            const SPAN& span = columns[x];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint32_t p = row[span.first + k];
                for (int c = 0; c < 4; ++c)
                    out[c] += span.weights[k] * Channel(p, c);
            }
        }
    }
    ARGB_IMAGE dst = MakeImage(width, height);
    for (UINT y = 0; y < height; ++y) {
        const SPAN& span = rows[y];
        for (UINT x = 0; x < width; ++x) {
            float sums[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const float* in = across.data() + (static_cast<std::size_t>(span.first + k) * width + x) * 4;
                for (int c = 0; c < 4; ++c)
                    sums[c] += span.weights[k] * in[c];
            }
            dst.pixels[static_cast<std::size_t>(y) * width + x] = PackRounded(sums);
        }
    }
    return dst;
}

} // namespace

UINT NextPowerOfTwo(UINT value)
{
    // The value must not exceed 2^31, the largest power of two a UINT holds; std::bit_ceil is
    // undefined beyond it.
    return value <= 1 ? 1 : std::bit_ceil(value);
}

UINT FullMipCount(UINT width, UINT height)
{
    // The bit width of the longer side counts its halvings: 100 gives 7 levels, 100, 50, 25, 12,
    // 6, 3 and 1. The 1u makes an empty size count as one level.
    return static_cast<UINT>(std::bit_width(std::max({width, height, 1u})));
}

bool IsValidFilter(DWORD filter)
{
    // A low byte of zero is refused even when option bits above it are set.
    const DWORD kind = FilterKind(filter);
    return kind >= D3DX_FILTER_NONE && kind <= D3DX_FILTER_BOX;
}

ARGB_IMAGE Resample(const ARGB_IMAGE& source, UINT width, UINT height, DWORD filter)
{
    // An unchanged size returns the pixels as they are, whatever the filter.
    if (source.width == width && source.height == height)
        return source;
    // The samplers compute side - 1 and read at least one pixel, so an empty source has to stop
    // here.
    if (source.width == 0 || source.height == 0)
        return MakeImage(width, height);
    switch (FilterKind(filter)) {
    case D3DX_FILTER_NONE:
        return CopyOverlap(source, width, height);
    case D3DX_FILTER_POINT:
        return Point(source, width, height);
    case D3DX_FILTER_LINEAR:
        return Bilinear(source, width, height);
    default:
        // Both sides must halve exactly: 2 x 1 to 1 x 1 goes through Area instead. Alpha is passed
        // as 0 so that the averaged alpha is kept.
        if (source.width == 2 * width && source.height == 2 * height) {
            ARGB_IMAGE half = MakeImage(width, height);
            Halve(reinterpret_cast<const BYTE*>(source.pixels.data()), source.width, source.height, 0,
                  reinterpret_cast<BYTE*>(half.pixels.data()));
            return half;
        }
        return Area(source, width, height);
    }
}

bool HalveLevel(const SURFACE_BITS& level, UINT width, UINT height, DWORD filter, SURFACE_BITS& half)
{
    const bool argbBytes = level.format == D3DFMT_A8R8G8B8 || level.format == D3DFMT_X8R8G8B8;
    // All checks come before the first write to half. It must be a different object from level,
    // whose size is still read after half's has been set.
    if (!argbBytes || !IsAreaFilter(FilterKind(filter)) || level.width != 2 * width || level.height != 2 * height)
        return false;
    half.width = width;
    half.height = height;
    half.format = level.format;
    half.bits.resize(static_cast<std::size_t>(width) * height * 4);
    // X8R8G8B8's unused byte averages to anything; it is written as ones.
    Halve(level.bits.data(), level.width, level.height, level.format == D3DFMT_X8R8G8B8 ? 0xFF000000 : 0,
          half.bits.data());
    return true;
}

ARGB_IMAGE Crop(const ARGB_IMAGE& source, const RECT& rect)
{
    // Right and bottom are exclusive: a rectangle from (2, 1) to (5, 3) is 3 pixels wide and 2
    // high.
    const UINT width = static_cast<UINT>(rect.right - rect.left), height = static_cast<UINT>(rect.bottom - rect.top);
    ARGB_IMAGE dst = MakeImage(width, height);
    for (UINT y = 0; y < height; ++y)
        std::copy_n(source.pixels.begin() +
                        static_cast<std::ptrdiff_t>((static_cast<std::size_t>(rect.top) + y) * source.width + rect.left),
                    width, dst.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    return dst;
}

void ApplyColorKey(ARGB_IMAGE& image, D3DCOLOR colorKey)
{
    if (colorKey == 0)
        return;
    // Only fully opaque pixels can match, and the key's own alpha does not matter unless the whole
    // key is 0. To key out black, pass 0xFF000000.
    const std::uint32_t key = colorKey | 0xFF000000;
    std::replace(image.pixels.begin(), image.pixels.end(), key, std::uint32_t{0});
}

} // namespace d3dx
