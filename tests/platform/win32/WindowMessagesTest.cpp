// Messages made from real SDL events: keys, characters, mouse, wheel, focus,
// minimising, closing; the asynchronous key state; quit and timers.
#include <algorithm>
#include <chrono>
#include <thread>

#include <windowsx.h>

#include "WindowFixture.hpp"

namespace {

using MessagesTest = WindowFixture;

// Bits 16 to 23 of a key message's lParam hold the scan code: 0x001E0001 gives 0x1E.
DWORD ScanCode(LPARAM lParam)
{
    return (static_cast<DWORD>(lParam) >> 16) & 0xFF;
}
bool Bit(LPARAM lParam, int bit)
{
    return (static_cast<DWORD>(lParam) >> bit) & 1;
}

// Each key is pressed, repeated and released, which must give two WM_KEYDOWN and one WM_KEYUP with
// the right bits in lParam.
TEST_F(MessagesTest, KeysGiveVirtualKeysAndTheLParamBits)
{
    // The virtual key follows the symbol and the scan code follows the place on the keyboard.
    // Keypad 8 without Num Lock and the arrow key share both VK_UP and 0x48, so only the extended
    // bit tells them apart; the same holds for the two Enter keys.
    struct CASE {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        WPARAM vk;
        DWORD scan;
        bool extended;
    };
    const CASE cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 0, 'A', 0x1E, false},
        {SDL_SCANCODE_Q, SDLK_a, 0, 'A', 0x10, false}, // a layout with A where QWERTY has Q
        {SDL_SCANCODE_5, SDLK_5, 0, '5', 0x06, false},
        {SDL_SCANCODE_F1, SDLK_F1, 0, VK_F1, 0x3B, false},
        {SDL_SCANCODE_F12, SDLK_F12, 0, VK_F12, 0x58, false},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, VK_LEFT, 0x4B, true},
        {SDL_SCANCODE_UP, SDLK_UP, 0, VK_UP, 0x48, true},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, VK_ESCAPE, 0x01, false},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, VK_RETURN, 0x1C, false},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, VK_SPACE, 0x39, false},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, VK_SHIFT, 0x2A, false},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, VK_SHIFT, 0x36, false},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, VK_CONTROL, 0x1D, true},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, VK_NUMPAD5, 0x4C, false},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, VK_UP, 0x48, false},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, VK_RETURN, 0x1C, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        PushKey(c.scancode, c.sym, true, false, c.mod);
        PushKey(c.scancode, c.sym, true, true, c.mod);
        PushKey(c.scancode, c.sym, false, false, c.mod);
        const std::vector<RECORDED> got = TakeMessages();
        // Some of these keys also produce characters, so only the key messages are kept for the
        // count.
        std::vector<RECORDED> keys;
        for (const RECORDED& r : got)
            if (r.message == WM_KEYDOWN || r.message == WM_KEYUP)
                keys.push_back(r);
        ASSERT_EQ(keys.size(), 3u);
        const UINT expected[] = {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP};
        // Bit 30 tells whether the key was down before the message: not for the first press, but
        // for the repeat and the release.
        const bool previous[] = {false, true, true};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(keys[i].message, expected[i]);
            EXPECT_EQ(keys[i].wParam, c.vk);
            EXPECT_EQ(keys[i].lParam & 0xFFFF, 1) << "repeat count";
            EXPECT_EQ(ScanCode(keys[i].lParam), c.scan);
            // Bit 24 marks an extended key, bit 29 says that Alt is held, and bit 31 is set only
            // on a release.
            EXPECT_EQ(Bit(keys[i].lParam, 24), c.extended);
            EXPECT_FALSE(Bit(keys[i].lParam, 29));
            EXPECT_EQ(Bit(keys[i].lParam, 30), previous[i]);
            EXPECT_EQ(Bit(keys[i].lParam, 31), i == 2);
        }
    }
}

