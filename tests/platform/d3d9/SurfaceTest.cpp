// Off-screen plain surfaces: colour fills in each format's layout, locks, and
// the rules on pools.
#include <cstring>

#include "DeviceFixture.hpp"

namespace {

using SurfaceTest = DeviceFixture;

TEST_F(SurfaceTest, ColorFillWritesTheFormatsLayout)
{
    struct CASE {
        D3DFORMAT format;
        D3DCOLOR color;
        DWORD pixel;
        UINT bytes;
    };
    // Each 8-bit channel is reduced to the format's width: 0x40F08010 in A4R4G4B4 keeps the upper
    // four bits of A, R, G and B, 4, F, 8 and 1, giving 0x4F81.
    const CASE cases[] = {
        {D3DFMT_A8R8G8B8, 0x80FF4020, 0x80FF4020, 4},
        {D3DFMT_X8R8G8B8, 0xFF102030, 0xFF102030, 4},
        {D3DFMT_R5G6B5, 0xFFFF0000, 0xF800, 2},
        {D3DFMT_R5G6B5, 0xFF00FF00, 0x07E0, 2},
        {D3DFMT_A1R5G5B5, 0x800000FF, 0x801F, 2},
        {D3DFMT_A4R4G4B4, 0x40F08010, 0x4F81, 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.format);
        IDirect3DSurface9* surface = nullptr;
        ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(5, 3, c.format, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
        // Clearing the whole surface first gives the texels outside the later fill a known value.
        ASSERT_EQ(m_Device->ColorFill(surface, nullptr, 0), D3D_OK);
        // Right and bottom are exclusive, so only texels 1 and 2 of row 1 get the colour.
        const RECT part{1, 1, 3, 2};
        ASSERT_EQ(m_Device->ColorFill(surface, &part, c.color), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked already";
        const BYTE* bits = static_cast<const BYTE*>(locked.pBits);
        // Both start at zero because a 16-bit format copies just two bytes into the DWORD; the
        // upper half must not hold leftovers.
        DWORD inside = 0;
        DWORD outside = 0;
        std::memcpy(&inside, bits + locked.Pitch + 1 * c.bytes, c.bytes);
        // Texel 3 is the first one past the rectangle, where a fill that took the right edge as
        // inclusive would show.
        std::memcpy(&outside, bits + locked.Pitch + 3 * c.bytes, c.bytes);
        EXPECT_EQ(inside, c.pixel);
        EXPECT_EQ(outside, 0u);
        ASSERT_EQ(surface->UnlockRect(), D3D_OK);
        EXPECT_EQ(surface->UnlockRect(), D3DERR_INVALIDCALL);
        surface->Release();
    }
}

TEST_F(SurfaceTest, LockingAPartPointsIntoTheSurface)
{
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
              D3D_OK);
    D3DLOCKED_RECT whole;
    // Locked and unlocked only to learn the base address and pitch. The comparison below relies on
    // later locks giving the same memory.
    ASSERT_EQ(surface->LockRect(&whole, nullptr, 0), D3D_OK);
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    const RECT part{2, 3, 6, 8};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, &part, 0), D3D_OK);
    // Top 3 and left 2 mean three rows down and two texels of 4 bytes across.
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits), static_cast<BYTE*>(whole.pBits) + 3 * whole.Pitch + 2 * 4);
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    // The right edge of 17 is one past the width of 16.
    const RECT outside{10, 10, 17, 12};
    EXPECT_EQ(surface->LockRect(&locked, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->ColorFill(surface, nullptr, 0), D3DERR_INVALIDCALL) << "ColorFill wants the default pool";
    D3DSURFACE_DESC desc;
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    surface->Release();
}

TEST_F(SurfaceTest, PlainSurfacesRefuseTheManagedPoolAndDepthFormats)
{
    // Stays null through three refusals: the managed pool, a depth format and a zero width.
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(m_Device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &surface, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->CreateOffscreenPlainSurface(4, 4, D3DFMT_D16, D3DPOOL_DEFAULT, &surface, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->CreateOffscreenPlainSurface(0, 4, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(surface, nullptr);
}

TEST_F(SurfaceTest, BackBufferLocksOnlyWhenLockable)
{
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(back->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    // Reset fails while the application still holds the back buffer, so the reference goes first.
    back->Release();

    D3DPRESENT_PARAMETERS p = WindowedParams(Width, Height);
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
    // Row 2 as Direct3D counts, from the top, while OpenGL counts from the bottom. Changing one
    // texel off the middle shows whether the write-back flips rows correctly.
    BYTE* row = static_cast<BYTE*>(locked.pBits) + 2 * locked.Pitch;
    EXPECT_EQ(row[0], 0xFF) << "blue";
    // Bytes lie in the order blue, green, red, so this turns the texel from blue to green.
    row[0] = 0x00;
    row[1] = 0xFF;
    ASSERT_EQ(back->UnlockRect(), D3D_OK);
    back->Release();
    EXPECT_EQ(Pixel(0, 2), 0xFF00FF00u) << "written back to the same row";
    // The row below keeps the clear colour, so the write-back has not moved or smeared the row.
    EXPECT_EQ(Pixel(0, 3), 0xFF0000FFu);
}

} // namespace
