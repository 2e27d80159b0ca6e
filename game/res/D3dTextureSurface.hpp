// A surface described in the definition file rather than loaded: a render
// target, a depth-stencil or off-screen surface, or a one-level texture whose
// surface is used. Default-pool ones are released before every device reset.
#pragma once

#include <d3d9.h>

#include "game/res/D3dPoolResource.hpp"

namespace res {

class D3dTextureSurface : public D3dPoolResource {
public:
    // The texture kind, render targets and depth-stencil surfaces are default-pool
    // objects whatever the pool given, and are kept in D3DPOOL_DEFAULT so that
    // they are released before a device reset.
    D3dTextureSurface(const std::wstring& name, const std::wstring& context, bool isTexture, UINT width, UINT height,
                      D3DPOOL pool, DWORD usage, D3DFORMAT format);
    ~D3dTextureSurface() override;

    // The texture kind only; null while not made.
    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    // For the texture kind its level 0; null while not made.
    IDirect3DSurface9* GetSurface() const { return m_Surface; }
    bool IsTexture() const { return m_IsTexture; }
    UINT GetWidth() const { return m_Width; }
    UINT GetHeight() const { return m_Height; }
    DWORD GetUsage() const { return m_Usage; }
    D3DFORMAT GetFormat() const { return m_Format; }

protected:
    void CreateObject() override { CreateSurface(); }
    void ReleaseObject() override { ReleaseSurface(); }

private:
    void CreateSurface();
    void MakeSurface();
    void ReleaseSurface();

    bool m_IsTexture;
    UINT m_Width;
    UINT m_Height;
    DWORD m_Usage;
    D3DFORMAT m_Format;
    IDirect3DTexture9* m_Texture = nullptr;
    IDirect3DSurface9* m_Surface = nullptr;
};

} // namespace res