TEST_F(MessagesTest, AltCombinationsAndF10AreSystemKeys)
{
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_X, SDLK_x, true);
    PushKey(SDL_SCANCODE_X, SDLK_x, false);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    PushKey(SDL_SCANCODE_F10, SDLK_F10, true);
    PushKey(SDL_SCANCODE_F10, SDLK_F10, false);
    const std::vector<RECORDED> got = TakeMessages();
    // The exact count also shows that Alt with X sends no character message here.
    ASSERT_EQ(got.size(), 6u);
    const UINT messages[] = {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP};
    const WPARAM keys[] = {VK_MENU, 'X', 'X', VK_MENU, VK_F10, VK_F10};
    // Releasing Alt is still a system message, but its Alt bit is already clear. F10 is a system
    // key without Alt and never has the bit.
    const bool context[] = {true, true, true, false, false, false};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, messages[i]) << i;
        EXPECT_EQ(got[i].wParam, keys[i]) << i;
        EXPECT_EQ(Bit(got[i].lParam, 29), context[i]) << i;
    }

    // Ctrl with Alt (AltGr) stays an ordinary key.
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_E, SDLK_e, true);
    const std::vector<RECORDED> altGr = TakeMessages();
    // The three presses send no character message either. The keys stay down and are let go in
    // TearDown.
    ASSERT_EQ(altGr.size(), 3u);
    EXPECT_EQ(altGr[2].message, static_cast<UINT>(WM_KEYDOWN));
}

// DefWindowProcW carries the whole chain: the system key press becomes WM_SYSCOMMAND, that sends
// WM_CLOSE, and that destroys the window.
TEST_F(MessagesTest, AltF4ClosesThroughTheDefaultProcedure)
{
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_F4, SDLK_F4, true);
    const std::vector<UINT> got = TakeMessageIds();
    const auto command = std::find(got.begin(), got.end(), static_cast<UINT>(WM_SYSCOMMAND));
    // If WM_SYSCOMMAND is missing the distance is 0 and the test stops here, before it would index
    // past the end. Three leaves room for the command, the close and the destroy.
    ASSERT_GE(std::distance(command, got.end()), 3);
    EXPECT_EQ(command[1], static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(got.back(), static_cast<UINT>(WM_DESTROY));
    EXPECT_FALSE(IsWindow(m_Wnd));
}

TEST_F(MessagesTest, TextBecomesOneCharacterMessageEach)
{
    // Six bytes in one event, one for the letter, two for the accented one and three for the euro
    // sign, make three messages.
    PushText("a\xC3\xA9\xE2\x82\xAC");
    const std::vector<RECORDED> got = TakeMessages();
    ASSERT_EQ(got.size(), 3u);
    const WPARAM chars[] = {L'a', 0xE9, 0x20AC};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].message, static_cast<UINT>(WM_CHAR));
        EXPECT_EQ(got[i].wParam, chars[i]);
    }

    // Keys without text get their character from TranslateMessage, right after the key.
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false);
    const std::vector<RECORDED> back = TakeMessages();
    // The press, its character and the release, with the character between the two key messages.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(back[1].wParam, 8u);
}

