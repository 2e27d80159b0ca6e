// The device through the frame step: the clear colour read back, device loss
// with a default-pool object released and made again around the reset, a loss
// followed by the window minimised and restored, display-setting changes
// (flush mode only, a new resolution, a failed reset falling back), a new
// client size, and the default state block.
#include <functional>

#include "tests/game/frame/FrameworkFixture.hpp"

namespace {

// What the running test does in a frame. The framework is given the plain function below, which
// cannot capture anything, so the fixture's state gets in through this object.
std::function<void()> g_OnFrame;

void Frame()
{
    // An empty std::function throws when called, so a frame that runs while no hook is set has to
    // pass by.
    if (g_OnFrame)
        g_OnFrame();
}

// ASSERT in a helper leaves only the helper: after a failed call the rest is skipped and the test
// is marked failed, but goes on. Presenting is left to the frame step.
void ClearTo(D3DCOLOR color)
{
    ASSERT_EQ(frame::Dev->BeginScene(), D3D_OK);
    ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
    ASSERT_EQ(frame::Dev->EndScene(), D3D_OK);
}

D3DCOLOR Pixel(UINT x, UINT y)
{
    // If the read fails the colour stays 0, which matches none of the opaque colours the tests
    // expect.
    D3DCOLOR color = 0;
    EXPECT_EQ(D3D9Layer_ReadBackBufferPixel(frame::Dev, x, y, &color), D3D_OK);
    return color;
}

// Holds a default-pool surface as the resources do: made with the device and
// at every reset, released when the device is lost.
class DefaultPoolHolder : public frame::IFrameObject {
public:
    void OnCreate() override { Make(); }
    void OnResetDevice() override { Make(); }
    void OnLostDevice() override
    {
        // Direct3D 9 refuses a reset while a default-pool surface is still held, so switching this
        // off is enough to make the reset fail.
        if (ReleasesOnLoss)
            Free();
    }
    void OnDestroy() override { Free(); }

    bool ReleasesOnLoss = true;
    // Counts successful makes only, so it also counts resets: 1 after opening, 2 after the first
    // reset.
    int Made = 0;
    // The holder owns one reference. Null means released, which the tests check after a loss.
    IDirect3DSurface9* Surface = nullptr;

private:
    void Make()
    {
        // Whatever is still held goes first, so a second call without a loss in between does not
        // leak a surface.
        Free();
        ASSERT_EQ(frame::Dev->CreateOffscreenPlainSurface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &Surface, nullptr),
                  D3D_OK);
        ++Made;
    }
    void Free()
    {
        if (Surface != nullptr)
            Surface->Release();
        // Clearing the pointer lets Free() run again without releasing twice, as when a loss is
        // followed by the destruction.
        Surface = nullptr;
    }
};

// Puts the holder and a drawing callback into the framework. The window is not opened here: each
// test calls Open() itself, so it can set up the holder beforehand.
class DeviceTest : public frametest::FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        frame::AddFrameObject(&m_Holder);
        frame::g_FrameCallback = Frame;
        g_OnFrame = [this] {
            // Counted before the check for a lost device, so the tests can tell that frames go on
            // although nothing is drawn.
            ++m_Frames;
            if (!frame::g_DeviceLost)
                ClearTo(m_Color);
        };
    }
    void TearDown() override
    {
        FrameworkFixture::TearDown();
        // The hook captured this fixture, so it must not outlive it.
        g_OnFrame = nullptr;
    }

    // The events of the recording object during some frame steps.
    std::vector<std::string> Step(int frames = 1)
    {
        // Drops what was recorded earlier, so the returned list holds only the events of these
        // frames.
        Take();
        for (int i = 0; i < frames; ++i) {
            AdvanceMs(16);
            frame::ProcessFrame();
        }
        return Take();
    }

    // Starts from a copy of the settings in force, so only the fields touched by the change
    // differ. The parameter is a plain function pointer: the lambdas passed in cannot capture.
    // Nothing takes effect until the result goes to SetDisplaySettings().
    DisplaySettings Changed(void (*change)(DisplaySettings&))
    {
        DisplaySettings settings = frame::g_CurrentDisplaySettings;
        change(settings);
        return settings;
    }

    DefaultPoolHolder m_Holder;
    int m_Frames = 0;
    // Read anew in each frame, so a test that assigns another colour sees it after the next step.
    D3DCOLOR m_Color = 0xFF3366CC;
};

