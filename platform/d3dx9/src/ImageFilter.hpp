// Scaling, mip levels and the colour key, on 0xAARRGGBB pixels.
#pragma once

#include <d3d9.h>

#include "ImageTypes.hpp"

namespace d3dx {

UINT NextPowerOfTwo(UINT value);
// Levels down to 1 x 1.
UINT FullMipCount(UINT width, UINT height);

// D3DX_DEFAULT or a D3DX_FILTER_ value from NONE to BOX (mirror, dither and
// sRGB bits are accepted and ignored).
bool IsValidFilter(DWORD filter);

// NONE copies what fits and leaves the rest transparent black; POINT takes the
// nearest pixel; LINEAR is bilinear; TRIANGLE, BOX and D3DX_DEFAULT average the
// area each new pixel covers.
ARGB_IMAGE Resample(const ARGB_IMAGE& source, UINT width, UINT height, DWORD filter);
// The same for an A8R8G8B8 or X8R8G8B8 level halved exactly with an averaging
// filter, texel for texel as Resample would make it, in the level's format;
// false, with half untouched, for any other level, size or filter.
bool HalveLevel(const SURFACE_BITS& level, UINT width, UINT height, DWORD filter, SURFACE_BITS& half);

// The rectangle's pixels; the caller has checked it lies inside the image.
ARGB_IMAGE Crop(const ARGB_IMAGE& source, const RECT& rect);

// Pixels equal to colorKey | 0xFF000000 become transparent black; 0 keys nothing.
void ApplyColorKey(ARGB_IMAGE& image, D3DCOLOR colorKey);

} // namespace d3dx
