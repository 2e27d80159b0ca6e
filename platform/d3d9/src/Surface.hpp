// A surface: an off-screen plain surface in memory, a colour or
// depth-stencil buffer in OpenGL (the back buffer, render targets, depth
// buffers), or a level of a texture. Memory rows run top to bottom as in
// Direct3D; OpenGL colour buffers are bottom-up, so transfers flip the rows.
// A texture's level surface belongs to its texture: its references are the
// texture's, and its locks are the texture level's.
#pragma once

#include <vector>

#include "D3dFormat.hpp"
#include "ResourceObject.hpp"

namespace d3d9 {

class Texture;

class Surface final : public ResourceObject<IDirect3DSurface9> {
public:
    enum class Storage { Memory, Texture, Renderbuffer, TextureLevel };

    Surface(Device& device, Storage storage, const FORMAT_INFO& format, UINT width, UINT height, D3DPOOL pool,
            DWORD usage, bool lockable, Ownership ownership = Ownership::Application);
    // A level of a texture (face 0 of a 2D texture).
    Surface(Texture& container, UINT face, UINT level);
    ~Surface() override;

    // ---- IUnknown: a texture level counts its references on its texture
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    // ---- IDirect3DResource9
    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    // ---- IDirect3DSurface9
    STDMETHOD(GetContainer)(REFIID riid, void** ppContainer) override;
    STDMETHOD(GetDesc)(D3DSURFACE_DESC* pDesc) override;
    STDMETHOD(LockRect)(D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags) override;
    STDMETHOD(UnlockRect)() override;
    STDMETHOD(GetDC)(HDC* phdc) override;
    STDMETHOD(ReleaseDC)(HDC hdc) override;

    // ---- the layer's own
    Storage StorageKind() const { return m_Storage; }
    const FORMAT_INFO& Format() const { return m_Format; }
    UINT Width() const { return m_Width; }
    UINT Height() const { return m_Height; }
    D3DPOOL Pool() const { return m_Pool; }
    // The texture or renderbuffer (the texture's for a texture level).
    GLuint GlName() const { return m_Gl; }
    bool IsLocked() const { return m_Locked; }
    // Fills a rectangle (the whole surface when null) with a colour.
    HRESULT Fill(const RECT* rect, D3DCOLOR color);
    // Copies the OpenGL contents into memory rows (top row first).
    void ReadInto(BYTE* bits, UINT pitch) const;
    // Takes a render target's contents into this memory surface (same size and format).
    void CopyFrom(const Surface& renderTarget);

protected:
    bool IsInterface(REFIID riid) const override
    {
        return riid == IID_IDirect3DSurface9 || riid == IID_IDirect3DResource9;
    }

private:
    bool WaitForFill(bool wait);

    Storage m_Storage;
    const FORMAT_INFO& m_Format;
    UINT m_Width;
    UINT m_Height;
    D3DPOOL m_Pool;
    DWORD m_Usage;
    bool m_Lockable;
    GLuint m_Gl = 0;
    std::vector<BYTE> m_Bits;
    UINT m_Pitch = 0;
    // The fence after the last fill of a default-pool surface: a lock waits for
    // it, as a lock waits for the GPU on Windows.
    GLsync m_Fence = nullptr;
    bool m_Locked = false;
    DWORD m_LockFlags = 0;
    Texture* m_Container = nullptr;
    UINT m_Face = 0;
    UINT m_Level = 0;
};

// Turns rows of pixels upside down in place (OpenGL's order to Direct3D's and back).
void FlipRows(BYTE* bits, UINT pitch, UINT height);

} // namespace d3d9