TEST_F(DeviceTest, TheFrameClearsAndPresentsTheBackBuffer)
{
    Open();
    Step();
    EXPECT_EQ(Pixel(0, 0), 0xFF3366CCu);
    // The last pixel of the 800 by 600 back buffer, which shows that the clear reached the far
    // corner.
    EXPECT_EQ(Pixel(799, 599), 0xFF3366CCu);
    m_Color = 0xFF102030;
    Step();
    EXPECT_EQ(Pixel(400, 300), 0xFF102030u);
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

TEST_F(DeviceTest, ALostDeviceIsResetWithItsDefaultPoolObjectsMadeAgain)
{
    Open();
    Step();
    ASSERT_EQ(m_Holder.Made, 1);
    D3D9Layer_LoseDevice(frame::Dev);
    // The first step after the loss only notices it and lets the objects release; the reset comes
    // in a later step. The framework counts itself as minimised from here on.
    EXPECT_EQ(Step(), (std::vector<std::string>{"obj:OnMinimize", "obj:OnLostDevice"}));
    EXPECT_TRUE(frame::g_DeviceLost);
    EXPECT_TRUE(frame::g_Minimized);
    EXPECT_EQ(m_Holder.Surface, nullptr);
    EXPECT_EQ(frame::g_DefaultState, nullptr);

    // While lost, frames go on without drawing; the next test finds it resettable.
    const int before = m_Frames;
    EXPECT_EQ(Step(), (std::vector<std::string>{"obj:OnPause", "obj:OnResetDevice", "obj:OnResume"}));
    EXPECT_EQ(m_Frames, before + 1);
    EXPECT_FALSE(frame::g_DeviceLost);
    EXPECT_EQ(m_Holder.Made, 2);
    EXPECT_NE(frame::g_DefaultState, nullptr);
    // Another frame is drawn before the pixel is read, so the check covers drawing on the device
    // after its reset.
    Step();
    EXPECT_EQ(Pixel(10, 10), 0xFF3366CCu);
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

TEST_F(DeviceTest, ALostDeviceWaitsWhileTheWindowIsInactive)
{
    Open();
    D3D9Layer_LoseDevice(frame::Dev);
    Step();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    // In the test above one step was enough for the reset; without the focus, three steps bring no
    // event at all.
    EXPECT_EQ(Step(3), std::vector<std::string>{});
    EXPECT_TRUE(frame::g_DeviceLost);
    // One step for the loss and three without the focus.
    EXPECT_EQ(m_Frames, 4) << "frames are stepped while lost";
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    Step();
    EXPECT_FALSE(frame::g_DeviceLost);
    EXPECT_EQ(m_Holder.Made, 2);
}

TEST_F(DeviceTest, ALossThenAMinimisedWindowIsToldToMinimiseOnceAndRestoreOnce)
{
    Open();
    D3D9Layer_LoseDevice(frame::Dev);
    EXPECT_EQ(Step(), (std::vector<std::string>{"obj:OnMinimize", "obj:OnLostDevice"}));
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Take("OnMinimize"), std::vector<std::string>{}) << "already minimised by the loss";
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // The restore is told while the device is still lost; the reset follows separately in the step
    // below.
    EXPECT_EQ(Take("OnRestore"), std::vector<std::string>{"obj:OnRestore"});
    EXPECT_FALSE(frame::g_Minimized);
    Step();
    EXPECT_FALSE(frame::g_DeviceLost);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Take("OnMinimize"), std::vector<std::string>{"obj:OnMinimize"}) << "a later minimise is told";
}

TEST_F(DeviceTest, AnUnfreedDefaultPoolObjectFailsTheResetWithAReport)
{
    // Set before Open(), so the holder keeps its surface through the loss that follows.
    m_Holder.ReleasesOnLoss = false;
    Open();
    D3D9Layer_LoseDevice(frame::Dev);
    // The first step notices the loss, the second tries the reset and fails because of the surface
    // still held.
    Step(2);
    EXPECT_TRUE(m_Quit) << "the window was asked to close";
    const std::vector<std::wstring> report = frametest::ReadErrorReport();
    // Ends the test on a shorter report, as the checks below index into its lines.
    ASSERT_GE(report.size(), 10u);
    EXPECT_NE(report[6].find(L"] Error while processing a frame."), std::wstring::npos);
    EXPECT_NE(report[7].find(L"] Cannot reset Direct3D Device. Unfreed resources after device loss?"),
              std::wstring::npos);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // line begins with the text.
    EXPECT_EQ(report[8].rfind(L"  (DirectXError,", 0), 0u);
}

