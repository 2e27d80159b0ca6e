// The framework's window and device opened step by step as frame::Run opens
// them, with one recording object registered; the window layer's test fixture
// pushes the real SDL events for the layer to turn into messages.
#pragma once

#include <d3d9_layer.h>

#include "Common/Timer.hpp"
#include "tests/game/frame/FrameTestSupport.hpp"
#include "tests/platform/win32/WindowFixture.hpp"

namespace frametest {

// The layer fixture's window is not made: its helpers work on the framework's.
class FrameworkFixture : public WindowFixture {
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
        WindowFixture::TearDown();
        UnregisterClassW(frame::g_ClassName.c_str(), nullptr);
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
        m_Wnd = frame::g_Wnd;
        m_Sdl = Win32Layer_ShareSdlWindow(m_Wnd).get();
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

    std::vector<std::string> m_Log;
    Recorder m_Object{"obj", m_Log};
};

} // namespace frametest