TEST_F(MessagesTest, MouseGivesClientCoordinatesAndButtonFlags)
{
    // Proc leaves out WM_SETCURSOR otherwise, and this test needs to see it.
    m_RecordAll = true;
    PushMotion(10, 20);
    PushButton(SDL_BUTTON_LEFT, true, 10, 20);
    PushButton(SDL_BUTTON_RIGHT, true, 11, 21);
    PushButton(SDL_BUTTON_LEFT, false, 11, 21);
    PushButton(SDL_BUTTON_RIGHT, false, 11, 21);
    PushButton(SDL_BUTTON_MIDDLE, true, 300, 200);
    PushButton(SDL_BUTTON_MIDDLE, false, 300, 200);
    std::vector<RECORDED> mouse;
    bool setCursor = false;
    for (const RECORDED& r : TakeMessages()) {
        if (r.message == WM_SETCURSOR) {
            setCursor = true;
            // The low word is the hit-test code, here for the client area.
            EXPECT_EQ(LOWORD(r.lParam), HTCLIENT);
        }
        if (r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST)
            mouse.push_back(r);
    }
    EXPECT_TRUE(setCursor);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "the class cursor, set by DefWindowProc";
    // The flags give the buttons held after the event: a press includes its own button and a
    // release no longer does. Releasing left while right is down therefore leaves only MK_RBUTTON.
    struct EXPECTED {
        UINT message;
        WPARAM flags;
        int x;
        int y;
    };
    const EXPECTED expected[] = {
        {WM_MOUSEMOVE, 0, 10, 20},
        {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 11, 21},
        {WM_LBUTTONUP, MK_RBUTTON, 11, 21},
        {WM_RBUTTONUP, 0, 11, 21},
        {WM_MBUTTONDOWN, MK_MBUTTON, 300, 200},
        {WM_MBUTTONUP, 0, 300, 200},
    };
    ASSERT_EQ(mouse.size(), std::size(expected));
    for (std::size_t i = 0; i < mouse.size(); ++i) {
        EXPECT_EQ(mouse[i].message, expected[i].message) << i;
        EXPECT_EQ(mouse[i].wParam, expected[i].flags) << i;
        EXPECT_EQ(GET_X_LPARAM(mouse[i].lParam), expected[i].x) << i;
        EXPECT_EQ(GET_Y_LPARAM(mouse[i].lParam), expected[i].y) << i;
    }

    // Held Shift and Ctrl show in the flags.
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushMotion(12, 22);
    // Switched off before TakeMessages pumps, as the filter works when a message arrives; the
    // mouse move is then the last one recorded.
    m_RecordAll = false;
    const std::vector<RECORDED> withKeys = TakeMessages();
    ASSERT_FALSE(withKeys.empty());
    EXPECT_EQ(withKeys.back().message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(withKeys.back().wParam, static_cast<WPARAM>(MK_SHIFT | MK_CONTROL));
}

// Both limits belong to the allowed range: 500 ms and 2 pixels still give a double click, while
// 501 ms or 3 pixels give a plain press.
TEST_F(MessagesTest, DoubleClicksNeedTheClassStyleTimeAndPlace)
{
    struct CASE {
        const char* name;
        UINT classStyle;
        LONGLONG gapMs;
        int dx;
        UINT second;
    };
    const CASE cases[] = {
        {"quick, same place", CS_DBLCLKS, 200, 0, WM_LBUTTONDBLCLK},
        {"at the time limit", CS_DBLCLKS, 500, 2, WM_LBUTTONDBLCLK},
        {"too late", CS_DBLCLKS, 501, 0, WM_LBUTTONDOWN},
        {"too far", CS_DBLCLKS, 100, 3, WM_LBUTTONDOWN},
        {"class without double clicks", 0, 100, 0, WM_LBUTTONDOWN},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The style belongs to the window class, so each case registers a new class and opens a
        // new window.
        Create(c.classStyle, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        TakeMessages();
        Click(SDL_BUTTON_LEFT, 50, 50);
        // The first click has to be handled before the clock moves; otherwise both clicks would be
        // handled at the same time and the gap would not count.
        Pump();
        AdvanceMs(c.gapMs);
        Click(SDL_BUTTON_LEFT, 50 + c.dx, 50);
        const std::vector<UINT> got = TakeMessageIds();
        // The double click takes the place of the second press, not in addition to it, and both
        // releases stay.
        EXPECT_EQ(got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP}));
    }
    // After a double click the next click starts again.
    Create(CS_DBLCLKS, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TakeMessages();
    // The clock stands still, so the third click is near enough to the second in time and place
    // and would count as another double click if the pair were not used up.
    for (int i = 0; i < 3; ++i)
        Click(SDL_BUTTON_RIGHT, 5, 5);
    EXPECT_EQ(TakeMessageIds(), (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP,
                                                   WM_RBUTTONDOWN, WM_RBUTTONUP}));
}

TEST_F(MessagesTest, WheelGivesDeltaPerNotchAtScreenCoordinates)
{
    // The pushed wheel events carry no position, so the motion sets the place they are reported
    // at.
    PushMotion(30, 40);
    PushWheel(1.0f);
    PushWheel(-2.0f);
    std::vector<RECORDED> wheel;
    for (const RECORDED& r : TakeMessages())
        if (r.message == WM_MOUSEWHEEL)
            wheel.push_back(r);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), WHEEL_DELTA);
    // One notch is 120, so the two events give 120 and -240; the sign is the direction.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].wParam), -2 * WHEEL_DELTA);
    // Wheel messages give screen coordinates, unlike the other mouse messages. Converted back,
    // they must match the motion above.
    POINT client{GET_X_LPARAM(wheel[0].lParam), GET_Y_LPARAM(wheel[0].lParam)};
    ASSERT_TRUE(ScreenToClient(m_Wnd, &client));
    EXPECT_EQ(client.x, 30);
    EXPECT_EQ(client.y, 40);
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, GET_X_LPARAM(wheel[0].lParam));
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
}