TEST_F(DeviceTest, AFlushModeChangeNeedsNoReset)
{
    Open();
    frame::SetDisplaySettings(Changed([](DisplaySettings& s) { s.Flush = FLUSH_EVENT; }));
    EXPECT_TRUE(frame::g_DisplaySettingsPending) << "applied at the next frame step";
    EXPECT_EQ(frame::g_CurrentDisplaySettings.Flush, FLUSH_NONE);
    // An empty list means that no object was told of a loss or a reset.
    EXPECT_EQ(Step(3), std::vector<std::string>{});
    EXPECT_FALSE(frame::g_DisplaySettingsPending);
    EXPECT_EQ(frame::g_CurrentDisplaySettings.Flush, FLUSH_EVENT);
    EXPECT_NE(frame::g_FlushQuery, nullptr);

    frame::SetDisplaySettings(Changed([](DisplaySettings& s) { s.Flush = FLUSH_LOCK; }));
    EXPECT_EQ(Step(3), std::vector<std::string>{});
    // Each mode has its own helpers: the query belongs to FLUSH_EVENT and the two surfaces to
    // FLUSH_LOCK. A change must free those of the old mode, and FLUSH_NONE leaves neither.
    EXPECT_EQ(frame::g_FlushQuery, nullptr);
    EXPECT_NE(frame::g_FlushSurfaces[0], nullptr);
    EXPECT_NE(frame::g_FlushSurfaces[1], nullptr);
    EXPECT_EQ(Pixel(5, 5), 0xFF3366CCu);

    frame::SetDisplaySettings(Changed([](DisplaySettings& s) { s.Flush = FLUSH_NONE; }));
    Step();
    EXPECT_EQ(frame::g_FlushSurfaces[0], nullptr);
    EXPECT_EQ(frame::g_FlushSurfaces[1], nullptr);
    // Still the surface made at opening, so none of the three changes went through a reset.
    EXPECT_EQ(m_Holder.Made, 1);
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

TEST_F(DeviceTest, ANewResolutionResetsTheDeviceAndFitsTheWindow)
{
    Open();
    frame::SetDisplaySettings(Changed([](DisplaySettings& s) { s.RefreshRate = 85; }));
    EXPECT_FALSE(frame::g_DisplaySettingsPending) << "a window has no refresh rate";

    frame::SetDisplaySettings(Changed([](DisplaySettings& s) {
        s.BackBufferWidth = 1024;
        s.BackBufferHeight = 768;
    }));
    // A reset by choice differs from a loss: the objects are paused first and OnMinimize is not
    // told, and everything happens within one step.
    EXPECT_EQ(Step(), (std::vector<std::string>{"obj:OnPause", "obj:OnLostDevice", "obj:OnResetDevice",
                                                "obj:OnResume"}));
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 1024u);
    RECT client{};
    GetClientRect(frame::g_Wnd, &client);
    EXPECT_EQ(client.right - client.left, 1024);
    EXPECT_EQ(client.bottom - client.top, 768);
    // The 2D space is 600 units high, so the scale is 768 / 600 = 1.28.
    EXPECT_FLOAT_EQ(frame::g_2DScaleY, 1.28f);
    EXPECT_EQ(m_Holder.Made, 2);
    Step();
    EXPECT_EQ(Pixel(1023, 767), 0xFF3366CCu);
}

TEST_F(DeviceTest, AFailedResetFallsBackToThePreviousSettings)
{
    Open();
    frame::SetDisplaySettings(Changed([](DisplaySettings& s) {
        s.BackBufferWidth = 1024;
        s.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
    }));
    // The objects see the same four events as in a successful change: the failed attempt and the
    // fall-back both lie between one OnLostDevice and one OnResetDevice.
    EXPECT_EQ(Step(), (std::vector<std::string>{"obj:OnPause", "obj:OnLostDevice", "obj:OnResetDevice",
                                                "obj:OnResume"}));
    EXPECT_FALSE(frame::g_DisplaySettingsPending);
    // The width goes back too, although the sample type was changed along with it: the previous
    // settings return as a whole.
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 800u);
    EXPECT_EQ(frame::g_CurrentDisplaySettings.MultiSampleType, D3DMULTISAMPLE_NONE);
    Step(2);
    EXPECT_EQ(Pixel(799, 599), 0xFF3366CCu);
    EXPECT_FALSE(m_Quit);
    EXPECT_TRUE(frametest::ReadErrorReport().empty()) << "the fall-back reports nothing";
}

