/*
 * Window events pause and resume the two global clocks, while each OnFrame clears the back buffer
 * to a colour taken from the game clock's total. Esc ends the program through frame::Exit, and a
 * reached frame limit takes the same way out by posting that key.
 */
#include "tools/frame-demo/DemoApplication.hpp"

#include <cmath>

#include "Common/Error.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"

namespace {

const wchar_t* const SOURCE = L"FrameDemo";

void PauseClocks()
{
    g_GameTimer.Pause();
    g_GlobalTimer.Pause();
}

void ResumeClocks()
{
    g_GlobalTimer.Resume();
    g_GameTimer.Resume();
}

std::uint32_t Channel(float seconds, float phase)
{
    // The sine keeps the result within 0 to 255, so a shifted channel cannot spill into its
    // neighbour; an angle of 0 gives 127.
    return static_cast<std::uint32_t>(127.5f + 127.5f * std::sin(seconds + phase));
}

} // namespace

DemoApplication::DemoApplication(std::uint32_t frameLimit) : m_FrameLimit(frameLimit)
{
}

void DemoApplication::OnRestore()
{
    ResumeClocks();
    // Tested before the flag is set, so the frame time is reset only on a return from inactive
    // rendering.
    if (!frame::g_ActiveRendering)
        frame::ResetLastFrameTime();
    frame::g_ActiveRendering = true;
}

void DemoApplication::OnMinimize()
{
    PauseClocks();
    frame::g_ActiveRendering = false;
}

void DemoApplication::OnActivate()
{
    ResumeClocks();
}

void DemoApplication::OnDeactivate()
{
    PauseClocks();
}

void DemoApplication::OnResume()
{
    ResumeClocks();
}

void DemoApplication::OnPause()
{
    PauseClocks();
}

bool DemoApplication::OnKeyDown(std::uint32_t key)
{
    if (key != VK_ESCAPE)
        return false;
    frame::Exit();
    return true;
}

D3DCOLOR DemoApplication::ColorAt(float seconds)
{
    return 0xFF000000u | (Channel(seconds, 0.0f) << 16) | (Channel(seconds, 2.1f) << 8) | Channel(seconds, 4.2f);
}

void DemoApplication::OnFrame()
{
    ++m_Frames;
    if (!frame::g_DeviceLost) {
        HRESULT hr = frame::Dev->BeginScene();
        if (FAILED(hr))
            throw common::DirectXError(hr, L"frame::Dev->BeginScene()", SOURCE, __LINE__);
        frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET, ColorAt(g_GameTimer.GetTotal()), 1.0f, 0);
        hr = frame::Dev->EndScene();
        if (FAILED(hr))
            throw common::DirectXError(hr, L"frame::Dev->EndScene()", SOURCE, __LINE__);
    }
    // m_Frames is already 1 on the first frame, so a limit of 0 does not stop the run there.
    if (m_Frames == m_FrameLimit)
        PostMessageW(frame::g_Wnd, WM_KEYDOWN, VK_ESCAPE, 0);
}
