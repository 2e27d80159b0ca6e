// What a texture made from an image file looks like for the arguments D3DX
// takes (sizes, levels, format, filters, colour key), and its levels' texels.
#pragma once

#include <functional>
#include <vector>

#include <d3dx9.h>

#include "ImageFile.hpp"

namespace d3dx {

struct TEXTURE_REQUEST {
    UINT width = D3DX_DEFAULT;
    UINT height = D3DX_DEFAULT;
    UINT mipLevels = D3DX_DEFAULT;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    DWORD filter = D3DX_DEFAULT;
    DWORD mipFilter = D3DX_DEFAULT;
    D3DCOLOR colorKey = 0;
};

struct TEXTURE_LAYOUT {
    UINT width = 0;
    UINT height = 0;
    UINT levels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

// The texture format for a file's format: 24-bit colour becomes X8R8G8B8, and
// a colour key asks for the format's alpha counterpart.
D3DFORMAT FileTextureFormat(D3DFORMAT fileFormat, bool keyed);
// What to try when the device refuses a format: A8R8G8B8, or X8R8G8B8 for a
// format without alpha; D3DFMT_UNKNOWN when there is nothing left to try.
D3DFORMAT FallbackFormat(D3DFORMAT format);

TEXTURE_LAYOUT PlanTexture(const D3DXIMAGE_INFO& info, const TEXTURE_REQUEST& request);

// Takes one level (its index and texels, valid during the call); a failure
// stops the levels.
using LevelSink = std::function<HRESULT(UINT level, const SURFACE_BITS& bits)>;

// Gives take the layout's levels for one face of the file, largest first, one
// at a time: levels the file holds at the right size are taken from it (passed
// as they are when neither the format nor a colour key asks for a change);
// level 0 is otherwise scaled from the file's first level with the filter, and
// each further level filtered down from the one above with the mip filter.
// D3D_OK, or take's failure.
HRESULT MakeLevels(const IMAGE_FILE& file, UINT face, const TEXTURE_LAYOUT& layout, const TEXTURE_REQUEST& request,
                   const LevelSink& take);
// The same levels, all at once.
std::vector<SURFACE_BITS> BuildLevels(const IMAGE_FILE& file, UINT face, const TEXTURE_LAYOUT& layout,
                                      const TEXTURE_REQUEST& request);

} // namespace d3dx
