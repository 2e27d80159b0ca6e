/*
 * Serves calls on a 2D texture by handing them to code it inherits from TextureObject. The
 * constructor fixes the OpenGL target and a face count of 1, so the surface and lock calls pass
 * face 0 while the level number goes through as the caller gave it.
 */
#include "Texture2D.hpp"

namespace d3d9 {

Texture2D::Texture2D(Device& device, const FORMAT_INFO& format, UINT width, UINT height, UINT levels, DWORD usage,
                     D3DPOOL pool)
    : TextureObject(device, GL_TEXTURE_2D, 1, format, width, height, levels, usage, pool)
{
}

D3DRESOURCETYPE Texture2D::GetType()
{
    return D3DRTYPE_TEXTURE;
}

HRESULT Texture2D::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    return LevelDesc(Level, pDesc);
}

HRESULT Texture2D::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel)
{
    return LevelSurface(0, Level, ppSurfaceLevel);
}

HRESULT Texture2D::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags)
{
    return LockLevel(0, Level, pLockedRect, pRect, Flags);
}

HRESULT Texture2D::UnlockRect(UINT Level)
{
    return UnlockLevel(0, Level);
}

// Every unlock sends what it covered, so there is nothing to mark.
HRESULT Texture2D::AddDirtyRect(CONST RECT*)
{
    return D3D_OK;
}

} // namespace d3d9
