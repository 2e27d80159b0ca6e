// Window messages made from real SDL events, as the window procedure turns
// them into input and frame-object events: keys, characters, the mouse in the
// 2D space, relative-mouse mode, activation, pauses, minimising, timers,
// closing and the handler of errors in a message.
#include <stdexcept>

#include "tests/game/frame/FrameworkFixture.hpp"

namespace {

using frametest::Recorder;

class WindowProcTest : public frametest::FrameworkFixture {};

TEST_F(WindowProcTest, KeysAndCharactersGoToTheInputObjectsInOrderUntilHandled)
{
    // The fixture has registered its own object already, so this one comes second in the input
    // order.
    Recorder second("second", m_Log);
    frame::AddInputObject(&second);
    Open();
    // Drops the events that opening the window has logged, so the next Take starts empty.
    Take();

    PushKey(SDL_SCANCODE_A, SDLK_a, true);
    // The two bytes after the letter are the UTF-8 form of U+00E9, which must arrive as the single
    // character 233.
    PushText("a\xC3\xA9");
    PushKey(SDL_SCANCODE_A, SDLK_a, false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:KeyDown 65", "second:KeyDown 65", "obj:Char 97", "second:Char 97",
                                                "obj:Char 233", "second:Char 233", "obj:KeyUp 65",
                                                "second:KeyUp 65"}));

    // Once the first object reports the input as handled, the second one sees nothing of it.
    m_Object.HandlesInput = true;
    PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
    PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
    // Escape gives a character message too, though no text event was pushed: the layer makes Char
    // 27 from the key press.
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:KeyDown 27", "obj:Char 27", "obj:KeyUp 27"}));

    // With Alt, and F10, keys are system keys: no input object sees them.
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_X, SDLK_x, true);
    PushKey(SDL_SCANCODE_X, SDLK_x, false);
    // Alt is released before F10 is pressed, so that F10 is tested as a system key by itself.
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    PushKey(SDL_SCANCODE_F10, SDLK_F10, true);
    PushKey(SDL_SCANCODE_F10, SDLK_F10, false);
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(WindowProcTest, KeyStateCountsOnlyWhileActive)
{
    Open();
    // The left Ctrl key is asked for below by the code that covers both sides.
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    Pump();
    EXPECT_TRUE(frame::IsKeyDown(VK_CONTROL));
    // The key is not released here. Losing the focus alone must make it read as up, or it would
    // seem held while another window has the input.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_FALSE(frame::IsKeyDown(VK_CONTROL));
}

TEST_F(WindowProcTest, MouseButtonsAndWheelArriveIn2DUnits)
{
    Open();
    Take();
    PushMotion(200, 150);
    PushButton(SDL_BUTTON_LEFT, true, 400, 300);
    PushButton(SDL_BUTTON_LEFT, false, 400, 300);
    // A second press at the same place, with no time passed in between, counts as a double click
    // and replaces the ordinary press.
    PushButton(SDL_BUTTON_LEFT, true, 400, 300);
    PushButton(SDL_BUTTON_LEFT, false, 400, 300);
    PushButton(SDL_BUTTON_RIGHT, true, 10, 20);
    PushButton(SDL_BUTTON_RIGHT, false, 10, 20);
    PushButton(SDL_BUTTON_MIDDLE, true, 799, 599);
    PushButton(SDL_BUTTON_MIDDLE, false, 799, 599);
    // The numbers after Button are the button (0 left, 1 middle, 2 right), then the action (0
    // down, 1 up, 2 double click), then the place in 2D units.
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:Move 200,150", "obj:Button 0 0 400,300", "obj:Button 0 1 400,300",
                                                "obj:Button 0 2 400,300", "obj:Button 0 1 400,300",
                                                "obj:Button 2 0 10,20", "obj:Button 2 1 10,20",
                                                "obj:Button 1 0 799,599", "obj:Button 1 1 799,599"}));
    EXPECT_EQ(GetCapture(), nullptr) << "captured while a button is held only";

    // The wheel events carry no position of their own here, so they are expected at the place of
    // this last move.
    PushMotion(100, 50);
    PushWheel(1);
    PushWheel(-2);
    // The lines per notch are taken from the framework's variable rather than written as a number,
    // so the expected text follows its value. Two notches down give minus twice that.
    const std::string lines = std::to_string(frame::g_WheelScrollLines);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:Move 100,50", "obj:Wheel " + lines + " 100,50",
                                                "obj:Wheel -" + std::to_string(2 * frame::g_WheelScrollLines) +
                                                    " 100,50"}));
}

