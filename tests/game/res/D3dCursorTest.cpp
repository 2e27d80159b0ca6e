// The hardware cursor: its surface loaded from the bitmap with the key colour
// keyed out, the one lock the active cursor holds, switching and clearing,
// activation while the device is lost, and the surface released before a
// reset and applied again after it.
#include "game/res/D3dCursor.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using res::D3dCursor;
using res::IResource;
using restest::ErrorLines;

constexpr D3DCOLOR KEY = 0xFFFF00FF;
constexpr D3DCOLOR INK = 0xFF102030;
// Fails while SDL's video driver has no cursors (the offscreen one of the tests).
const char CURSOR_CALL[] = "IDirect3DDevice9::SetCursorProperties";

class D3dCursorTest : public restest::DeviceFixture {
protected:
    void SetUp() override
    {
        // The device comes from the base class. A fatal failure there ends only its own SetUp, so
        // it has to be asked for here before going on.
        DeviceFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A 32 x 32 arrow: ink in the top-left triangle, the key colour elsewhere.
        restest::IMAGE arrow{32, 32, {}};
        for (UINT y = 0; y < 32; ++y)
            for (UINT x = 0; x < 32; ++x)
                arrow.Pixels.push_back(x <= y ? INK : KEY);
        WriteFile("arrow.tga", restest::EncodeTga(arrow));
    }

    // The manager deletes an active cursor as well, which clears it first.
    void TearDown() override
    {
        DeviceFixture::TearDown();
        EXPECT_EQ(res::g_ActiveCursor, nullptr);
        // The check above does not stop the test, so the pointer is cleared by hand; otherwise one
        // failing test would pass a deleted cursor on to the next.
        res::g_ActiveCursor = nullptr;
    }

    // The tests do not delete the cursor, as it belongs to the resource manager. Nothing is loaded
    // yet; that waits for the activation.
    static D3dCursor* Arrow(const std::wstring& name)
    {
        return new D3dCursor(name, L"", L"arrow.tga", 32, 32, 3, 4, D3DFMT_A8R8G8B8, KEY);
    }

    // Whether the device shows its cursor: ShowCursor answers the previous state.
    static bool Shown()
    {
        // The state can only be read by setting it, so the second call puts back what the first
        // one replaced.
        const BOOL previous = frame::Dev->ShowCursor(TRUE);
        frame::Dev->ShowCursor(previous);
        return previous != FALSE;
    }
};

