/*
 * Turns a request for a texture into concrete sizes, level count and format, then produces the
 * texels of each level. PlanTexture resolves the defaults against the file's header, and its
 * layout drives MakeLevels, which hands one level at a time to a callback; BuildLevels collects
 * the same levels in a vector. Each level depends on the one before it, so they are made strictly
 * from the largest down.
 */
#include "TexturePlan.hpp"

#include <algorithm>
#include <optional>

#include "ImageFilter.hpp"
#include "PixelFormat.hpp"

namespace d3dx {

namespace {

// The device takes textures of any size, so the defaults keep the file's.
UINT PlanSide(UINT requested, UINT fileSide)
{
    if (requested == 0 || requested == D3DX_DEFAULT || requested == D3DX_DEFAULT_NONPOW2 ||
        requested == D3DX_FROM_FILE)
        return fileSide;
    return requested;
}

// The low byte holds the filter and the higher bits its flags. When the filter is NONE the flags
// go too: NONE with DITHER becomes plain POINT.
DWORD GenerationFilter(DWORD mipFilter)
{
    // Filling levels by copying what fits would show the top-left corner.
    return mipFilter != D3DX_DEFAULT && (mipFilter & 0xFF) == D3DX_FILTER_NONE ? D3DX_FILTER_POINT : mipFilter;
}

} // namespace

D3DFORMAT FileTextureFormat(D3DFORMAT fileFormat, bool keyed)
{
    switch (fileFormat) {
    case D3DFMT_R8G8B8:
    case D3DFMT_X8R8G8B8:
        return keyed ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    case D3DFMT_X8B8G8R8:
        return keyed ? D3DFMT_A8B8G8R8 : D3DFMT_X8B8G8R8;
    // Neither format has an alpha bit to spare for a keyed texel, so both move to A1R5G5B5; for
    // R5G6B5 that costs green one of its six bits.
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
        return keyed ? D3DFMT_A1R5G5B5 : fileFormat;
    case D3DFMT_X4R4G4B4:
        return keyed ? D3DFMT_A4R4G4B4 : fileFormat;
    case D3DFMT_R3G3B2:
        return keyed ? D3DFMT_A8R3G3B2 : fileFormat;
    case D3DFMT_L8:
        return keyed ? D3DFMT_A8L8 : fileFormat;
    default:
        return fileFormat;
    }
}

D3DFORMAT FallbackFormat(D3DFORMAT format)
{
    // A format that is its own fallback yields D3DFMT_UNKNOWN, so a caller that keeps asking
    // cannot loop on the same format.
    const D3DFORMAT fallback = HasAlpha(format) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return fallback == format ? D3DFMT_UNKNOWN : fallback;
}

TEXTURE_LAYOUT PlanTexture(const D3DXIMAGE_INFO& info, const TEXTURE_REQUEST& request)
{
    TEXTURE_LAYOUT layout;
    layout.width = PlanSide(request.width, info.Width);
    layout.height = PlanSide(request.height, info.Height);
    const UINT full = FullMipCount(layout.width, layout.height);
    if (request.mipLevels == 0 || request.mipLevels == D3DX_DEFAULT)
        layout.levels = full;
    else if (request.mipLevels == D3DX_FROM_FILE)
        layout.levels = std::min(info.MipLevels, full);
    else
        layout.levels = std::min(request.mipLevels, full);
    // A format asked for by name is kept even with a colour key; only one taken from the file is
    // switched to its alpha counterpart.
    const bool fromFile = request.format == D3DFMT_UNKNOWN || request.format == D3DFMT_FROM_FILE;
    layout.format = fromFile ? FileTextureFormat(info.Format, request.colorKey != 0) : request.format;
    return layout;
}

HRESULT MakeLevels(const IMAGE_FILE& file, UINT face, const TEXTURE_LAYOUT& layout, const TEXTURE_REQUEST& request,
                   const LevelSink& take)
{
    // The level above as pixels, made only when a level is filtered from it;
    // otherwise its texels in the layout's format: the file's level it was
    // taken from, or the one halved from the level above it.
    std::optional<ARGB_IMAGE> above;
    // Read only while above is empty. It points into the file or into halved, so both must stay
    // alive and unmoved until the next level is made.
    const SURFACE_BITS* aboveBits = nullptr;
    std::optional<SURFACE_BITS> halved;
    for (UINT level = 0; level < layout.levels; ++level) {
        // The shorter side reaches zero first and is held at 1: 256x64 at level 7 gives 2x1, since
        // 64 >> 7 is 0.
        const UINT width = std::max(layout.width >> level, 1u), height = std::max(layout.height >> level, 1u);
        const SURFACE_BITS* fileLevel = nullptr;
        if (level < file.info.MipLevels) {
            const SURFACE_BITS& candidate = file.Level(face, level);
            if (candidate.width == width && candidate.height == height)
                fileLevel = &candidate;
        }
        if (fileLevel && fileLevel->format == layout.format && request.colorKey == 0) {
            const HRESULT hr = take(level, *fileLevel);
            if (FAILED(hr))
                return hr;
            // Pixels left from an earlier level would win over aboveBits below and give the next
            // level the wrong source.
            above.reset();
            aboveBits = fileLevel;
            continue;
        }
        ARGB_IMAGE pixels;
        if (fileLevel) {
            pixels = ToArgb(*fileLevel);
            ApplyColorKey(pixels, request.colorKey);
        } else if (level == 0) {
            // Keying comes before scaling, because a blending filter would mix key-coloured texels
            // with their neighbours and they would no longer match the key.
            pixels = ToArgb(file.Level(face, 0));
            ApplyColorKey(pixels, request.colorKey);
            pixels = Resample(pixels, width, height, request.filter);
        } else if (above) {
            // These pixels were keyed when they were first made, so the key is not applied again.
            pixels = Resample(*above, width, height, GenerationFilter(request.mipFilter));
        } else {
            // Filled apart from halved, which aboveBits may still be reading from, and moved there
            // only once the level is done.
            SURFACE_BITS half;
            if (HalveLevel(*aboveBits, width, height, GenerationFilter(request.mipFilter), half)) {
                const HRESULT hr = take(level, half);
                if (FAILED(hr))
                    return hr;
                halved = std::move(half);
                aboveBits = &*halved;
                continue;
            }
            pixels = Resample(ToArgb(*aboveBits), width, height, GenerationFilter(request.mipFilter));
        }
        const HRESULT hr = take(level, FromArgb(pixels, layout.format));
        if (FAILED(hr))
            return hr;
        // Keeps the pixels from before the conversion to the layout's format, so rounding does not
        // build up from level to level.
        above = std::move(pixels);
    }
    return D3D_OK;
}

std::vector<SURFACE_BITS> BuildLevels(const IMAGE_FILE& file, UINT face, const TEXTURE_LAYOUT& layout,
                                      const TEXTURE_REQUEST& request)
{
    std::vector<SURFACE_BITS> levels;
    levels.reserve(layout.levels);
    // The texels are valid only during the call, so they are copied. This callback cannot fail,
    // and MakeLevels reports no other failure, so its result carries nothing.
    MakeLevels(file, face, layout, request, [&levels](UINT, const SURFACE_BITS& bits) {
        levels.push_back(bits);
        return D3D_OK;
    });
    return levels;
}

} // namespace d3dx