TEST_F(DeviceTest, WhileNotRenderingASettingsChangeIsAppliedAtOnce)
{
    Open();
    // With rendering off the change does not wait for a frame step, so it is neither pending nor
    // delayed below; the scale is 720 / 600 = 1.2.
    frame::g_ActiveRendering = false;
    frame::SetDisplaySettings(Changed([](DisplaySettings& s) { s.BackBufferHeight = 720; }));
    EXPECT_FALSE(frame::g_DisplaySettingsPending);
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferHeight, 720u);
    EXPECT_FLOAT_EQ(frame::g_2DScaleY, 1.2f);
    const int before = m_Frames;
    Pump();
    EXPECT_EQ(m_Frames, before + 1) << "the repaint runs a frame";
}

TEST_F(DeviceTest, ALostDeviceTakesNewSettingsAtItsReset)
{
    Open();
    D3D9Layer_LoseDevice(frame::Dev);
    Step();
    frame::SetDisplaySettings(Changed([](DisplaySettings& s) {
        s.BackBufferWidth = 640;
        s.BackBufferHeight = 480;
    }));
    // The device has to be reset anyway, so the new settings are not kept as a pending change but
    // used by that reset.
    EXPECT_FALSE(frame::g_DisplaySettingsPending);
    Step();
    EXPECT_FALSE(frame::g_DeviceLost);
    Step();
    EXPECT_EQ(Pixel(639, 479), 0xFF3366CCu);
    D3DCOLOR outside = 0;
    // Column 640 is the first one past the new width, so the refusal proves that the back buffer
    // really became smaller.
    EXPECT_EQ(D3D9Layer_ReadBackBufferPixel(frame::Dev, 640, 0, &outside), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, ANewClientSizeResetsTheDevice)
{
    Open();
    SendMessageW(frame::g_Wnd, WM_ENTERSIZEMOVE, 0, 0);
    // The wanted client area is turned into the outer window size, since SetWindowPos() counts the
    // borders and the caption.
    RECT rect{0, 0, 640, 400};
    AdjustWindowRect(&rect, frame::GetWindowStyle(frame::g_CurrentDisplaySettings), FALSE);
    SetWindowPos(frame::g_Wnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    // Events up to this point are dropped, so the list below holds only what leaving the size
    // change causes.
    Take();
    SendMessageW(frame::g_Wnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:OnLostDevice", "obj:OnResetDevice", "obj:OnResume"}));
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 640u);
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferHeight, 400u);
    // The height stays 600 units and the width follows the shape of the window: 640 / 400 * 600 =
    // 960.
    EXPECT_FLOAT_EQ(frame::Get2DWidth(), 960.0f);
    Step();
    EXPECT_EQ(Pixel(639, 399), 0xFF3366CCu);
}

TEST_F(DeviceTest, TheDefaultStateBlockIsRestored)
{
    Open();
    DWORD lighting = 0;
    frame::Dev->GetRenderState(D3DRS_LIGHTING, &lighting);
    // Both states must differ from their defaults before the restore for the test to mean
    // anything, so the starting value is confirmed first.
    ASSERT_EQ(lighting, static_cast<DWORD>(TRUE));
    frame::Dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    frame::Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    frame::RestoreDefaultState();
    frame::Dev->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
    DWORD z = 0;
    frame::Dev->GetRenderState(D3DRS_ZENABLE, &z);
    // The depth test was switched off as well, which shows that the block brings back more than
    // one state.
    EXPECT_EQ(z, static_cast<DWORD>(D3DZB_TRUE));
}

TEST_F(DeviceTest, ANewClientSizeWhileLostWaitsForTheReset)
{
    Open();
    D3D9Layer_LoseDevice(frame::Dev);
    Step();
    SendMessageW(frame::g_Wnd, WM_ENTERSIZEMOVE, 0, 0);
    RECT rect{0, 0, 640, 400};
    AdjustWindowRect(&rect, frame::GetWindowStyle(frame::g_CurrentDisplaySettings), FALSE);
    SetWindowPos(frame::g_Wnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(frame::g_Wnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(Take("OnLostDevice"), std::vector<std::string>{}) << "told once, at the loss";
    // The settings take the new size at once, but the device remains lost until the next step
    // resets it with that size.
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 640u);
    EXPECT_TRUE(frame::g_DeviceLost);
    Step();
    EXPECT_FALSE(frame::g_DeviceLost);
    Step();
    EXPECT_EQ(Pixel(639, 399), 0xFF3366CCu);
    EXPECT_FALSE(m_Quit);
}

} // namespace

