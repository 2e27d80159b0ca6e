// An image file read into memory: its description as D3DX reports it and the
// texels of every face and level.
#pragma once

#include <cstddef>
#include <vector>

#include <d3dx9.h>

#include "ImageTypes.hpp"

namespace d3dx {

// Larger sides than Direct3D 9 textures can have are refused before anything
// is allocated for them.
constexpr UINT MAX_IMAGE_SIDE = 16384;

struct IMAGE_FILE {
    D3DXIMAGE_INFO info{};
    // Face after face (one face, or the six of a cube map in D3DCUBEMAP_FACES
    // order), each with info.MipLevels levels. Stored in info.Format, except
    // images decoded by stb_image, which are kept as A8R8G8B8, or X8R8G8B8
    // when the file has no alpha.
    std::vector<SURFACE_BITS> surfaces;

    UINT FaceCount() const { return info.ResourceType == D3DRTYPE_CUBETEXTURE ? 6 : 1; }
    const SURFACE_BITS& Level(UINT face, UINT level) const { return surfaces[face * info.MipLevels + level]; }
};

// PNG, JPEG, BMP, TGA or DDS by content. D3D_OK, or D3DXERR_INVALIDDATA for a
// damaged, truncated or unknown file. With headerOnly only the info is filled
// (the DDS sizes are still checked against the data).
HRESULT ReadImageFile(const void* data, std::size_t size, bool headerOnly, IMAGE_FILE& image);

HRESULT ReadDdsFile(const BYTE* data, std::size_t size, bool headerOnly, IMAGE_FILE& image);
HRESULT ReadStbImageFile(const BYTE* data, std::size_t size, bool headerOnly, IMAGE_FILE& image);

} // namespace d3dx
