// The hardware cursor calls, and the layer's look at the cursor's image.
#include "Device.hpp"
#include "d3d9_layer.h"

namespace d3d9 {

HRESULT Device::SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap)
{
    return m_Cursor.SetProperties(XHotSpot, YHotSpot, pCursorBitmap);
}

BOOL Device::ShowCursor(BOOL bShow)
{
    return m_Cursor.Show(bShow);
}

} // namespace d3d9

HRESULT D3D9Layer_ReadCursorPixel(IDirect3DDevice9* device, UINT x, UINT y, D3DCOLOR* color)
{
    if (!device || !color)
        return D3DERR_INVALIDCALL;
    return static_cast<d3d9::Device*>(device)->HardwareCursor().Pixel(x, y, *color) ? D3D_OK : D3DERR_INVALIDCALL;
}
