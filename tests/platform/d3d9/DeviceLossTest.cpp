// Reset and device loss: default-pool objects block a Reset, a lost device
// answers as Direct3D 9 does until a Reset succeeds, and Reset switches between
// a window and full screen.
#include "DeviceFixture.hpp"

namespace {

using DeviceLossTest = DeviceFixture;

// Holds one object of each blocking kind at once and lets them go one by one. Reset must fail as
// long as a single one is left and succeed once all four are gone.
TEST_F(DeviceLossTest, ResetWaitsForEveryDefaultPoolObject)
{
    // Stays alive until the end of the test, so the successful Resets before and after the loop
    // both happen with a system-memory surface in existence.
    IDirect3DSurface9* memory = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &memory, nullptr), D3D_OK);
    D3DPRESENT_PARAMETERS p = WindowedParams(Width, Height);
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK) << "system-memory objects do not count";

    struct CASE {
        const char* name;
        IUnknown* object;
    };
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(m_Device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(m_Device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    // GetBackBuffer hands out a reference that the caller owns. The buffer belongs to the device,
    // yet holding this reference blocks a Reset just as a created object does.
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    const CASE cases[] = {{"plain surface", surface}, {"event query", query}, {"state block", block},
                          {"back buffer reference", back}};
    // The first pass fails with four objects alive, the second with three, and the last with only
    // the back buffer reference. The order of the table therefore decides which object is tested
    // alone.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Device->Reset(&p), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "a failed reset leaves the device lost";
        EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
        // Released only after the checks, so this object still counts for its own pass and is gone
        // for the next one.
        c.object->Release();
    }
    EXPECT_EQ(m_Device->Reset(&p), D3D_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    memory->Release();
}

// Follows a windowed device through the whole loss: lost while the window is inactive, ready for a
// Reset once it is active again, refused while an old default-pool surface lives, and working
// after that.
TEST_F(DeviceLossTest, LostDeviceRecoversAfterItsObjectsAreMadeAgain)
{
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
    D3D9Layer_LoseDevice(m_Device);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);

    PushFocus(false);
    // TestCooperativeLevel tells the two stages apart. DEVICELOST means wait, and DEVICENOTRESET
    // means a Reset may be tried now. Only the window's activation changes between this check and
    // the later one.
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST) << "while the window is inactive";
    D3DPRESENT_PARAMETERS p = WindowedParams(Width, Height);
    // The surface is alive here too, but the inactive window decides the answer: DEVICELOST and
    // not the INVALIDCALL that the same call gives once the focus is back.
    EXPECT_EQ(m_Device->Reset(&p), D3DERR_DEVICELOST);
    PushFocus(true);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    EXPECT_EQ(m_Device->Reset(&p), D3DERR_INVALIDCALL) << "the surface is still alive";
    surface->Release();
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);
    // The variable is free for reuse because the old surface was released before the Reset. Making
    // a new one shows that default-pool creation works again.
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Pixel(1, 1), 0xFF204060u);
    surface->Release();
}

// Changes a render state and the size, then checks that Reset applies the new size to both back
// buffer and viewport and puts the state back to its default.
TEST_F(DeviceLossTest, ResetTakesTheNewSizeAndTheDefaultState)
{
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    D3DPRESENT_PARAMETERS p = WindowedParams(100, 50);
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    // The description is a copy, so the back buffer can go before the values are compared.
    back->Release();
    EXPECT_EQ(desc.Width, 100u);
    EXPECT_EQ(desc.Height, 50u);
    D3DVIEWPORT9 viewport;
    ASSERT_EQ(m_Device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 100u);
    DWORD cull = 0;
    ASSERT_EQ(m_Device->GetRenderState(D3DRS_CULLMODE, &cull), D3D_OK);
    // Culling counter-clockwise faces is Direct3D's default, so D3DCULL_NONE from before the Reset
    // must not survive it.
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CCW));
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFABCDEF, 1.0f, 0), D3D_OK);
    // The last pixel of a 100 by 50 buffer. It can only be read and hold the clear colour if the
    // new size really took effect.
    EXPECT_EQ(Pixel(99, 49), 0xFFABCDEFu);
}

TEST_F(DeviceLossTest, FullScreenAndBackThroughReset)
{
    D3DDISPLAYMODE mode;
    ASSERT_EQ(m_D3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
    // Size and refresh rate come from an enumerated mode, so the full-screen Reset asks for
    // something the display offers.
    D3DPRESENT_PARAMETERS full = WindowedParams(mode.Width, mode.Height);
    full.Windowed = FALSE;
    full.FullScreen_RefreshRateInHz = mode.RefreshRate;
    full.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    ASSERT_EQ(m_Device->Reset(&full), D3D_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    D3DDISPLAYMODE current;
    ASSERT_EQ(m_Device->GetDisplayMode(0, &current), D3D_OK);
    EXPECT_EQ(current.Width, mode.Width);

    D3DPRESENT_PARAMETERS missing = full;
    // Mode 0 has the smallest width, and one pixel more with the same height is meant to match no
    // mode in the list.
    missing.BackBufferWidth = mode.Width + 1;
    EXPECT_EQ(m_Device->Reset(&missing), D3DERR_INVALIDCALL) << "no such display mode";
    // A failed Reset leaves the device lost, so it is brought back with the good parameters before
    // the return to a window is tried.
    ASSERT_EQ(m_Device->Reset(&full), D3D_OK);

    D3DPRESENT_PARAMETERS windowed = WindowedParams(200, 150);
    ASSERT_EQ(m_Device->Reset(&windowed), D3D_OK);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    RECT client;
    ASSERT_TRUE(GetClientRect(m_Wnd, &client));
    EXPECT_EQ(client.right, 200) << "back in a window, the window has the back buffer's size";
    EXPECT_EQ(client.bottom, 150);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(DeviceLossTest, FullScreenDeviceIsLostWhenItsWindowIsDeactivated)
{
    D3DDISPLAYMODE mode;
    ASSERT_EQ(m_D3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
    D3DPRESENT_PARAMETERS full = WindowedParams(mode.Width, mode.Height);
    // The refresh rate stays 0 from WindowedParams, which asks for the default rate.
    full.Windowed = FALSE;
    ASSERT_EQ(m_Device->Reset(&full), D3D_OK);

    PushFocus(false);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    PushFocus(true);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Getting the focus back does not revive the device by itself. It stays unusable until this
    // Reset succeeds.
    ASSERT_EQ(m_Device->Reset(&full), D3D_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);

    // A window that loses activation does not lose its device.
    D3DPRESENT_PARAMETERS windowed = WindowedParams(Width, Height);
    // The same loss of focus is now tried on a windowed device, which must keep answering D3D_OK.
    ASSERT_EQ(m_Device->Reset(&windowed), D3D_OK);
    PushFocus(false);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);
    PushFocus(true);
}

} // namespace
