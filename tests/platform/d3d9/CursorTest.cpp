// The hardware cursor: the bitmap copied from an A8R8G8B8 surface into an
// SDL colour cursor, its visibility, and both kept across a Reset.
#include <SDL.h>

#include "DeviceFixture.hpp"

namespace {

class CursorTest : public DeviceFixture {
protected:
    // An off-screen A8R8G8B8 surface whose pixel (x, y) is Texel(x, y).
    IDirect3DSurface9* MakeBitmap(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(m_Device->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_DEFAULT, &surface, nullptr),
                  D3D_OK);
        if (!surface)
            return nullptr;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = Texel(x, y);
        EXPECT_EQ(surface->UnlockRect(), D3D_OK);
        return surface;
    }

    static D3DCOLOR Texel(UINT x, UINT y) { return D3DCOLOR_ARGB(0x80 + x, 0x10 * y, 0x20 + x, 0x40 + y); }

    D3DCOLOR CursorPixel(UINT x, UINT y) const
    {
        D3DCOLOR color = 0;
        EXPECT_EQ(D3D9Layer_ReadCursorPixel(m_Device, x, y, &color), D3D_OK);
        return color;
    }

    // Whether the device's colour cursor is the mouse's and shows. A video
    // driver without cursors (the tests' off-screen one) has none to show.
    static ::testing::AssertionResult SdlCursorShown()
    {
        if (!SDL_GetDefaultCursor())
            return ::testing::AssertionSuccess() << "the video driver has no cursors";
        if (SDL_GetCursor() == SDL_GetDefaultCursor())
            return ::testing::AssertionFailure() << "the mouse has the default cursor";
        if (SDL_ShowCursor(SDL_QUERY) != SDL_ENABLE)
            return ::testing::AssertionFailure() << "the cursor is hidden";
        return ::testing::AssertionSuccess();
    }

    static bool SdlCursorHidden() { return SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE; }
};

TEST_F(CursorTest, TheBitmapIsCopied)
{
    // Five pixels wide: rows of the surface and of SDL's image differ in pitch.
    IDirect3DSurface9* bitmap = MakeBitmap(5, 3);
    ASSERT_EQ(m_Device->SetCursorProperties(4, 2, bitmap), D3D_OK);
    bitmap->Release();
    for (UINT y = 0; y < 3; ++y)
        for (UINT x = 0; x < 5; ++x)
            EXPECT_EQ(CursorPixel(x, y), Texel(x, y)) << x << ", " << y;
    D3DCOLOR color = 0;
    EXPECT_EQ(D3D9Layer_ReadCursorPixel(m_Device, 5, 0, &color), D3DERR_INVALIDCALL);

    // A texture's level surface serves as well.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    static_cast<DWORD*>(locked.pBits)[1] = 0xFF123456;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(m_Device->SetCursorProperties(0, 0, level), D3D_OK);
    EXPECT_EQ(CursorPixel(1, 0), 0xFF123456u);
    level->Release();
    texture->Release();
}

TEST_F(CursorTest, BitmapsDirect3DRefuses)
{
    IDirect3DSurface9* bitmap = MakeBitmap(4, 4);
    EXPECT_EQ(m_Device->SetCursorProperties(4, 0, bitmap), D3DERR_INVALIDCALL) << "hot spot outside";
    EXPECT_EQ(m_Device->SetCursorProperties(0, 4, bitmap), D3DERR_INVALIDCALL) << "hot spot outside";
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(bitmap->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(m_Device->SetCursorProperties(0, 0, bitmap), D3DERR_INVALIDCALL) << "locked";
    ASSERT_EQ(bitmap->UnlockRect(), D3D_OK);
    bitmap->Release();
    IDirect3DSurface9* opaque = MakeBitmap(4, 4, D3DFMT_X8R8G8B8);
    EXPECT_EQ(m_Device->SetCursorProperties(0, 0, opaque), D3DERR_INVALIDCALL) << "not A8R8G8B8";
    opaque->Release();
    D3DCOLOR color = 0;
    EXPECT_EQ(D3D9Layer_ReadCursorPixel(m_Device, 0, 0, &color), D3DERR_INVALIDCALL) << "no cursor was set";
}

TEST_F(CursorTest, ShowingAndClearing)
{
    EXPECT_EQ(m_Device->ShowCursor(TRUE), FALSE);
    IDirect3DSurface9* bitmap = MakeBitmap(8, 8);
    ASSERT_EQ(m_Device->SetCursorProperties(1, 1, bitmap), D3D_OK);
    bitmap->Release();
    EXPECT_TRUE(SdlCursorShown());
    EXPECT_EQ(m_Device->ShowCursor(TRUE), TRUE);
    EXPECT_EQ(m_Device->ShowCursor(FALSE), TRUE);
    EXPECT_TRUE(SdlCursorHidden());
    EXPECT_EQ(m_Device->ShowCursor(FALSE), FALSE);

    // (0, 0, no surface) takes the cursor away.
    ASSERT_EQ(m_Device->SetCursorProperties(0, 0, nullptr), D3D_OK);
    D3DCOLOR color = 0;
    EXPECT_EQ(D3D9Layer_ReadCursorPixel(m_Device, 0, 0, &color), D3DERR_INVALIDCALL);
}

// The game makes its cursor surface again after a Reset and sets it once more;
// the cursor it had stays until then.
TEST_F(CursorTest, ResetKeepsTheCursorUntilItIsSetAgain)
{
    IDirect3DSurface9* bitmap = MakeBitmap(4, 4);
    ASSERT_EQ(m_Device->SetCursorProperties(0, 0, bitmap), D3D_OK);
    m_Device->ShowCursor(TRUE);
    bitmap->Release();
    D3DPRESENT_PARAMETERS params = m_Params;
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    EXPECT_EQ(CursorPixel(3, 3), Texel(3, 3));
    EXPECT_TRUE(SdlCursorShown());
    EXPECT_EQ(m_Device->ShowCursor(TRUE), TRUE);

    IDirect3DSurface9* again = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(2, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &again, nullptr), D3D_OK);
    ASSERT_EQ(m_Device->ColorFill(again, nullptr, 0xFFABCDEF), D3D_OK);
    ASSERT_EQ(m_Device->SetCursorProperties(1, 1, again), D3D_OK);
    again->Release();
    EXPECT_EQ(CursorPixel(1, 1), 0xFFABCDEFu);
    EXPECT_TRUE(SdlCursorShown());
}

} // namespace