TEST_F(D3dCursorTest, TheSurfaceHoldsTheBitmapWithTheKeyColourKeyedOut)
{
    // Activation ends in a device call that needs cursor support from the video driver, so the
    // tests that expect it to succeed begin with this requirement.
    REQUIRE_LAYER(restest::LayerHasCursor(), CURSOR_CALL);
    restest::LogRecorder log;
    D3dCursor* arrow = Arrow(L"arrow");
    D3dCursor::SetActiveCursor(arrow);
    ASSERT_NE(arrow->GetSurface(), nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(arrow->GetSurface()->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, 32u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(arrow->GetSurface()->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < 32; y += 5) {
        // Pitch is the distance between rows in bytes and may be more than 32 pixels' worth, so
        // the row is found through a byte pointer before the cast to pixels.
        const auto* row = reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < 32; x += 3)
            EXPECT_EQ(row[x], x <= y ? INK : 0u) << x << "," << y;
    }
    arrow->GetSurface()->UnlockRect();
    for (const UINT at : {0u, 9u, 31u}) {
        // Neither the ink nor 0, so a call that leaves the value alone cannot pass. The points run
        // along the other diagonal: (0, 31) and (9, 22) are ink, (31, 0) is keyed out.
        D3DCOLOR shown = 1;
        EXPECT_EQ(D3D9Layer_ReadCursorPixel(frame::Dev, at, 31 - at, &shown), D3D_OK);
        EXPECT_EQ(shown, at <= 31 - at ? INK : 0u) << "the device's cursor image at " << at;
    }
    ASSERT_FALSE(log.Messages.empty());
    EXPECT_EQ(log.Messages[0].Text, L"D3dCursor: Loading \"arrow\" from: arrow.tga");
}

// Follows the lock through every way the active cursor can change: set, set again, replaced,
// cleared and deleted. The framework's flag and the device's own visibility must change along with
// it.
TEST_F(D3dCursorTest, TheActiveCursorHoldsOneLock)
{
    REQUIRE_LAYER(restest::LayerHasCursor(), CURSOR_CALL);
    D3dCursor* a = Arrow(L"a");
    D3dCursor* b = Arrow(L"b");
    D3dCursor::ClearActiveCursor();
    EXPECT_FALSE(frame::g_D3dCursor) << "clearing without an active cursor does nothing";

    D3dCursor::SetActiveCursor(a);
    EXPECT_EQ(res::g_ActiveCursor, a);
    EXPECT_EQ(a->GetState(), res::Locked);
    EXPECT_EQ(a->GetLockCount(), 1);
    EXPECT_TRUE(frame::g_D3dCursor);
    EXPECT_TRUE(Shown());
    D3dCursor::SetActiveCursor(a);
    EXPECT_EQ(a->GetLockCount(), 1) << "the active cursor again takes no second lock";

    D3dCursor::SetActiveCursor(b);
    EXPECT_EQ(res::g_ActiveCursor, b);
    // The old cursor loses its lock but stays loaded, so switching back need not read the bitmap
    // again.
    EXPECT_EQ(a->GetState(), res::Loaded);
    EXPECT_EQ(a->GetLockCount(), 0);
    EXPECT_EQ(b->GetLockCount(), 1);

    D3dCursor::SetActiveCursor(nullptr);
    EXPECT_EQ(res::g_ActiveCursor, nullptr);
    EXPECT_EQ(b->GetState(), res::Loaded);
    EXPECT_FALSE(frame::g_D3dCursor);
    EXPECT_FALSE(Shown());

    D3dCursor::SetActiveCursor(a);
    // Deleted while active and locked, without being cleared by hand: the destruction itself must
    // reset the global pointer and the flag.
    delete a;
    EXPECT_EQ(res::g_ActiveCursor, nullptr) << "a deleted cursor is no longer active";
    EXPECT_FALSE(frame::g_D3dCursor);
}

TEST_F(D3dCursorTest, ActivatedWhileTheDeviceIsLostItAppearsAfterTheReset)
{
    REQUIRE_LAYER(restest::LayerHasCursor(), CURSOR_CALL);
    D3dCursor* arrow = Arrow(L"arrow");
    // The loss has three parts here: the device itself, the framework's flag, and the event that
    // tells the resources. The return below takes the same order, with the device reset first,
    // since a surface in the default pool can only be made on a working device.
    D3D9Layer_LoseDevice(frame::Dev);
    frame::g_DeviceLost = true;
    res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
    D3dCursor::SetActiveCursor(arrow);
    // The activation still counts: the cursor is locked and active without a surface, so the reset
    // event knows what to make up for.
    EXPECT_EQ(arrow->GetState(), res::Locked);
    EXPECT_EQ(arrow->GetSurface(), nullptr) << "nothing is made while the device is lost";
    EXPECT_EQ(res::g_ActiveCursor, arrow);

    D3DPRESENT_PARAMETERS p = WindowedParams();
    ASSERT_EQ(frame::Dev->Reset(&p), D3D_OK);
    frame::g_DeviceLost = false;
    res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    EXPECT_NE(arrow->GetSurface(), nullptr);
}

TEST_F(D3dCursorTest, TheActiveCursorsSurfaceGoesBeforeAResetAndComesBackAfterIt)
{
    REQUIRE_LAYER(restest::LayerHasCursor(), CURSOR_CALL);
    D3dCursor* arrow = Arrow(L"arrow");
    D3dCursor::SetActiveCursor(arrow);
    // Direct3D 9 refuses a reset while a surface of the default pool still exists, so success
    // shows that the cursor let go of its own in time.
    ASSERT_EQ(LoseAndReset(), D3D_OK) << "the cursor surface was released";
    ASSERT_NE(arrow->GetSurface(), nullptr);
    EXPECT_EQ(arrow->GetLockCount(), 1);
    EXPECT_TRUE(frame::g_D3dCursor);
}

TEST_F(D3dCursorTest, AMissingBitmapFailsTheActivation)
{
    auto* none = new D3dCursor(L"none", L"", L"none.tga", 32, 32, 0, 0, D3DFMT_A8R8G8B8, 0);
    // No cursor support is required here, because loading fails before the device is asked to show
    // anything. The messages run from the cause outwards: the file, the cursor, the lock, the
    // activation.
    const std::vector<std::wstring> lines = ErrorLines([&] { D3dCursor::SetActiveCursor(none); });
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], L"Cannot get size of file: none.tga");
    EXPECT_EQ(lines[1], L"D3DdCursor: Cannot load from: none.tga");
    EXPECT_EQ(lines[2], L"res::IResource::Lock: Name=none");
    EXPECT_EQ(lines[3], L"res::D3dCursor::SetActiveCursor");
    EXPECT_EQ(none->GetState(), res::Unloaded);
    EXPECT_EQ(res::g_ActiveCursor, nullptr);
    EXPECT_EQ(none->GetSurface(), nullptr);
    D3DPRESENT_PARAMETERS p = WindowedParams();
    EXPECT_EQ(frame::Dev->Reset(&p), D3D_OK) << "no surface was left behind";
}

TEST_F(D3dCursorTest, AFailedSwitchLeavesTheOldCursorActiveAndLocked)
{
    REQUIRE_LAYER(restest::LayerHasCursor(), CURSOR_CALL);
    D3dCursor* arrow = Arrow(L"arrow");
    D3dCursor::SetActiveCursor(arrow);
    auto* none = new D3dCursor(L"none", L"", L"none.tga", 32, 32, 0, 0, D3DFMT_A8R8G8B8, 0);
    // The new cursor has to load before the old one gives up its lock; in the other order a
    // failure would leave no cursor at all.
    EXPECT_FALSE(ErrorLines([&] { D3dCursor::SetActiveCursor(none); }).empty());
    EXPECT_EQ(res::g_ActiveCursor, arrow);
    EXPECT_EQ(arrow->GetState(), res::Locked);
    EXPECT_EQ(none->GetState(), res::Unloaded);
    D3dCursor::SetActiveCursor(nullptr);
    EXPECT_EQ(arrow->GetState(), res::Loaded);
}

} // namespace
