/*
 * Refuses empty input, then clears the result and passes the bytes to the DDS reader if they begin
 * with its mark, otherwise to stb_image.
 */
#include "ImageFile.hpp"

#include <cstring>

namespace d3dx {

HRESULT ReadImageFile(const void* data, std::size_t size, bool headerOnly, IMAGE_FILE& image)
{
    if (!data || size == 0)
        return D3DXERR_INVALIDDATA;
    image = IMAGE_FILE{};
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0)
        return ReadDdsFile(bytes, size, headerOnly, image);
    return ReadStbImageFile(bytes, size, headerOnly, image);
}

} // namespace d3dx
