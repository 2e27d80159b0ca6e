// The D3DX texture and surface loaders: read the file, plan the texture, make
// it through the device and fill its levels through LockRect.
#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "ImageFilter.hpp"
#include "ImageFile.hpp"
#include "PixelFormat.hpp"
#include "TexturePlan.hpp"

namespace d3dx {

namespace {

// Copies row by row because the lock's pitch may be larger than the packed rows of bits. For
// compressed formats a row is a row of blocks: a 64 x 64 DXT1 level is 16 rows of 128 bytes. The
// locked area must have the size and format of bits, as nothing here compares them.
HRESULT CopyToLocked(const SURFACE_BITS& bits, const D3DLOCKED_RECT& locked)
{
    if (!locked.pBits)
        return D3DERR_INVALIDCALL;
    const UINT rowBytes = RowPitch(bits.format, bits.width), rows = RowCount(bits.format, bits.height);
    for (UINT row = 0; row < rows; ++row)
        std::memcpy(static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(row) * locked.Pitch,
                    bits.bits.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    return D3D_OK;
}

// Makes the face's levels one at a time, each copied into the one lock
// (level, locked rectangle) gives, so that only the level being made and the
// one it is filtered from are held.
template <class Lock, class Unlock>
HRESULT FillLevels(const IMAGE_FILE& file, UINT face, const TEXTURE_LAYOUT& layout, const TEXTURE_REQUEST& request,
                   UINT levelCount, Lock lock, Unlock unlock)
{
    TEXTURE_LAYOUT made = layout;
    // The texture may have fewer levels than planned; levels past its own count cannot be locked.
    made.levels = std::min(layout.levels, levelCount);
    return MakeLevels(file, face, made, request, [&](UINT level, const SURFACE_BITS& bits) {
        D3DLOCKED_RECT locked;
        HRESULT hr = lock(level, &locked);
        if (FAILED(hr))
            return hr;
        hr = CopyToLocked(bits, locked);
        // The level is unlocked even when the copy failed, and the copy's error is then the one
        // reported.
        const HRESULT unlocked = unlock(level);
        return FAILED(hr) ? hr : unlocked;
    });
}

// A plain texture takes its levels from face 0 of the file.
HRESULT FillTexture(IDirect3DTexture9* texture, const IMAGE_FILE& file, const TEXTURE_LAYOUT& layout,
                    const TEXTURE_REQUEST& request)
{
    return FillLevels(
        file, 0, layout, request, texture->GetLevelCount(),
        [texture](UINT level, D3DLOCKED_RECT* locked) { return texture->LockRect(level, locked, nullptr, 0); },
        [texture](UINT level) { return texture->UnlockRect(level); });
}

// The file's face index doubles as the D3DCUBEMAP_FACES value, which runs from 0 (positive X) to 5
// (negative Z). The first face that fails ends the loop, leaving the earlier ones filled;
// CreateFromFile then releases the texture.
HRESULT FillCubeTexture(IDirect3DCubeTexture9* texture, const IMAGE_FILE& file, const TEXTURE_LAYOUT& layout,
                        const TEXTURE_REQUEST& request)
{
    for (UINT index = 0; index < 6; ++index) {
        const auto face = static_cast<D3DCUBEMAP_FACES>(index);
        const HRESULT hr = FillLevels(
            file, index, layout, request, texture->GetLevelCount(),
            [texture, face](UINT level, D3DLOCKED_RECT* locked) {
                return texture->LockRect(face, level, locked, nullptr, 0);
            },
            [texture, face](UINT level) { return texture->UnlockRect(face, level); });
        if (FAILED(hr))
            return hr;
    }
    return D3D_OK;
}

// Makes the resource in the planned format or, when the device refuses that
// format or the loaders cannot write it, in the fallback format.
template <class Create>
HRESULT CreateInSomeFormat(TEXTURE_LAYOUT& layout, Create create)
{
    // Stays the result when the planned format is not a known one and has no fallback.
    HRESULT hr = D3DERR_NOTAVAILABLE;
    if (IsKnownFormat(layout.format)) {
        hr = create(layout.format);
        if (SUCCEEDED(hr))
            return hr;
    }
    const D3DFORMAT fallback = FallbackFormat(layout.format);
    // Without a fallback the caller gets the device's own error for the planned format.
    if (fallback == D3DFMT_UNKNOWN)
        return hr;
    hr = create(fallback);
    // The level filling and any later creation read the format from layout, so it has to name the
    // one the device accepted. It is left alone when the fallback fails too.
    if (SUCCEEDED(hr))
        layout.format = fallback;
    return hr;
}

// Default-pool textures cannot be locked: they are filled through a twin in
// system memory and UpdateTexture.
bool NeedsStaging(DWORD usage, D3DPOOL pool)
{
    // A dynamic texture in the default pool can be locked, so it is filled directly.
    return pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC);
}

// Reads the file, plans the texture, makes it with make (layout, format,
// usage, pool, texture) and fills its levels with fill.
template <class Texture, class Make, class Fill>
HRESULT CreateFromFile(IDirect3DDevice9* device, const void* data, UINT size, const TEXTURE_REQUEST& request,
                       DWORD usage, D3DPOOL pool, D3DXIMAGE_INFO* info, Texture** out, Make make, Fill fill)
{
    // Cleared before the arguments are checked, so a caller finds null after a refused call as
    // well.
    if (out)
        *out = nullptr;
    if (!device || !data || size == 0 || !out || !IsValidFilter(request.filter) || !IsValidFilter(request.mipFilter))
        return D3DERR_INVALIDCALL;
    try {
        IMAGE_FILE file;
        HRESULT hr = ReadImageFile(data, size, false, file);
        if (FAILED(hr))
            return hr;
        // Cube textures need a file with cube faces. The plain texture loader makes no such test
        // and reads face 0 of whatever the file holds.
        if (std::is_same_v<Texture, IDirect3DCubeTexture9> && file.info.ResourceType != D3DRTYPE_CUBETEXTURE)
            return D3DXERR_INVALIDDATA;
        TEXTURE_LAYOUT layout = PlanTexture(file.info, request);
        // Both creations share layout by reference. If the texture ended up in the fallback
        // format, layout.format already says so when the staging twin is made, and the twin starts
        // from that same format, which UpdateTexture requires to match.
        auto create = [&](DWORD createUsage, D3DPOOL createPool, Texture** texture) {
            return CreateInSomeFormat(layout, [&](D3DFORMAT format) {
                return make(layout, format, createUsage, createPool, texture);
            });
        };
        Texture* texture = nullptr;
        hr = create(usage, pool, &texture);
        if (FAILED(hr))
            return hr;
        if (NeedsStaging(usage, pool)) {
            Texture* staging = nullptr;
            // The twin drops the caller's usage flags: UpdateTexture wants a system-memory source,
            // and flags such as render target belong to the default pool.
            hr = create(0, D3DPOOL_SYSTEMMEM, &staging);
            if (SUCCEEDED(hr)) {
                hr = fill(staging, file, layout, request);
                if (SUCCEEDED(hr))
                    hr = device->UpdateTexture(staging, texture);
                // Released whether the fill and the update worked or not; the texture itself is
                // dealt with below.
                staging->Release();
            }
        } else {
            hr = fill(texture, file, layout, request);
        }
        // Covers a failed twin, fill or update alike: the texture is given back and *out remains
        // null, so the caller does not receive one with missing levels.
        if (FAILED(hr)) {
            texture->Release();
            return hr;
        }
        *out = texture;
        // Describes the file, not the texture, whose size, format and level count may differ by
        // the request. It is written on success alone.
        if (info)
            *info = file.info;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Right and bottom are exclusive, so they may equal the width and height; empty and reversed
// rectangles are refused. Because left and top are tested for negative values first, right and
// bottom are positive by the time they are cast to unsigned.
bool IsInside(const RECT& r, UINT width, UINT height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           static_cast<UINT>(r.right) <= width && static_cast<UINT>(r.bottom) <= height;
}

// Compressed formats are reached in whole blocks, except at the right and
// bottom edges.
bool IsBlockAligned(const RECT& r, D3DFORMAT format, UINT width, UINT height)
{
    if (!IsCompressedFormat(format))
        return true;
    // On a level 10 texels wide, a rectangle from 4 to 10 passes because 10 is the edge, while one
    // from 4 to 9 would split a block and fails.
    return r.left % 4 == 0 && r.top % 4 == 0 && (r.right % 4 == 0 || static_cast<UINT>(r.right) == width) &&
           (r.bottom % 4 == 0 || static_cast<UINT>(r.bottom) == height);
}

// The last stage of the surface loaders: checks the target rectangle, then keys, scales and
// converts the pixels and copies them in. The source is taken by value because the colour key
// changes it in place; callers move their image in. Allocation failures leave as std::bad_alloc
// for the exported functions to catch.
HRESULT LoadSurfaceFromPixels(IDirect3DSurface9* surface, const RECT* destRect, ARGB_IMAGE source, DWORD filter,
                              D3DCOLOR colorKey)
{
    D3DSURFACE_DESC desc;
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr))
        return hr;
    if (!IsKnownFormat(desc.Format))
        return D3DERR_INVALIDCALL;
    const RECT dest = destRect ? *destRect
                               : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    if (!IsInside(dest, desc.Width, desc.Height) || !IsBlockAligned(dest, desc.Format, desc.Width, desc.Height))
        return D3DERR_INVALIDCALL;
    // Keyed before scaling, since filtering would mix key-coloured pixels with their neighbours
    // and they would no longer match the key.
    ApplyColorKey(source, colorKey);
    const ARGB_IMAGE scaled = Resample(source, static_cast<UINT>(dest.right - dest.left),
                                       static_cast<UINT>(dest.bottom - dest.top), filter);
    // Converted before the lock is taken, so that an allocation that throws cannot leave the
    // surface locked.
    const SURFACE_BITS bits = FromArgb(scaled, desc.Format);
    D3DLOCKED_RECT locked;
    // With a rectangle, pBits points at its top left corner, so the copy starts at row 0 in either
    // case.
    hr = surface->LockRect(&locked, destRect ? &dest : nullptr, 0);
    if (FAILED(hr))
        return hr;
    hr = CopyToLocked(bits, locked);
    const HRESULT unlocked = surface->UnlockRect();
    return FAILED(hr) ? hr : unlocked;
}

// Decodes the file, cuts out the source rectangle if one is given and hands the pixels to
// LoadSurfaceFromPixels, which scales them to the target. The two rectangles may therefore differ
// in size.
HRESULT LoadSurfaceFromFile(IDirect3DSurface9* surface, const RECT* destRect, const void* data, std::size_t size,
                            const RECT* srcRect, DWORD filter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info)
{
    if (!surface || !data || size == 0 || !IsValidFilter(filter))
        return D3DERR_INVALIDCALL;
    IMAGE_FILE file;
    HRESULT hr = ReadImageFile(data, size, false, file);
    if (FAILED(hr))
        return hr;
    // Uses the top level of the first face; further levels or faces in the file are ignored.
    ARGB_IMAGE pixels = ToArgb(file.Level(0, 0));
    if (srcRect) {
        if (!IsInside(*srcRect, pixels.width, pixels.height))
            return D3DERR_INVALIDCALL;
        pixels = Crop(pixels, *srcRect);
    }
    hr = LoadSurfaceFromPixels(surface, destRect, std::move(pixels), filter, colorKey);
    // Gives the size of the whole file image, even when a source rectangle was cut from it.
    if (SUCCEEDED(hr) && info)
        *info = file.info;
    return hr;
}

} // namespace

} // namespace d3dx

