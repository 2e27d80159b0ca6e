// The layer's own calls of d3d9_layer.h.
#include "d3d9_layer.h"

#include <vector>

#include "Device.hpp"
#include "Surface.hpp"

// The cast is unchecked, so the device must be one this layer made; null is ignored.
void D3D9Layer_LoseDevice(IDirect3DDevice9* device)
{
    if (device)
        static_cast<d3d9::Device*>(device)->Lose();
}

// Copies the whole back buffer to memory to answer for one pixel, so it is slow by design of the
// call: meant for single probes, not for loops over an image.
HRESULT D3D9Layer_ReadBackBufferPixel(IDirect3DDevice9* device, UINT x, UINT y, D3DCOLOR* color)
{
    if (!device || !color)
        return D3DERR_INVALIDCALL;
    const d3d9::Surface& back = *static_cast<d3d9::Device*>(device)->BackBuffer();
    if (x >= back.Width() || y >= back.Height())
        return D3DERR_INVALIDCALL;
    const d3d9::FORMAT_INFO* argb = d3d9::FindFormat(D3DFMT_A8R8G8B8);
    const UINT pitch = d3d9::RowPitch(back.Format(), back.Width());
    std::vector<BYTE> bits(static_cast<std::size_t>(pitch) * back.Height());
    back.ReadInto(bits.data(), pitch);
    const BYTE* p = bits.data() + static_cast<std::size_t>(y) * pitch + x * back.Format().bytesPerPixel;
    if (back.Format().bytesPerPixel == argb->bytesPerPixel) {
        *color = static_cast<D3DCOLOR>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
        // The X byte holds no alpha, so the pixel is reported opaque.
        if (back.Format().format == D3DFMT_X8R8G8B8)
            *color |= 0xFF000000u;
        return D3D_OK;
    }
    // 16-bit back buffers: each channel widened to eight bits.
    const unsigned v = static_cast<unsigned>(p[0] | (p[1] << 8));
    // The top bits of a channel are repeated below it, so that full stays full: five bits of 31
    // give 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    if (back.Format().format == D3DFMT_R5G6B5) {
        const unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        *color = D3DCOLOR_ARGB(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
    } else {
        const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // Only A1R5G5B5 with its top bit clear gives alpha 0.
        const unsigned a = back.Format().format == D3DFMT_A1R5G5B5 && !(v & 0x8000) ? 0 : 255;
        *color = D3DCOLOR_ARGB(a, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    return D3D_OK;
}
