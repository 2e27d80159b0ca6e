/*
 * Builds a whole PNG or DDS file in memory and writes it to disk in one go. Each writer quantizes
 * its picture with the caller's seed, so the same input gives the same texels. The checks on sides
 * and faces and the PNG encoding come before WriteBytes opens the target, so a picture they reject
 * leaves an existing file as it was.
 */
#include "tools/assetlib/ImageFiles.hpp"

#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "Common/Error.hpp"

namespace assetlib {

namespace {

const wchar_t* const SOURCE = L"ImageFiles";

void WriteBytes(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test has to come after it to catch a disk that fills up
    // at the last moment.
    out.close();
    if (!out)
        throw common::Error(L"Cannot write file: " + path.wstring(), SOURCE, __LINE__);
}

// Stores the value low byte first, as DDS expects: 124 becomes 7C 00 00 00. The four bytes must
// already exist in the vector.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IsPowerOfTwo(int v)
{
    // Clearing the lowest set bit leaves zero only for a single bit: 8 & 7 is 0, but 6 & 5 is 4.
    // Zero is refused, so an empty picture is too.
    return v > 0 && (v & (v - 1)) == 0;
}

// The 128-byte header of a DDS file of A8R8G8B8 texels.
std::vector<std::uint8_t> DdsHeader(int width, int height, int levels, bool cube)
{
    constexpr std::uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                            DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000;
    constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;
    // The cube map flag together with the six bits that say each face is present.
    constexpr std::uint32_t DDSCAPS2_CUBEMAP_ALL = 0x200 | 0xFC00;
    std::vector<std::uint8_t> h(128, 0);
    h[0] = 'D', h[1] = 'D', h[2] = 'S', h[3] = ' ';
    PutU32(h, 4, 124);
    PutU32(h, 8, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | (levels > 1 ? DDSD_MIPMAPCOUNT : 0));
    PutU32(h, 12, static_cast<std::uint32_t>(height));
    PutU32(h, 16, static_cast<std::uint32_t>(width));
    PutU32(h, 20, static_cast<std::uint32_t>(width) * 4);
    PutU32(h, 28, static_cast<std::uint32_t>(levels));
    PutU32(h, 76, 32);
    PutU32(h, 80, 0x41); // RGB with alpha
    PutU32(h, 88, 32);
    PutU32(h, 92, 0x00FF0000);
    PutU32(h, 96, 0x0000FF00);
    PutU32(h, 100, 0x000000FF);
    PutU32(h, 104, 0xFF000000);
    // COMPLEX marks a file with more than one surface, whether mip levels or cube faces.
    PutU32(h, 108, DDSCAPS_TEXTURE | (levels > 1 || cube ? DDSCAPS_COMPLEX : 0) | (levels > 1 ? DDSCAPS_MIPMAP : 0));
    PutU32(h, 112, cube ? DDSCAPS2_CUBEMAP_ALL : 0);
    return h;
}

// B, G, R, A bytes as A8R8G8B8 lies in memory.
void AppendBgra(std::vector<std::uint8_t>& out, const Image& image, std::uint32_t seed)
{
    // The header's masks put blue in the lowest byte of a little-endian word, so red and blue
    // trade places here. Masks and byte order must change together.
    const std::vector<std::uint8_t> rgba = image.Quantize(seed);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out.push_back(rgba[i + 2]);
        out.push_back(rgba[i + 1]);
        out.push_back(rgba[i]);
        out.push_back(rgba[i + 3]);
    }
}

} // namespace

void WritePng(const Image& image, std::uint32_t seed, const std::filesystem::path& path, bool dither)
{
    const std::vector<std::uint8_t> rgba = image.Quantize(seed, dither);
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), image.Width() * 4, image.Width(), image.Height(), 4, &length);
    if (png == nullptr)
        throw common::Error(L"Cannot encode PNG: " + path.wstring(), SOURCE, __LINE__);
    // The encoder's buffer is copied and released before WriteBytes, which may throw and would
    // otherwise leak it.
    std::vector<std::uint8_t> bytes(png, png + length);
    STBIW_FREE(png);
    WriteBytes(bytes, path);
}

void WriteDds(const Image& image, std::uint32_t seed, const std::filesystem::path& path)
{
    if (!IsPowerOfTwo(image.Width()) || !IsPowerOfTwo(image.Height()))
        throw common::Error(L"DDS sides must be powers of two: " + path.wstring(), SOURCE, __LINE__);
    int levels = 1;
    // Counts halvings of the longer side: 256 × 64 needs 8, so 9 levels. The shorter side reaches
    // 1 first and stays there.
    for (int side = std::max(image.Width(), image.Height()); side > 1; side /= 2)
        ++levels;
    std::vector<std::uint8_t> bytes = DdsHeader(image.Width(), image.Height(), levels, false);
    Image level = image;
    for (int i = 0; i < levels; ++i) {
        // Levels are halved from the doubles, not from the bytes, so rounding and dither do not
        // build up down the chain. A new seed for each level keeps their dither patterns apart.
        AppendBgra(bytes, level, seed + static_cast<std::uint32_t>(i));
        level = level.Resized(std::max(level.Width() / 2, 1), std::max(level.Height() / 2, 1));
    }
    WriteBytes(bytes, path);
}

void WriteCubeDds(const std::array<Image, 6>& faces, std::uint32_t seed, const std::filesystem::path& path)
{
    const int edge = faces[0].Width();
    for (const Image& face : faces)
        if (face.Width() != edge || face.Height() != edge)
            throw common::Error(L"Cube faces must be square and of one size: " + path.wstring(), SOURCE, __LINE__);
    std::vector<std::uint8_t> bytes = DdsHeader(edge, edge, 1, true);
    // Faces follow the header in array order, with nothing in the file to label them, so the
    // caller's order decides which way each one looks.
    for (std::size_t i = 0; i < faces.size(); ++i)
        AppendBgra(bytes, faces[i], seed + static_cast<std::uint32_t>(i));
    WriteBytes(bytes, path);
}

} // namespace assetlib