TEST_F(MessagesTest, FocusActivatesAndDeactivates)
{
    EXPECT_EQ(GetActiveWindow(), m_Wnd) << "a window shown normally is activated";
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::vector<RECORDED> lost = TakeMessages();
    // Losing the focus may also send WM_KILLFOCUS, which the fixture filters out. The window is
    // told before the application.
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].message, static_cast<UINT>(WM_ACTIVATE));
    EXPECT_EQ(LOWORD(lost[0].wParam), WA_INACTIVE);
    EXPECT_EQ(lost[1].message, static_cast<UINT>(WM_ACTIVATEAPP));
    EXPECT_EQ(lost[1].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    std::vector<RECORDED> gained = TakeMessages();
    ASSERT_EQ(gained.size(), 2u) << "a second gain changes nothing";
    // The order is the reverse of the loss: the application first, then the window.
    EXPECT_EQ(gained[0].message, static_cast<UINT>(WM_ACTIVATEAPP));
    EXPECT_EQ(gained[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(gained[1].message, static_cast<UINT>(WM_ACTIVATE));
    EXPECT_EQ(LOWORD(gained[1].wParam), WA_ACTIVE);
    EXPECT_EQ(GetForegroundWindow(), m_Wnd);
    // Counts only the one loss; the two gains add nothing.
    EXPECT_EQ(Win32Layer_GetDeactivationCount(m_Wnd), 1u);
}

TEST_F(MessagesTest, MinimiseAndRestoreSendSize)
{
    // Kept from before, because restoring must report this same size again.
    RECT client;
    ASSERT_TRUE(GetClientRect(m_Wnd, &client));
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    std::vector<RECORDED> minimised = TakeMessages();
    ASSERT_EQ(minimised.size(), 1u);
    EXPECT_EQ(minimised[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(minimised[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_TRUE(IsIconic(m_Wnd));

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    std::vector<RECORDED> restored = TakeMessages();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // The low word is the width and the high word the height. They equal right and bottom because
    // a client rectangle starts at 0, 0.
    EXPECT_EQ(LOWORD(restored[0].lParam), client.right);
    EXPECT_EQ(HIWORD(restored[0].lParam), client.bottom);
    EXPECT_FALSE(IsIconic(m_Wnd));

    // The calls of the program send the same, and minimising deactivates.
    ShowWindow(m_Wnd, SW_MINIMIZE);
    const std::vector<RECORDED> shown = TakeMessages();
    // At least two, since ShowWindow also deactivates the window and those messages follow the
    // size.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(shown[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    ShowWindow(m_Wnd, SW_RESTORE);
    // Restoring also activates the window again, so only the first message is looked at.
    EXPECT_EQ(TakeMessages().front().wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(GetActiveWindow(), m_Wnd);
}

TEST_F(MessagesTest, ResizeSendsSizeOnceWithTheClientSize)
{
    // Grown from the client size wanted to the size of the window with its frame. Left and top may
    // turn negative, so the width is the difference of the two sides.
    RECT frame{0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE));
    ASSERT_TRUE(SetWindowPos(m_Wnd, HWND_NOTOPMOST, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                             SWP_NOMOVE | SWP_NOZORDER));
    const std::vector<RECORDED> got = TakeMessages();
    ASSERT_EQ(got.size(), 1u) << "SDL's echo of the change is not sent again";
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_SIZE));
    // Holds the client size and not the size of the window passed to SetWindowPos.
    EXPECT_EQ(got[0].lParam, MAKELONG(640, 480));
    RECT client;
    ASSERT_TRUE(GetClientRect(m_Wnd, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    RECT window;
    ASSERT_TRUE(GetWindowRect(m_Wnd, &window));
    EXPECT_EQ(window.right - window.left, frame.right - frame.left);
}

TEST_F(MessagesTest, CloseGoesThroughCloseToDestroy)
{
    // Makes Proc answer WM_CLOSE itself, so DefWindowProcW never destroys the window.
    m_KeepOnClose = true;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(TakeMessageIds(), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_TRUE(IsWindow(m_Wnd)) << "a procedure that keeps WM_CLOSE keeps the window";

    m_KeepOnClose = false;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const std::vector<UINT> got = TakeMessageIds();
    // Only the first two messages and the last are fixed; others may come between them while the
    // window goes down.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(std::vector<UINT>(got.begin(), got.begin() + 2), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_EQ(got.back(), static_cast<UINT>(WM_DESTROY));
    EXPECT_FALSE(IsWindow(m_Wnd));
    // m_Wnd still holds the old handle, which a post must now refuse.
    EXPECT_FALSE(PostMessageW(m_Wnd, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// GetAsyncKeyState knows a key as soon as its event is pushed, while GetKeyState changes only when
// the message is taken from the queue.
TEST_F(MessagesTest, AsyncKeyStateFollowsPushedEventsAtOnce)
{
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushKey(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    // A key on one side sets both its own code and the general one, but not the code for the other
    // side.
    for (int vk : {VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_RSHIFT})
        EXPECT_TRUE(GetAsyncKeyState(vk) & 0x8000) << vk;
    EXPECT_FALSE(GetAsyncKeyState(VK_LSHIFT) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState('L') & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000) << "the message state follows the messages";
    Pump();
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);

    PushKey(SDL_SCANCODE_L, SDLK_l, true);
    EXPECT_TRUE(GetAsyncKeyState('L') & 0x8000);
    // No pump comes between press and release, so the state must change with the events alone.
    PushKey(SDL_SCANCODE_L, SDLK_l, false);
    PushKey(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
    EXPECT_FALSE(GetAsyncKeyState('L') & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
}

TEST_F(MessagesTest, QuitComesAfterPostedMessagesAndEndsGetMessage)
{
    // Posted first on purpose: quit is held back until the queue has nothing else to give.
    PostQuitMessage(7);
    ASSERT_TRUE(PostMessageW(m_Wnd, WM_USER + 1, 42, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1)) << "PM_NOREMOVE left it";
    EXPECT_EQ(msg.wParam, 42u);
    EXPECT_FALSE(PeekMessageW(&msg, m_Wnd, 0, 0, PM_NOREMOVE)) << "a window filter never sees the thread's quit";
    // Quit passes the key range although it lies outside it, and PM_NOREMOVE leaves it for
    // GetMessageW.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << "whatever the range";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // GetMessageW returns 0 for quit, which is what ends a message loop, and still fills in the
    // message with the exit code.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "quit is taken once";
}

TEST_F(MessagesTest, TimersFollowTheLayerClock)
{
    ASSERT_NE(SetTimer(m_Wnd, 5, 100, nullptr), 0u);
    // One millisecond short of the period must give nothing, and the next one makes the timer due.
    AdvanceMs(99);
    EXPECT_TRUE(TakeMessageIds().empty());
    AdvanceMs(1);
    std::vector<RECORDED> got = TakeMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(got[0].wParam, 5u);
    // Three whole periods pass without a pump, yet they are merged into a single message.
    AdvanceMs(350);
    EXPECT_EQ(TakeMessages().size(), 1u) << "a late timer fires once";
    ASSERT_TRUE(KillTimer(m_Wnd, 5));
    AdvanceMs(1000);
    EXPECT_TRUE(TakeMessages().empty());

    static int s_Calls = 0;
    // Without a window the id asked for is ignored and the call picks one, so KillTimer needs the
    // returned value.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++s_Calls; });
    ASSERT_NE(id, 0u);
    AdvanceMs(10);
    Pump();
    EXPECT_EQ(s_Calls, 1) << "a timer procedure is called by DispatchMessageW";
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessagesTest, GetMessageWaitsForInputFromAnotherThread)
{
    // Read on the test's own thread and copied into the lambda, so the other thread does nothing
    // but push the event.
    const Uint32 id = SdlId();
    std::thread pusher([id] {
        // The pause gives GetMessageW time to start waiting on an empty queue, which is the case
        // under test.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.keysym.scancode = SDL_SCANCODE_P;
        e.key.keysym.sym = SDLK_p;
        SDL_PushEvent(&e);
    });
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // Joined before any assertion, because a failing ASSERT returns at once and destroying a
    // joinable thread ends the program.
    pusher.join();
    // The event did not go through PushKey, so the key is noted by hand for TearDown to release.
    m_Held.push_back({SDL_SCANCODE_P, SDLK_p});
    ASSERT_TRUE(got);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('P'));
}

// The lParam of WM_TIMER can name a procedure to call. This one was never given to SetTimer, so
// DispatchMessageW must not call an address that merely arrived in a posted message.
TEST_F(MessagesTest, APostedTimerMessageCallsNothingItDoesNotKnow)
{
    static int s_Calls = 0;
    const TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++s_Calls; };
    ASSERT_TRUE(PostMessageW(m_Wnd, WM_TIMER, 9, reinterpret_cast<LPARAM>(proc)));
    Pump();
    EXPECT_EQ(s_Calls, 0);
}

} // namespace
