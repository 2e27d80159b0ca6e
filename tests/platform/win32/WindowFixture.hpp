// A visible test window whose procedure records every message, and helpers
// that push real SDL events for the layer to translate.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <SDL.h>
#include <windows.h>

#include "win32_layer.h"
#include "win32_window_layer.h"

// One message as the window procedure received it, kept in order of arrival.
struct RECORDED {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The Push helpers queue SDL events, Pump lets the layer turn them into messages, Proc records
// these, and TakeMessages hands them to the test. Nothing pushed shows up in m_Messages until
// something pumps.
class WindowFixture : public ::testing::Test {
protected:
    // Messages the test looks at; the others (focus, paint, set cursor) are
    // recorded only when asked for.
    static bool IsNoise(UINT message)
    {
        return message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_PAINT ||
               message == WM_ERASEBKGND || message == WM_SETCURSOR || message == WM_MOVE ||
               message == WM_NCDESTROY || message == WM_CAPTURECHANGED;
    }

    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Zero until WM_CREATE has stored the pointer, so messages sent before that pass to
        // DefWindowProcW unrecorded.
        auto* self = reinterpret_cast<WindowFixture*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (msg == WM_CREATE) {
            // lpCreateParams is the fixture pointer that Create passes as the last argument of
            // CreateWindowExW.
            self = static_cast<WindowFixture*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        if (self) {
            // Recording comes before the handling below, so a message stands ahead of the ones its
            // handling sends: WM_CLOSE before WM_DESTROY.
            if (self->m_RecordAll || !IsNoise(msg))
                self->m_Messages.push_back(RECORDED{msg, wParam, lParam});
            // Returning here keeps the message from DefWindowProcW, which would destroy the
            // window.
            if (msg == WM_CLOSE && self->m_KeepOnClose)
                return 0;
            // Lets a test ask for a second DestroyWindow while the first is still under way.
            if (msg == WM_DESTROY && self->m_DestroyAgain)
                DestroyWindow(hWnd);
        }
        return DefWindowProcW(hWnd, msg, wParam, lParam);
    }

    void SetUp() override
    {
        ASSERT_TRUE(Win32Layer_StartVideo());
        // With the test clock on, timers and double-click times move only through AdvanceMs and
        // not with the speed of the machine.
        Win32Layer_SetTestPerformanceCounter(true, 1000000);
        Create(CS_DBLCLKS, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        m_Messages.clear();
    }

    void TearDown() override
    {
        // Events still queued are delivered while the window exists. The window then goes before
        // its class, since a class with a living window cannot be unregistered, and the real clock
        // returns last.
        Pump();
        if (IsWindow(m_Wnd))
            DestroyWindow(m_Wnd);
        UnregisterClassW(m_ClassName.c_str(), nullptr);
        ReleaseKeys();
        Win32Layer_SetTestPerformanceCounter(false, 0);
    }

    // May be called again within a test to get another class style; the earlier window and class
    // are removed first, so one of each is left for TearDown.
    void Create(UINT classStyle, DWORD style)
    {
        if (m_Wnd) {
            DestroyWindow(m_Wnd);
            UnregisterClassW(m_ClassName.c_str(), nullptr);
        }
        // The number makes every class name new, as in TidewickTest1 and then TidewickTest2.
        m_ClassName = L"TidewickTest" + std::to_wstring(++s_Classes);
        WNDCLASSW wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = Proc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        wc.lpszClassName = m_ClassName.c_str();
        ASSERT_NE(RegisterClassW(&wc), 0);
        // Drops what the destruction of an earlier window recorded.
        m_Messages.clear();
        m_Wnd = CreateWindowExW(0, m_ClassName.c_str(), L"Test", style, 100, 100, 400, 300, nullptr, nullptr,
                                nullptr, this);
        ASSERT_NE(m_Wnd, nullptr);
        // A plain pointer that does not keep the SDL window alive; it serves to look up the window
        // id for pushed events.
        m_Sdl = Win32Layer_ShareSdlWindow(m_Wnd).get();
        Pump();
    }

    // Translates and dispatches everything queued, as a message loop does.
    void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Quit is noted for the test and the loop goes on, so messages behind it are still
            // delivered.
            if (msg.message == WM_QUIT) {
                m_Quit = true;
                m_QuitCode = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    std::vector<RECORDED> TakeMessages()
    {
        Pump();
        std::vector<RECORDED> taken;
        // The swap leaves m_Messages empty, so no message is returned twice.
        taken.swap(m_Messages);
        return taken;
    }

    std::vector<UINT> TakeMessageIds()
    {
        std::vector<UINT> ids;
        for (const RECORDED& r : TakeMessages())
            ids.push_back(r.message);
        return ids;
    }

    Uint32 SdlId() const { return SDL_GetWindowID(m_Sdl); }

    void PushKey(SDL_Scancode scancode, SDL_Keycode sym, bool down, bool repeat = false, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SdlId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        // Only the keys still down are kept, however many a long test taps.
        const auto held = std::find(m_Held.begin(), m_Held.end(), std::pair{scancode, sym});
        if (down)
            m_Held.push_back({scancode, sym});
        else if (held != m_Held.end())
            m_Held.erase(held);
    }

    void PushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SdlId();
        // The event holds its text in a fixed array, so longer text is cut to fit.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void PushMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SdlId();
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void PushButton(Uint8 button, bool down, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SdlId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // Stays 1 even for the second of two quick clicks, so a double click has to be found from
        // time and place.
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void Click(Uint8 button, int x, int y)
    {
        PushButton(button, true, x, y);
        PushButton(button, false, x, y);
    }

    void PushWheel(float y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SdlId();
        // The whole-number field loses the fraction and preciseY keeps it: 0.5 gives 0 and 0.5.
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void PushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SdlId();
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    // Moves the layer's clock on by whole milliseconds.
    static void AdvanceMs(LONGLONG ms)
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        // Multiplying before dividing keeps the result exact: at 10,000,000 counts a second, 99 ms
        // are 990,000 counts.
        Win32Layer_AdvanceTestPerformanceCounter(frequency.QuadPart * ms / 1000);
    }

    // Keys still held at the end of a test are let go, so the next starts clean.
    void ReleaseKeys()
    {
        // These events carry no window id, because TearDown has destroyed the window by now.
        for (const auto& [scancode, sym] : m_Held) {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym.scancode = scancode;
            e.key.keysym.sym = sym;
            SDL_PushEvent(&e);
        }
        m_Held.clear();
        MSG msg;
        // Removes the messages without dispatching them, which is enough for the layer to take in
        // the key releases.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND m_Wnd = nullptr;
    SDL_Window* m_Sdl = nullptr;
    std::wstring m_ClassName;
    std::vector<RECORDED> m_Messages;
    // Keys pushed down and not yet let go, for ReleaseKeys to release at the end.
    std::vector<std::pair<SDL_Scancode, SDL_Keycode>> m_Held;
    // Read by Proc when a message arrives, so it must be set before the messages are pumped.
    bool m_RecordAll = false;
    bool m_KeepOnClose = false;
    bool m_DestroyAgain = false;
    bool m_Quit = false;
    int m_QuitCode = 0;
    // Static because each test gets a new fixture object, while the class names must differ across
    // all of them.
    static inline int s_Classes = 0;
};
