// The bitmap of the mouse pointer as a Direct3D surface, made the device's
// cursor while it is the active one. The active cursor holds one lock, so it is
// never unloaded while in use.
#pragma once

#include <cstdint>
#include <string>

#include <d3d9.h>

#include "game/res/D3dResource.hpp"

namespace res {

class D3dCursor : public D3dResource {
public:
    // A key colour of 0 keys out nothing.
    D3dCursor(const std::wstring& name, const std::wstring& context, const std::wstring& fileName, UINT width,
              UINT height, UINT hotSpotX, UINT hotSpotY, D3DFORMAT format, D3DCOLOR keyColor);
    // Clears the active cursor first when it is this one.
    ~D3dCursor() override;

    // Null clears. Locks the new cursor (which loads it) and gives back the
    // previous one's lock; while the device is lost the device-reset event
    // applies it.
    static void SetActiveCursor(D3dCursor* cursor);
    static void ClearActiveCursor();
    // Makes the cursor's surface and hot spot the device's cursor.
    static void Apply(D3dCursor* cursor);

    // Null while the surface does not exist.
    IDirect3DSurface9* GetSurface() const { return m_Surface; }
    const std::wstring& GetFileName() const { return m_FileName; }
    UINT GetWidth() const { return m_Width; }
    UINT GetHeight() const { return m_Height; }
    D3DFORMAT GetFormat() const { return m_Format; }
    D3DCOLOR GetKeyColor() const { return m_KeyColor; }
    UINT GetHotSpotX() const { return m_HotSpotX; }
    UINT GetHotSpotY() const { return m_HotSpotY; }

protected:
    void OnDeviceCreate() override {}
    void OnDeviceDestroy() override {}
    // Loads the bitmap into a default-pool surface and, for the active cursor,
    // applies it again: a device reset drops the cursor properties.
    void OnResetDevice() override;
    void OnLostDevice() override;

private:
    void LoadSurface();

    IDirect3DSurface9* m_Surface = nullptr;
    std::wstring m_FileName;
    UINT m_Width;
    UINT m_Height;
    D3DFORMAT m_Format;
    D3DCOLOR m_KeyColor;
    UINT m_HotSpotX;
    UINT m_HotSpotY;
};

// The cursor the device shows, or null.
extern D3dCursor* g_ActiveCursor;

} // namespace res
