// Clearing and filling: Clear with Direct3D's rules (it ignores the colour and
// depth write masks and the scissor, and keeps to the viewport), ColorFill,
// and copying a render target into memory.
#include <algorithm>

#include "Device.hpp"
#include "RenderStateFunctions.hpp"
#include "Surface.hpp"

namespace d3d9 {

// Clears rectangles of the render target with OpenGL's own clear, fills surfaces and copies a
// target to memory. Clear checks its flags against the depth surface, opens the write masks, sets
// the clear values, then clears rectangle by rectangle under the scissor test. RestoreAfterCopy
// must come last, since masks and scissor may no longer match the device's state by then. The
// other two methods check their surfaces and leave the work to Surface.
HRESULT Device::Clear(DWORD Count, CONST D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    if ((Count && !pRects) || !(Flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    if ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_AutoDepthStencil)
        return D3DERR_INVALIDCALL;
    if ((Flags & D3DCLEAR_STENCIL) && !m_AutoDepthStencil->Format().stencil)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    GLbitfield mask = 0;
    if (Flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // OpenGL's clear obeys the write masks, so a mask left by a render state would keep
        // channels from being cleared.
        g_Gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLfloat rgba[4];
        ColorOf(Color, rgba);
        g_Gl.ClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    if (Flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        g_Gl.DepthMask(GL_TRUE);
        // A Z outside 0 to 1 moves to the nearer end, so 1.5 clears to 1.
        g_Gl.ClearDepth(std::clamp(Z, 0.0f, 1.0f));
    }
    if (Flags & D3DCLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        g_Gl.StencilMask(0xFF);
        g_Gl.ClearStencil(static_cast<GLint>(Stencil));
    }
    const D3DVIEWPORT9& v = m_State.viewport;
    const LONG height = static_cast<LONG>(RenderTargetHeight());
    const D3DRECT viewport{static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                           static_cast<LONG>(v.Y + v.Height)};
    g_Gl.Enable(GL_SCISSOR_TEST);
    // With Count 0 the loop runs once, with the viewport as its rectangle.
    const DWORD count = Count ? Count : 1;
    for (DWORD i = 0; i < count; ++i) {
        const D3DRECT& r = Count ? pRects[i] : viewport;
        const LONG x1 = std::max(r.x1, viewport.x1);
        const LONG y1 = std::max(r.y1, viewport.y1);
        const LONG x2 = std::min(r.x2, viewport.x2);
        const LONG y2 = std::min(r.y2, viewport.y2);
        if (x1 >= x2 || y1 >= y2)
            continue;
        // OpenGL counts y from the bottom: with a target 600 high, rows 100 to 200 become a
        // scissor box at y 400, 100 high.
        g_Gl.Scissor(x1, height - y2, x2 - x1, y2 - y1);
        g_Gl.Clear(mask);
    }
    RestoreAfterCopy();
    return D3D_OK;
}

HRESULT Device::ColorFill(IDirect3DSurface9* pSurface, CONST RECT* pRect, D3DCOLOR color)
{
    Surface* surface = static_cast<Surface*>(pSurface);
    if (!surface || surface->Pool() != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    return surface->Fill(pRect, color);
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface)
{
    Surface* target = static_cast<Surface*>(pRenderTarget);
    Surface* dest = static_cast<Surface*>(pDestSurface);
    // Nothing is scaled or converted, so size and format must match. The null tests come first
    // because the later ones read through the pointers.
    if (!target || !dest || target->StorageKind() != Surface::Storage::Texture ||
        dest->StorageKind() != Surface::Storage::Memory || dest->Pool() != D3DPOOL_SYSTEMMEM ||
        target->Width() != dest->Width() || target->Height() != dest->Height() ||
        target->Format().format != dest->Format().format || dest->IsLocked())
        return D3DERR_INVALIDCALL;
    dest->CopyFrom(*target);
    return D3D_OK;
}

} // namespace d3d9
