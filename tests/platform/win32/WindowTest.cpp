// Window geometry, styles, painting, cursor and the system calls of the window part.
#include <pthread.h>
#include <sched.h>

#include <commctrl.h>

#include "WindowFixture.hpp"

namespace {

using WindowTest = WindowFixture;

// AdjustWindowRect turns the wanted client area, 0, 0, 800, 600, into the outer rectangle, so its
// left and top are zero or negative. The outer width and height taken from it, once given to
// SetWindowPos, must leave a client area of exactly 800 x 600 for a framed, a bare and a
// caption-only style.
TEST_F(WindowTest, AdjustedRectangleGivesTheWantedClientSize)
{
    for (DWORD style : {DWORD(WS_OVERLAPPEDWINDOW), DWORD(WS_POPUP), DWORD(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)}) {
        SCOPED_TRACE(style);
        RECT frame{0, 0, 800, 600};
        ASSERT_TRUE(AdjustWindowRect(&frame, style, FALSE));
        if (style == WS_POPUP)
            EXPECT_EQ(frame.right - frame.left, 800) << "a popup has no frame";
        else
            EXPECT_GT(frame.bottom - frame.top, 600);
        Create(CS_DBLCLKS, style | WS_VISIBLE);
        // SWP_NOZORDER makes the call ignore HWND_TOP; only the position and the outer size take
        // effect.
        ASSERT_TRUE(SetWindowPos(m_Wnd, HWND_TOP, 10, 20, frame.right - frame.left, frame.bottom - frame.top,
                                 SWP_NOZORDER));
        RECT client;
        ASSERT_TRUE(GetClientRect(m_Wnd, &client));
        EXPECT_EQ(client.right, 800);
        EXPECT_EQ(client.bottom, 600);
        POINT origin{0, 0};
        ASSERT_TRUE(ClientToScreen(m_Wnd, &origin));
        // The window's corner is at 10, 20 and the client area starts inside it by the border.
        // With a frame.left of -8, the client origin would be at x = 10 + 8 = 18.
        EXPECT_EQ(origin.x, 10 - frame.left);
        EXPECT_EQ(origin.y, 20 - frame.top);
    }
}

TEST_F(WindowTest, CreationSendsCreateThenSizeAndActivation)
{
    // Set before Create, because the messages under test arrive while the window is being created.
    m_RecordAll = true;
    Create(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Moves, focus changes and painting are left out. The rest is compared as a whole list, so an
    // extra message fails the test as much as a wrong order does.
    std::vector<UINT> got;
    for (const RECORDED& r : TakeMessages())
        if (r.message != WM_MOVE && r.message != WM_SETFOCUS && r.message != WM_KILLFOCUS &&
            r.message != WM_PAINT && r.message != WM_ERASEBKGND)
            got.push_back(r.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_ACTIVATEAPP, WM_ACTIVATE}));

    Create(0, WS_OVERLAPPEDWINDOW);
    EXPECT_FALSE(IsWindowVisible(m_Wnd)) << "hidden until shown";
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // ShowWindow answers whether the window was visible before, so FALSE is the right answer for a
    // window shown for the first time.
    EXPECT_FALSE(ShowWindow(m_Wnd, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(m_Wnd));
    EXPECT_EQ(GetActiveWindow(), m_Wnd);
}

TEST_F(WindowTest, LongValuesAndStyles)
{
    // The setter returns the value it replaces, which shows that the user data held the fixture's
    // pointer. It is put back two lines below, before the window is used further.
    EXPECT_EQ(SetWindowLongPtrW(m_Wnd, GWLP_USERDATA, 1234), reinterpret_cast<LONG_PTR>(this));
    EXPECT_EQ(GetWindowLongPtrW(m_Wnd, GWLP_USERDATA), 1234);
    SetWindowLongPtrW(m_Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_Wnd, GWL_STYLE));
    // WS_OVERLAPPEDWINDOW is several bits together, so the masked style is compared with the whole
    // mask; a test for non-zero would pass with just one of them set.
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(style & WS_VISIBLE);
    SetWindowLongW(m_Wnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(m_Wnd, GWL_STYLE)), static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    ShowWindow(m_Wnd, SW_MINIMIZE);
    // The style was replaced without this bit above, so minimizing must have added it to the
    // stored value.
    EXPECT_TRUE(GetWindowLongW(m_Wnd, GWL_STYLE) & WS_MINIMIZE);

