// A 2D texture (IDirect3DTexture9).
#pragma once

#include "TextureObject.hpp"

namespace d3d9 {

// Adds no state of its own: the base template holds the texture, and this class supplies what
// depends on the COM interface and on having one face.
class Texture2D final : public TextureObject<IDirect3DTexture9> {
public:
    Texture2D(Device& device, const FORMAT_INFO& format, UINT width, UINT height, UINT levels, DWORD usage,
              D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(GetLevelDesc)(UINT Level, D3DSURFACE_DESC* pDesc) override;
    STDMETHOD(GetSurfaceLevel)(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;
    STDMETHOD(LockRect)(UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags) override;
    STDMETHOD(UnlockRect)(UINT Level) override;
    STDMETHOD(AddDirtyRect)(CONST RECT* pDirtyRect) override;

protected:
    // The three ids form one inheritance chain, so a single object pointer serves whichever of
    // them is asked for.
    bool IsInterface(REFIID riid) const override
    {
        return riid == IID_IDirect3DTexture9 || riid == IID_IDirect3DBaseTexture9 || riid == IID_IDirect3DResource9;
    }
};

} // namespace d3d9
