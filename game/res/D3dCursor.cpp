/*
 * Loads a cursor image into a Direct3D surface and manages which cursor the device shows.
 * g_ActiveCursor names that cursor, which stays locked for as long as it is active. The surface is
 * dropped when the device is lost and loaded again on reset, and the active cursor then hands
 * itself back to the device.
 */
#include "game/res/D3dCursor.hpp"

#include <vector>

#include <d3dx9.h>

#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/ComRelease.hpp"
#include "game/res/ResourceFile.hpp"

namespace res {

D3dCursor* g_ActiveCursor = nullptr;

namespace {

const wchar_t* const SOURCE = L"D3dCursor";

} // namespace

D3dCursor::D3dCursor(const std::wstring& name, const std::wstring& context, const std::wstring& fileName, UINT width,
                     UINT height, UINT hotSpotX, UINT hotSpotY, D3DFORMAT format, D3DCOLOR keyColor)
    : D3dResource(name, context), m_FileName(fileName), m_Width(width), m_Height(height), m_Format(format),
      m_KeyColor(keyColor), m_HotSpotX(hotSpotX), m_HotSpotY(hotSpotY)
{
}

D3dCursor::~D3dCursor()
{
    // Clearing first keeps g_ActiveCursor from pointing to a destroyed object.
    if (g_ActiveCursor == this) {
        try {
            ClearActiveCursor();
        } catch (const common::Error& e) {
            // Nothing may leave a destructor; the cursor is not active any more.
            LogError(e);
        }
    }
    SafeRelease(m_Surface);
}

void D3dCursor::OnResetDevice()
{
    try {
        LoadSurface();
    } catch (common::Error& e) {
        // The surface may already exist when reading or decoding the file fails, so it is released
        // before the error goes on.
        SafeRelease(m_Surface);
        e.AddLine(L"D3DdCursor: Cannot load from: " + m_FileName, SOURCE, __LINE__);
        throw;
    }
}

void D3dCursor::LoadSurface()
{
    LogLoading(L"D3dCursor", GetName(), m_FileName);
    IDirect3DDevice9* device = MustGetDevice();
    // Surfaces in D3DPOOL_DEFAULT do not survive a device reset and would make Reset fail if still
    // held, hence the release in OnLostDevice.
    HRESULT hr = device->CreateOffscreenPlainSurface(m_Width, m_Height, m_Format, D3DPOOL_DEFAULT, &m_Surface,
                                                     nullptr);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"CreateOffscreenPlainSurface failed.", SOURCE, __LINE__);
    const std::vector<unsigned char> bytes = ReadResourceFile(m_FileName);
    hr = D3DXLoadSurfaceFromFileInMemory(m_Surface, nullptr, nullptr, bytes.data(), static_cast<UINT>(bytes.size()),
                                         nullptr, D3DX_FILTER_NONE, m_KeyColor, nullptr);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"D3DXLoadSurfaceFromFile failed.", SOURCE, __LINE__);
    // After a reset the device needs the new surface. On a first load through SetActiveCursor this
    // is false, and that method calls Apply itself.
    if (g_ActiveCursor == this)
        Apply(this);
}

void D3dCursor::OnLostDevice()
{
    // g_ActiveCursor is left alone, so that LoadSurface knows to apply this cursor again.
    SafeRelease(m_Surface);
}

void D3dCursor::SetActiveCursor(D3dCursor* cursor)
{
    try {
        if (cursor == nullptr) {
            ClearActiveCursor();
            return;
        }
        // Returning here avoids a second Lock, which the single Unlock on leaving would not
        // balance.
        if (cursor == g_ActiveCursor)
            return;
        // The new cursor is locked and applied before the old one lets go, so a
        // cursor that fails to load leaves the old one active and still locked.
        cursor->Lock();
        try {
            // With the device lost there may be no surface to hand over. The cursor still becomes
            // active below, and LoadSurface applies it after the reset.
            if (frame::Dev != nullptr && !frame::g_DeviceLost)
                Apply(cursor);
        } catch (...) {
            cursor->Unlock();
            throw;
        }
        if (g_ActiveCursor != nullptr)
            g_ActiveCursor->Unlock();
        g_ActiveCursor = cursor;
        if (frame::Dev != nullptr)
            frame::Dev->ShowCursor(TRUE);
        frame::g_D3dCursor = true;
    } catch (common::Error& e) {
        e.AddLine(L"res::D3dCursor::SetActiveCursor", SOURCE, __LINE__);
        throw;
    }
}

void D3dCursor::ClearActiveCursor()
{
    try {
        D3dCursor* const active = g_ActiveCursor;
        if (active == nullptr)
            return;
        if (frame::Dev != nullptr)
            frame::Dev->ShowCursor(FALSE);
        frame::g_D3dCursor = false;
        // No longer active even when the device refuses to forget its surface.
        g_ActiveCursor = nullptr;
        // Balances the Lock taken in SetActiveCursor. It comes before the device call that can
        // throw, so a failure there does not leave the cursor locked.
        active->Unlock();
        if (frame::Dev != nullptr) {
            const HRESULT hr = frame::Dev->SetCursorProperties(0, 0, nullptr);
            if (FAILED(hr))
                throw common::DirectXError(hr, L"IDirect3DDevice9::SetCursorProperties failed. Cannot clear D3D cursor.",
                                           SOURCE, __LINE__);
        }
    } catch (common::Error& e) {
        e.AddLine(L"res::D3dCursor::ClearActiveCursor", SOURCE, __LINE__);
        throw;
    }
}

// Needs an existing device and a loaded surface; it checks neither, so callers have to.
void D3dCursor::Apply(D3dCursor* cursor)
{
    const HRESULT hr = frame::Dev->SetCursorProperties(cursor->m_HotSpotX, cursor->m_HotSpotY, cursor->m_Surface);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"IDirect3DDevice9::SetCursorProperties failed. Cannot set D3D cursor.", SOURCE,
                                   __LINE__);
}

} // namespace res