    EXPECT_TRUE(SetWindowTextW(m_Wnd, L"Tidewick \u00e9"));
    WCHAR title[32];
    // The length counts UTF-16 units without the terminator: eight letters, the space and the
    // accented letter make 10. SDL holds the same title as UTF-8, where the last letter takes two
    // bytes.
    EXPECT_EQ(GetWindowTextW(m_Wnd, title, 32), 10);
    EXPECT_STREQ(SDL_GetWindowTitle(m_Sdl), "Tidewick \xC3\xA9");
}

TEST_F(WindowTest, PaintComesWhenNothingElseIsQueuedUntilValidated)
{
    m_RecordAll = true;
    TakeMessages();
    InvalidateRect(m_Wnd, nullptr, TRUE);
    // Posted after the invalidation and yet expected first, because WM_PAINT is made only once the
    // queue has nothing else. A window left unvalidated would keep getting WM_PAINT, so the single
    // one in the list matters too.
    ASSERT_TRUE(PostMessageW(m_Wnd, WM_USER, 0, 0));
    std::vector<UINT> got;
    for (const RECORDED& r : TakeMessages())
        if (r.message != WM_SETCURSOR)
            got.push_back(r.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_PAINT, WM_ERASEBKGND})) << "DefWindowProc validates";

    InvalidateRect(m_Wnd, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT directly instead of waiting for an empty queue. The FALSE above
    // asks for no erasing, so WM_ERASEBKGND must be missing.
    ASSERT_TRUE(UpdateWindow(m_Wnd));
    EXPECT_EQ(TakeMessageIds(), (std::vector<UINT>{WM_PAINT})) << "sent at once, without erasing";
}

TEST_F(WindowTest, CaptureAndCursor)
{
    EXPECT_EQ(SetCapture(m_Wnd), nullptr);
    EXPECT_EQ(GetCapture(), m_Wnd);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);

    // ShowCursor keeps a count and returns its new value; the cursor shows while it is 0 or more.
    // Hiding takes it from 0 to -1, showing brings it back to 0, and SDL's own state has to
    // follow.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    SetCursor(arrow);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);

    // SetCursorPos inside the window arrives as a mouse move.
    POINT origin{0, 0};
    ClientToScreen(m_Wnd, &origin);
    // Empties the queue, so that the single message counted below can only come from SetCursorPos.
    TakeMessages();
    ASSERT_TRUE(SetCursorPos(origin.x + 25, origin.y + 35));
    POINT pos;
    ASSERT_TRUE(GetCursorPos(&pos));
    EXPECT_EQ(pos.x, origin.x + 25);
    const std::vector<RECORDED> got = TakeMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    // The cursor is set in screen coordinates but the message carries client ones, x in the low
    // word and y in the high word: 35 * 65536 + 25 = 2293785.
    EXPECT_EQ(got[0].lParam, MAKELONG(25, 35));
}

TEST_F(WindowTest, SystemMetricsComeFromTheDisplay)
{
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), mode.w);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), mode.h);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    InitCommonControls();
}

TEST_F(WindowTest, ThreadAffinityAnswersThePreviousMaskAndLeavesTheThreadAlone)
{
    cpu_set_t before;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(before), &before), 0);
    const DWORD_PTR first = SetThreadAffinityMask(GetCurrentThread(), 1);
    EXPECT_NE(first, 0u);
    // Restoring the first mask must return the 1 set just before, so the mask is remembered
    // between calls.
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), first), 1u);
    cpu_set_t after;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(after), &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
    // Zero is both the failure value and the refused mask, so the last error is what tells the
    // reason.
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowTest, ClassesAreRegisteredOnceAndNeedAnExistingClass)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = m_ClassName.c_str();
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(CreateWindowW(L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowTest, DestroyingFromTheDestroyMessageDestroysOnce)
{
    m_DestroyAgain = true;
    ASSERT_TRUE(DestroyWindow(m_Wnd));
    int destroys = 0;
    for (const RECORDED& r : TakeMessages())
        destroys += r.message == WM_DESTROY ? 1 : 0;
    // WM_DESTROY is counted rather than the list compared, since other messages may come with the
    // destruction.
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(IsWindow(m_Wnd));
    EXPECT_FALSE(DestroyWindow(m_Wnd));
}

} // namespace
