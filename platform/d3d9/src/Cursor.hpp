// The device's hardware cursor as an SDL colour cursor. SetCursorProperties
// copies the bitmap (as on Windows: the surface may be released afterwards),
// and the cursor keeps its image and its visibility across a Reset. Shown, it
// is the mouse's cursor until hidden or until the window sets another.
#pragma once

#include <memory>

#include <d3d9.h>

struct SDL_Cursor;
struct SDL_Surface;

namespace d3d9 {

class Cursor {
public:
    Cursor() = default;
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // An A8R8G8B8 surface with the hot spot inside it; null takes the cursor away.
    HRESULT SetProperties(UINT hotX, UINT hotY, IDirect3DSurface9* bitmap);
    // Returns whether the cursor was shown before.
    BOOL Show(BOOL show);
    // A pixel of the cursor's image as 0xAARRGGBB; false outside it or without one.
    bool Pixel(UINT x, UINT y, D3DCOLOR& color) const;

private:
    // Makes the SDL cursor the mouse's when shown.
    void Apply() const;
    void Free();

    SDL_Surface* m_Image = nullptr;
    SDL_Cursor* m_Cursor = nullptr;
    bool m_Shown = false;
};

} // namespace d3d9
