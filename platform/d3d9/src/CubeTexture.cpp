/*
 * Names a cube map's surfaces by face and level and hands each request to TextureObject, which
 * gets six faces of equal width and height and works with plain face indices.
 */
#include "CubeTexture.hpp"

namespace d3d9 {
namespace {

constexpr UINT FaceCount = 6;

} // namespace

CubeTexture::CubeTexture(Device& device, const FORMAT_INFO& format, UINT edgeLength, UINT levels, DWORD usage,
                         D3DPOOL pool)
    : TextureObject(device, GL_TEXTURE_CUBE_MAP, FaceCount, format, edgeLength, edgeLength, levels, usage, pool)
{
}

D3DRESOURCETYPE CubeTexture::GetType()
{
    return D3DRTYPE_CUBETEXTURE;
}

HRESULT CubeTexture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    return LevelDesc(Level, pDesc);
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level, IDirect3DSurface9** ppCubeMapSurface)
{
    // The enum value serves as the face index: D3DCUBEMAP_FACE_NEGATIVE_Y, for one, is 3.
    return LevelSurface(static_cast<UINT>(FaceType), Level, ppCubeMapSurface);
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect,
                              DWORD Flags)
{
    return LockLevel(static_cast<UINT>(FaceType), Level, pLockedRect, pRect, Flags);
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level)
{
    return UnlockLevel(static_cast<UINT>(FaceType), Level);
}

HRESULT CubeTexture::AddDirtyRect(D3DCUBEMAP_FACES, CONST RECT*)
{
    // Accepts the call and records nothing; face and rectangle go unread.
    return D3D_OK;
}

} // namespace d3d9