TEST_F(WindowProcTest, ALargerBackBufferKeepsTheSame2DPoints)
{
    // The scale is 1024 / 800 = 1.28 on both axes, so pixel 512,384 is the 2D point 400,300.
    Open({{L"BackBufferWidth", L"1024"}, {L"BackBufferHeight", L"768"}});
    Take();
    PushButton(SDL_BUTTON_LEFT, true, 512, 384);
    PushButton(SDL_BUTTON_LEFT, false, 512, 384);
    EXPECT_EQ(Take("Button"), (std::vector<std::string>{"obj:Button 0 0 400,300", "obj:Button 0 1 400,300"}));
}

TEST_F(WindowProcTest, RelativeMouseReportsMovementsAndSkipsTheRecentring)
{
    Open();
    PushMotion(700, 500);
    // The move has to be processed before the cursor position is saved, as 700,500 is the place
    // expected back at the end.
    Pump();
    // Saving comes before centring; the other way round the centre itself would be saved as the
    // place to return to.
    frame::SaveCursorPos();
    frame::CenterCursor();
    frame::g_RelativeMouse = true;
    // Drops the moves caused by the set-up, so only relative movements are compared below.
    Take();
    const POINT centre = frame::g_CursorCenter;

    // One real move at a time, as a mouse gives them.
    PushMotion(centre.x + 10, centre.y - 4);
    // Lets the window procedure put the cursor back in the centre before the next move. The second
    // move is then measured from the centre and gives 3,0.
    Pump();
    PushMotion(centre.x + 3, centre.y);
    EXPECT_EQ(Take("Move"), (std::vector<std::string>{"obj:Move 10,-4", "obj:Move 3,0"}))
        << "each real move once; the moves back to the centre are not reported";
    POINT cursor{};
    GetCursorPos(&cursor);
    // GetCursorPos gives screen coordinates while the centre is in client coordinates, so the
    // point is converted before comparing.
    ScreenToClient(frame::g_Wnd, &cursor);
    EXPECT_EQ(cursor.x, centre.x);
    EXPECT_EQ(cursor.y, centre.y);

    // Buttons and the wheel report the place the cursor was taken from.
    PushButton(SDL_BUTTON_LEFT, true, centre.x, centre.y);
    PushButton(SDL_BUTTON_LEFT, false, centre.x, centre.y);
    PushWheel(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:Button 0 0 700,500", "obj:Button 0 1 700,500",
                                                "obj:Wheel " + std::to_string(frame::g_WheelScrollLines) +
                                                    " 700,500"}));

    // The mode is switched off before the cursor goes back, so the jump to the old place is not
    // taken for a movement.
    frame::g_RelativeMouse = false;
    frame::RestoreCursorPos();
    GetCursorPos(&cursor);
    ScreenToClient(frame::g_Wnd, &cursor);
    EXPECT_EQ(cursor.x, 700);
    EXPECT_EQ(cursor.y, 500);
}

TEST_F(WindowProcTest, RelativeMouseWhileInactive)
{
    Open();
    frame::SaveCursorPos();
    frame::CenterCursor();
    frame::g_RelativeMouse = true;
    Take();
    const POINT centre = frame::g_CursorCenter;
    // The focus loss is queued ahead of the move, so the move is handled by an inactive window.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushMotion(centre.x + 50, centre.y + 40);
    // A move is still delivered, but with 0,0 instead of the 50,40 that an active window would
    // report.
    EXPECT_EQ(Take("Move"), (std::vector<std::string>{"obj:Move 0,0"})) << "inactive, moves carry nothing";

    // Coming back takes the cursor from where it was then and centres it.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    // Activation overwrites the saved position with where the cursor is now. RestoreCursorPos
    // would therefore lead to this place and not to the one saved at the start.
    EXPECT_EQ(frame::g_SavedCursorPos.x, centre.x + 50);
    EXPECT_EQ(frame::g_SavedCursorPos.y, centre.y + 40);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(frame::g_Wnd, &cursor);
    EXPECT_EQ(cursor.x, centre.x);
    EXPECT_EQ(cursor.y, centre.y);
}

