/*
 * Turns a Direct3D surface into an SDL colour cursor and keeps a copy of its pixels for reading
 * back. SetProperties replaces image and cursor together, Show changes visibility, and both go
 * through Apply to reach the mouse. Visibility outlives the image, so a bitmap set while shown
 * appears at once.
 */
#include "Cursor.hpp"

#include <cstring>

#include <SDL.h>

namespace d3d9 {

Cursor::~Cursor()
{
    Free();
}

void Cursor::Free()
{
    if (m_Cursor)
        SDL_FreeCursor(m_Cursor);
    if (m_Image)
        SDL_FreeSurface(m_Image);
    m_Cursor = nullptr;
    m_Image = nullptr;
}

HRESULT Cursor::SetProperties(UINT hotX, UINT hotY, IDirect3DSurface9* bitmap)
{
    if (!bitmap) {
        Free();
        return D3D_OK;
    }
    D3DSURFACE_DESC desc;
    // The hot spot is unsigned, so only the upper bounds need a test.
    if (FAILED(bitmap->GetDesc(&desc)) || desc.Format != D3DFMT_A8R8G8B8 || hotX >= desc.Width ||
        hotY >= desc.Height)
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (FAILED(bitmap->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return D3DERR_INVALIDCALL;
    // ARGB8888 is SDL's name for the 32-bit value 0xAARRGGBB, Direct3D's A8R8G8B8.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(desc.Width), static_cast<int>(desc.Height),
                                                        32, SDL_PIXELFORMAT_ARGB8888);
    // Row by row, since the two pitches may differ.
    if (image)
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(static_cast<BYTE*>(image->pixels) + static_cast<std::size_t>(y) * image->pitch,
                        static_cast<const BYTE*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                        static_cast<std::size_t>(desc.Width) * 4);
    bitmap->UnlockRect();
    if (!image)
        return E_OUTOFMEMORY;
    // The old cursor goes only now, so a failed call above leaves it in place.
    Free();
    // A video driver without cursors (off-screen, for one) makes none; the
    // image is kept all the same, as the device's cursor that shows nowhere.
    SDL_Cursor* cursor = SDL_CreateColorCursor(image, static_cast<int>(hotX), static_cast<int>(hotY));
    m_Image = image;
    m_Cursor = cursor;
    Apply();
    return D3D_OK;
}

BOOL Cursor::Show(BOOL show)
{
    // Hiding an already hidden cursor leaves SDL alone.
    const BOOL previous = m_Shown ? TRUE : FALSE;
    m_Shown = show != FALSE;
    if (m_Shown)
        Apply();
    else if (previous)
        SDL_ShowCursor(SDL_DISABLE);
    return previous;
}

void Cursor::Apply() const
{
    // Shown without a cursor is a valid state; SetProperties calls again once there is one.
    if (!m_Shown || !m_Cursor)
        return;
    SDL_SetCursor(m_Cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

bool Cursor::Pixel(UINT x, UINT y, D3DCOLOR& color) const
{
    if (!m_Image || x >= static_cast<UINT>(m_Image->w) || y >= static_cast<UINT>(m_Image->h))
        return false;
    std::memcpy(&color, static_cast<const BYTE*>(m_Image->pixels) + static_cast<std::size_t>(y) * m_Image->pitch + x * 4,
                sizeof color);
    return true;
}

} // namespace d3d9