using namespace d3dx;

// Leaves *pSrcInfo untouched on failure. The exception is turned into a result code here, as in
// the other exported functions that allocate, because callers of this interface expect an HRESULT.
HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo)
{
    if (!pSrcData || SrcDataSize == 0 || !pSrcInfo)
        return D3DERR_INVALIDCALL;
    try {
        IMAGE_FILE file;
        const HRESULT hr = ReadImageFile(pSrcData, SrcDataSize, true, file);
        if (SUCCEEDED(hr))
            *pSrcInfo = file.info;
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The palette is accepted for the signature's sake and ignored. Null and range checks on the other
// arguments are made in LoadSurfaceFromFile.
HRESULT WINAPI D3DXLoadSurfaceFromFileInMemory(LPDIRECT3DSURFACE9 pDestSurface, CONST PALETTEENTRY*,
                                               CONST RECT* pDestRect, LPCVOID pSrcData, UINT SrcDataSize,
                                               CONST RECT* pSrcRect, DWORD Filter, D3DCOLOR ColorKey,
                                               D3DXIMAGE_INFO* pSrcInfo)
{
    try {
        return LoadSurfaceFromFile(pDestSurface, pDestRect, pSrcData, SrcDataSize, pSrcRect, Filter, ColorKey,
                                   pSrcInfo);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Reads the whole file into memory and passes it to the in-memory loader. A file that is missing,
// empty, too large or cut short gives D3DXERR_INVALIDDATA, the same code as a damaged image.
HRESULT WINAPI D3DXLoadSurfaceFromFileW(LPDIRECT3DSURFACE9 pDestSurface, CONST PALETTEENTRY* pDestPalette,
                                        CONST RECT* pDestRect, LPCWSTR pSrcFile, CONST RECT* pSrcRect,
                                        DWORD Filter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo)
{
    if (!pSrcFile)
        return D3DERR_INVALIDCALL;
    const HANDLE file = CreateFileW(pSrcFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return D3DXERR_INVALIDDATA;
    try {
        LARGE_INTEGER size{};
        std::vector<BYTE> bytes;
        // The upper limit keeps the size within the DWORD and UINT casts below.
        bool read = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= 0x7FFFFFFF;
        if (read) {
            bytes.resize(static_cast<std::size_t>(size.QuadPart));
            DWORD got = 0;
            // A read that succeeds but returns fewer bytes counts as a failure, as the rest of the
            // buffer would be zeros.
            read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                   got == bytes.size();
        }
        // Closed before decoding starts, so the file is not held open while the surface is filled.
        CloseHandle(file);
        if (!read)
            return D3DXERR_INVALIDDATA;
        return D3DXLoadSurfaceFromFileInMemory(pDestSurface, pDestPalette, pDestRect, bytes.data(),
                                               static_cast<UINT>(bytes.size()), pSrcRect, Filter, ColorKey,
                                               pSrcInfo);
    } catch (const std::bad_alloc&) {
        // Reached when resizing the buffer fails, with the handle still open. The in-memory loader
        // catches std::bad_alloc itself, so the handle is not closed twice.
        CloseHandle(file);
        return E_OUTOFMEMORY;
    }
}

// Loads from raw texels in the caller's memory. The size of that memory is not passed, so the
// caller must make sure that SrcPitch and the source rectangle stay within it. Both palettes are
// ignored.
HRESULT WINAPI D3DXLoadSurfaceFromMemory(LPDIRECT3DSURFACE9 pDestSurface, CONST PALETTEENTRY*, CONST RECT* pDestRect,
                                         LPCVOID pSrcMemory, D3DFORMAT SrcFormat, UINT SrcPitch,
                                         CONST PALETTEENTRY*, CONST RECT* pSrcRect, DWORD Filter, D3DCOLOR ColorKey)
{
    if (!pDestSurface || !pSrcMemory || !pSrcRect || !IsKnownFormat(SrcFormat) || !IsValidFilter(Filter))
        return D3DERR_INVALIDCALL;
    const RECT& r = *pSrcRect;
    // A compressed source must start on a block corner, because decoding begins with a whole
    // block. Right and bottom may fall inside one: a rectangle from 4 to 10 decodes 6 texels a
    // row.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
        (IsCompressedFormat(SrcFormat) && (r.left % 4 != 0 || r.top % 4 != 0)))
        return D3DERR_INVALIDCALL;
    try {
        ARGB_IMAGE pixels;
        pixels.width = static_cast<UINT>(r.right - r.left);
        pixels.height = static_cast<UINT>(r.bottom - r.top);
        pixels.pixels.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
        const BYTE* start = static_cast<const BYTE*>(pSrcMemory);
        // The bytes of a row as wide as left are the offset of the first column. For DXT1 at left
        // 8, top 4 that is one pitch down and two blocks, 16 bytes, in; SrcPitch counts a row of
        // blocks here.
        if (IsCompressedFormat(SrcFormat))
            start += static_cast<std::size_t>(r.top / 4) * SrcPitch + RowPitch(SrcFormat, static_cast<UINT>(r.left));
        else
            start += static_cast<std::size_t>(r.top) * SrcPitch + RowPitch(SrcFormat, static_cast<UINT>(r.left));
        DecodeRows(start, SrcPitch, SrcFormat, pixels.width, pixels.height, pixels.pixels.data());
        return LoadSurfaceFromPixels(pDestSurface, pDestRect, std::move(pixels), Filter, ColorKey);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                   UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                                   D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                                   LPDIRECT3DTEXTURE9* ppTexture)
{
    const TEXTURE_REQUEST request{Width, Height, MipLevels, Format, Filter, MipFilter, ColorKey};
    // pDevice may still be null at this point; CreateFromFile tests it before it calls make.
    auto make = [pDevice](const TEXTURE_LAYOUT& layout, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                          IDirect3DTexture9** texture) {
        // The format is taken from the argument and not from layout, which still names the planned
        // format while the fallback is being tried.
        return pDevice->CreateTexture(layout.width, layout.height, layout.levels, usage, format, pool, texture,
                                      nullptr);
    };
    return CreateFromFile(pDevice, pSrcData, SrcDataSize, request, Usage, Pool, pSrcInfo, ppTexture, make,
                          FillTexture);
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                 LPDIRECT3DTEXTURE9* ppTexture)
{
    // The managed pool can be locked, so the levels are written straight into the texture without
    // a staging twin. A colour key of 0 turns keying off.
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

HRESULT WINAPI D3DXCreateCubeTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                       UINT SrcDataSize, UINT Size, UINT MipLevels, DWORD Usage,
                                                       D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                       DWORD MipFilter, D3DCOLOR ColorKey,
                                                       D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                                       LPDIRECT3DCUBETEXTURE9* ppCubeTexture)
{
    // Size stands for both sides, as cube faces are square.
    const TEXTURE_REQUEST request{Size, Size, MipLevels, Format, Filter, MipFilter, ColorKey};
    auto make = [pDevice](const TEXTURE_LAYOUT& layout, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                          IDirect3DCubeTexture9** texture) {
        // The edge length comes from the planned width alone; the planned height is not passed on.
        return pDevice->CreateCubeTexture(layout.width, layout.levels, usage, format, pool, texture, nullptr);
    };
    return CreateFromFile(pDevice, pSrcData, SrcDataSize, request, Usage, Pool, pSrcInfo, ppCubeTexture, make,
                          FillCubeTexture);
}

HRESULT WINAPI D3DXCreateCubeTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                     LPDIRECT3DCUBETEXTURE9* ppCubeTexture)
{
    // As with the plain texture, usage 0 and the managed pool let the six faces be filled
    // directly.
    return D3DXCreateCubeTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                   D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                   nullptr, nullptr, ppCubeTexture);
}