TEST_F(WindowProcTest, ActivationCountsAndPausesOfTheFramework)
{
    Open();
    EXPECT_EQ(frame::g_ActiveCount, 1) << "the new window is active";
    EXPECT_TRUE(frame::g_Activated);
    Take();

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:OnDeactivate"}));
    EXPECT_EQ(frame::g_ActiveCount, 0);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:OnActivate"}));
    // Sent straight to the window procedure, so that activations can be repeated without a focus
    // change between them.
    SendMessageW(frame::g_Wnd, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "a second activation changes nothing";
    EXPECT_EQ(frame::g_ActiveCount, 1);
    SendMessageW(frame::g_Wnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(frame::g_Wnd, WM_ACTIVATE, WA_INACTIVE, 0);
    // The count has no floor: two deactivations take it from 1 through 0 to -1. It stops at 1 only
    // on the way up.
    EXPECT_EQ(frame::g_ActiveCount, -1) << "each deactivation counts";
    // Two activations answer the two deactivations, and Take drops whatever they logged.
    SendMessageW(frame::g_Wnd, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageW(frame::g_Wnd, WM_ACTIVATE, WA_ACTIVE, 0);
    Take();

    // Pauses nest. The first enter broadcasts OnPause and the second only counts; of the two exits
    // only the last one broadcasts OnResume.
    SendMessageW(frame::g_Wnd, WM_ENTERMENULOOP, 0, 0);
    SendMessageW(frame::g_Wnd, WM_ENTERMENULOOP, 0, 0);
    SendMessageW(frame::g_Wnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(frame::g_Wnd, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageW(frame::g_Wnd, WM_EXITMENULOOP, 0, 0);
    SendMessageW(frame::g_Wnd, WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:OnPause", "obj:OnResume"}))
        << "activation while paused is counted but not broadcast";
    EXPECT_EQ(frame::g_PauseCount, 0);

    // Moving or sizing the window by hand pauses in the same way as an open menu.
    SendMessageW(frame::g_Wnd, WM_ENTERSIZEMOVE, 0, 0);
    SendMessageW(frame::g_Wnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"obj:OnPause", "obj:OnResume"}));
}

TEST_F(WindowProcTest, MinimisingAndRestoring)
{
    Open();
    Take();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    const std::vector<std::string> minimised = Take();
    // Searched for rather than compared as a whole list, so other events that come along with
    // minimising are allowed.
    EXPECT_NE(std::find(minimised.begin(), minimised.end(), "obj:OnMinimize"), minimised.end());
    EXPECT_TRUE(frame::g_Minimized);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    const std::vector<std::string> restored = Take();
    EXPECT_NE(std::find(restored.begin(), restored.end(), "obj:OnRestore"), restored.end());
    EXPECT_FALSE(frame::g_Minimized);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Take("OnRestore"), std::vector<std::string>{}) << "restored only from minimised";

    PushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    Pump();
    EXPECT_TRUE(frame::g_Maximized);
    // The same restore event also ends the maximised state, so both flags depend on it.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Pump();
    EXPECT_FALSE(frame::g_Maximized);
}

TEST_F(WindowProcTest, SystemMessages)
{
    Open();
    SetTimer(frame::g_Wnd, 7, 10, nullptr);
    // 15 ms contain one period of 10 ms but not two, so exactly one tick is due.
    AdvanceMs(15);
    Pump();
    // Take pumps messages again, so the timer is stopped first to keep the count at one.
    KillTimer(frame::g_Wnd, 7);
    EXPECT_EQ(Take("OnTimer"), (std::vector<std::string>{"obj:OnTimer 7"}));

    EXPECT_EQ(SendMessageW(frame::g_Wnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), BROADCAST_QUERY_DENY);
    // lParam is null here, so the handler must return 0 without writing through it.
    EXPECT_EQ(SendMessageW(frame::g_Wnd, WM_GETMINMAXINFO, 0, 0), 0);

    frame::g_D3dCursor = true;
    // TRUE tells Windows that the cursor is dealt with, which keeps the default handling from
    // setting the class cursor again.
    EXPECT_EQ(SendMessageW(frame::g_Wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(frame::g_Wnd), HTCLIENT), TRUE);
    EXPECT_EQ(GetCursor(), nullptr) << "the system cursor is hidden for the device's";
    frame::g_D3dCursor = false;

    // In full screen the window has no borders to size and no moves or maximising.
    frame::g_CurrentDisplaySettings.FullScreen = true;
    EXPECT_EQ(SendMessageW(frame::g_Wnd, WM_NCHITTEST, 0, 0), HTCLIENT);
    // The command is answered here and goes no further, which is why the window is still not
    // zoomed after the pump.
    EXPECT_EQ(SendMessageW(frame::g_Wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0), TRUE);
    Pump();
    EXPECT_FALSE(IsZoomed(frame::g_Wnd));
    // Only the flag was changed, not the device or the window, so it is put back before the
    // fixture closes them.
    frame::g_CurrentDisplaySettings.FullScreen = false;
}

TEST_F(WindowProcTest, APaintRunsAFrameOnlyWhileActiveRenderingIsOff)
{
    Open();
    frame::Invalidate();
    Pump();
    // The fixture pumps messages without the loop of frame::Run, so a paint is the only thing here
    // that could run a frame.
    EXPECT_EQ(frame::g_FrameNumber, 0u);
    frame::g_ActiveRendering = false;
    frame::Invalidate();
    Pump();
    EXPECT_EQ(frame::g_FrameNumber, 1u);
}

TEST_F(WindowProcTest, ClosingReleasesTheDeviceBeforeOnDestroyAndPostsQuit)
{
    bool deviceGoneAtDestroy = false;
    // Checked at the moment of the event: objects must not use the device in OnDestroy, as it has
    // been released by then.
    m_Object.OnEvent = [&](const std::string& event) {
        if (event == "OnDestroy")
            deviceGoneAtDestroy = frame::Dev == nullptr && frame::g_DefaultState == nullptr;
    };
    Open();
    Take();
    // Kept because the global handle is cleared by the close.
    const HWND wnd = frame::g_Wnd;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const std::vector<std::string> events = Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "obj:OnDestroy"), events.end());
    EXPECT_TRUE(deviceGoneAtDestroy);
    EXPECT_TRUE(m_Quit);
    EXPECT_EQ(m_QuitCode, 0);
    EXPECT_EQ(frame::g_Wnd, nullptr);
    EXPECT_EQ(frame::g_D3d, nullptr);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_THROW(frame::Exit(), common::Error) << "no window left to close";
}

TEST_F(WindowProcTest, AnErrorInAMessageIsReportedAndClosesTheWindow)
{
    Open();
    // The whole text of the event is matched, so only the press of this key throws and opening and
    // closing go on undisturbed.
    m_Object.Throws = {"KeyDown 66"};
    PushKey(SDL_SCANCODE_B, SDLK_b, true);
    // The error is caught within the window procedure and doesn't come out of the pump, which goes
    // on to the close message posted by the handler.
    Pump();
    EXPECT_TRUE(m_Quit) << "the window closes through the posted close message";
    const std::vector<std::wstring> report = frametest::ReadErrorReport();
    ASSERT_GE(report.size(), 9u);
    EXPECT_EQ(report[5], L"Error");
    EXPECT_EQ(report[6].rfind(L"  [Framework,", 0), 0u);
    // 0x100 is WM_KEYDOWN and 0x42 is 66, the key B. The value of lParam is left open, as it packs
    // the scan code and other details of the key.
    EXPECT_NE(report[6].find(L"] Error while processing Win32API message (uMsg=0x100, wParam=0x42, lParam=0x"),
              std::wstring::npos);
    EXPECT_EQ(report[6].back(), L')');
    // The report lists the outer context first and the original cause below it.
    EXPECT_EQ(report[7], L"  [Test,1] obj failed in KeyDown 66");
}

TEST_F(WindowProcTest, ForeignExceptionsInAMessageBecomeErrors)
{
    Open();
    m_Object.Throws = {"Char 120"};
    // Replaces the recorder's own error with a standard exception, which the handler has to
    // convert before it can add its context.
    m_Object.Thrower = [] { throw std::runtime_error("bad char"); };
    PushText("x");
    Pump();
    EXPECT_TRUE(frametest::ReportHas(L"] (std-c++) bad char"));
    // 0x102 is WM_CHAR and 0x78 is 120, the letter x.
    EXPECT_TRUE(frametest::ReportHas(L"Error while processing Win32API message (uMsg=0x102, wParam=0x78"));
}

} // namespace
