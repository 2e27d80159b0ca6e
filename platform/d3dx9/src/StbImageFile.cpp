// PNG, JPEG, BMP and TGA files through stb_image, built here with only those
// four decoders and private symbols.
#include <algorithm>
#include <climits>
#include <cstring>

#include "ImageFile.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace d3dx {

static_assert(STBI_MAX_DIMENSIONS == MAX_IMAGE_SIDE);

namespace {

// stb_image takes a file for JPEG when an SOI marker follows fill bytes.
bool IsJpeg(const BYTE* data, std::size_t size)
{
    std::size_t pos = 0;
    while (pos < size && data[pos] == 0xFF)
        ++pos;
    return pos > 0 && pos < size && data[pos] == 0xD8;
}

std::size_t Read16(const BYTE* p)
{
    return static_cast<std::size_t>(p[0]) << 8 | p[1];
}

// stb_image 2.27 builds a Huffman table from a DHT segment without checking
// that its codes number at most 256, and writes past the table when they do.
// Walks the markers as stb_image does (skipping bytes between segments and the
// entropy-coded data after each scan) and refuses such tables.
bool JpegTablesAreSound(const BYTE* data, std::size_t size)
{
    std::size_t pos = 0;
    while (pos + 1 < size) {
        if (data[pos] != 0xFF || data[pos + 1] == 0xFF) {
            ++pos;
            continue;
        }
        const BYTE marker = data[pos + 1];
        pos += 2;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9 || pos + 2 > size)
            return true;
        const std::size_t length = Read16(data + pos);
        if (marker == 0xC4) {
            std::size_t table = pos + 2;
            const std::size_t end = std::min(pos + length, size);
            while (table + 17 <= end) {
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i)
                    codes += data[table + i];
                if (codes > 256)
                    return false;
                table += 17 + codes;
            }
        }
        pos += length;
        if (marker == 0xDA) {
            while (pos + 1 < size && !(data[pos] == 0xFF && data[pos + 1] != 0x00 &&
                                       !(data[pos + 1] >= 0xD0 && data[pos + 1] <= 0xD7)))
                ++pos;
        }
    }
    return true;
}

D3DXIMAGE_FILEFORMAT FileFormat(const BYTE* data, std::size_t size)
{
    static const BYTE png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(data, png, 8) == 0)
        return D3DXIFF_PNG;
    if (IsJpeg(data, size))
        return D3DXIFF_JPG;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return D3DXIFF_BMP;
    // TGA has no signature: what stb_image's TGA test accepts.
    return D3DXIFF_TGA;
}

// The format D3DX gives the file's channels: grey, grey and alpha, colour,
// colour and alpha.
D3DFORMAT FormatOfChannels(int channels)
{
    switch (channels) {
    case 1:
        return D3DFMT_L8;
    case 2:
        return D3DFMT_A8L8;
    case 3:
        return D3DFMT_R8G8B8;
    default:
        return D3DFMT_A8R8G8B8;
    }
}

} // namespace

HRESULT ReadStbImageFile(const BYTE* data, std::size_t size, bool headerOnly, IMAGE_FILE& image)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        return D3DXERR_INVALIDDATA;
    if (IsJpeg(data, size) && !JpegTablesAreSound(data, size))
        return D3DXERR_INVALIDDATA;
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > static_cast<int>(MAX_IMAGE_SIDE) || height > static_cast<int>(MAX_IMAGE_SIDE))
        return D3DXERR_INVALIDDATA;

    image.info.Width = static_cast<UINT>(width);
    image.info.Height = static_cast<UINT>(height);
    image.info.Depth = 1;
    image.info.MipLevels = 1;
    image.info.Format = FormatOfChannels(channels);
    image.info.ResourceType = D3DRTYPE_TEXTURE;
    image.info.ImageFileFormat = FileFormat(data, size);
    if (headerOnly)
        return D3D_OK;

    int decodedWidth = 0, decodedHeight = 0, decodedChannels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &decodedChannels, 4);
    if (!rgba)
        return D3DXERR_INVALIDDATA;
    if (decodedWidth != width || decodedHeight != height) {
        stbi_image_free(rgba);
        return D3DXERR_INVALIDDATA;
    }
    SURFACE_BITS level;
    level.width = image.info.Width;
    level.height = image.info.Height;
    level.format = D3DFMT_A8R8G8B8;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    level.bits.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + 4 * i;
        BYTE* out = level.bits.data() + 4 * i;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = p[3];
    }
    stbi_image_free(rgba);
    image.surfaces.push_back(std::move(level));
    return D3D_OK;
}

} // namespace d3dx
