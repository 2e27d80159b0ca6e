// A cube texture (IDirect3DCubeTexture9): six square faces in the order of
// D3DCUBEMAP_FACES, which is OpenGL's order of cube-map faces too.
#pragma once

#include "TextureObject.hpp"

namespace d3d9 {

class CubeTexture final : public TextureObject<IDirect3DCubeTexture9> {
public:
    CubeTexture(Device& device, const FORMAT_INFO& format, UINT edgeLength, UINT levels, DWORD usage, D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(GetLevelDesc)(UINT Level, D3DSURFACE_DESC* pDesc) override;
    STDMETHOD(GetCubeMapSurface)(D3DCUBEMAP_FACES FaceType, UINT Level, IDirect3DSurface9** ppCubeMapSurface) override;
    STDMETHOD(LockRect)(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect,
                        DWORD Flags) override;
    STDMETHOD(UnlockRect)(D3DCUBEMAP_FACES FaceType, UINT Level) override;
    STDMETHOD(AddDirtyRect)(D3DCUBEMAP_FACES FaceType, CONST RECT* pDirtyRect) override;

protected:
    bool IsInterface(REFIID riid) const override
    {
        return riid == IID_IDirect3DCubeTexture9 || riid == IID_IDirect3DBaseTexture9 ||
               riid == IID_IDirect3DResource9;
    }
};

} // namespace d3d9
