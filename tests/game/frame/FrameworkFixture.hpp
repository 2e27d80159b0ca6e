// The framework's window and device opened step by step as frame::Run opens
// them, with one recording object registered, and real SDL events pushed for
// the window layer to turn into messages.
#pragma once

#include <SDL.h>

#include <d3d9_layer.h>

#include "Common/Timer.hpp"
#include "tests/game/frame/FrameTestSupport.hpp"
#include "win32_layer.h"
#include "win32_window_layer.h"

namespace frametest {

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Win32Layer_StartVideo());
        Win32Layer_SetTestPerformanceCounter(true, 1000000);
        common::InitTimer();
        ResetFramework();
        DeleteErrorReport();
        frame::g_ClassName = L"TidewickFrameTest";
        frame::AddFrameObject(&m_Object);
        frame::AddInputObject(&m_Object);
    }

    void TearDown() override
    {
        Close();
        UnregisterClassW(frame::g_ClassName.c_str(), nullptr);
        ReleaseKeys();
        Win32Layer_SetTestPerformanceCounter(false, 0);
        ResetFramework();
    }

    // The steps of frame::Run up to its message loop.
    void Open(const std::map<std::wstring, std::wstring>& display = {})
    {
        SetMainConfig(DisplayConfigText(display));
        frame::LoadDisplaySettings();
        frame::Setup2DProjection();
        frame::CreateDirect3D();
        frame::CreateMainWindow();
        frame::CreateDevice();
        frame::Broadcast(&frame::IFrameObject::OnCreate, L"Error in OnCreate", frame::CreatedFlag::Create);
        frame::PrepareDevice();
        Pump();
    }

    // As the close button does; the close handling posts the quit message.
    void Close()
    {
        if (frame::g_Wnd != nullptr)
            SendMessageW(frame::g_Wnd, WM_CLOSE, 0, 0);
        Pump();
    }

    // Translates and dispatches everything queued, as the message loop does.
    void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                m_Quit = true;
                m_QuitCode = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    std::vector<std::string> Take()
    {
        Pump();
        std::vector<std::string> taken;
        taken.swap(m_Log);
        return taken;
    }

    // The events whose text begins with the given word.
    std::vector<std::string> Take(const std::string& word)
    {
        std::vector<std::string> kept;
        for (const std::string& event : Take())
            if (event.rfind("obj:" + word, 0) == 0)
                kept.push_back(event);
        return kept;
    }

    Uint32 SdlId() const
    {
        return SDL_GetWindowID(Win32Layer_ShareSdlWindow(frame::g_Wnd).get());
    }

    void PushKey(SDL_Scancode scancode, SDL_Keycode sym, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SdlId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        if (down)
            m_Held.push_back({scancode, sym});
    }

    void PushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SdlId();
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

    void PushButton(Uint8 button, bool down, int x, int y, Uint8 clicks = 1)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SdlId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void PushWheel(int notches)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SdlId();
        e.wheel.y = notches;
        e.wheel.preciseY = static_cast<float>(notches);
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

    static void AdvanceMs(LONGLONG ms)
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        Win32Layer_AdvanceTestPerformanceCounter(frequency.QuadPart * ms / 1000);
    }

    // Keys still held are let go, so the next test starts clean.
    void ReleaseKeys()
    {
        for (const auto& [scancode, sym] : m_Held) {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym.scancode = scancode;
            e.key.keysym.sym = sym;
            SDL_PushEvent(&e);
        }
        m_Held.clear();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    std::vector<std::string> m_Log;
    Recorder m_Object{"obj", m_Log};
    bool m_Quit = false;
    int m_QuitCode = -1;
    std::vector<std::pair<SDL_Scancode, SDL_Keycode>> m_Held;
};

} // namespace frametest
