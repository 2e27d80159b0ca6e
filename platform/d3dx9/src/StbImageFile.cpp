// PNG, JPEG, BMP and TGA files through stb_image, built here with only those
// four decoders and private symbols.
#include <climits>
#include <cstdint>
#include <cstring>

#include "ImageFile.hpp"
#include "StbImageChecks.hpp"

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
    // Before stb_image reads any table.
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

    if (!PixelsAreBackedByData(image.info.ImageFileFormat, data, size, image.info.Width, image.info.Height))
        return D3DXERR_INVALIDDATA;

    int decodedWidth = 0, decodedHeight = 0, decodedChannels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &decodedChannels, 4);
    if (!decoded)
        return D3DXERR_INVALIDDATA;
    SURFACE_BITS level;
    level.bits = TexelBytes::Adopt(decoded, static_cast<std::size_t>(decodedWidth) * decodedHeight * 4,
                                   stbi_image_free);
    if (decodedWidth != width || decodedHeight != height)
        return D3DXERR_INVALIDDATA;
    // Red and blue change places: R, G, B, A bytes become the B, G, R, A of
    // 0xAARRGGBB words.
    for (BYTE* texel = level.bits.begin(); texel != level.bits.end(); texel += 4) {
        std::uint32_t value;
        std::memcpy(&value, texel, 4);
        value = (value & 0xFF00FF00) | (value >> 16 & 0xFF) | (value & 0xFF) << 16;
        std::memcpy(texel, &value, 4);
    }
    level.width = image.info.Width;
    level.height = image.info.Height;
    // stb_image gives alpha 255 to files without it, as X8R8G8B8 asks.
    level.format = decodedChannels == 1 || decodedChannels == 3 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
    image.surfaces.push_back(std::move(level));
    return D3D_OK;
}

} // namespace d3dx
