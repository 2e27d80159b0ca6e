/*
 * Runs one frame step: pending display settings, device test, clocks, frame function, then flush
 * and present. An error on the way is turned into a report and a request to close the window.
 */
#include "game/frame/Framework.hpp"

#include <algorithm>

#include "Common/Timer.hpp"
#include "game/app/ErrorReport.hpp"
#include "game/frame/CaughtError.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

// However long the program stood, the world moves on by a quarter second at most.
constexpr float MAX_FRAME_TIME = 0.25f;

} // namespace

float AdvanceClocks()
{
    const float now = common::GetTimeSeconds();
    if (!g_FrameClockStarted) {
        g_LastFrameTime = now;
        g_FpsTime = now;
        g_FrameClockStarted = true;
    }
    // The lower bound stops time from running backwards; a gap of 2 s counts as 0.25 s.
    const float step = std::clamp(now - g_LastFrameTime, 0.0f, MAX_FRAME_TIME);
    // Averages with the previous result, so older steps fade by half each time: 0.02 followed by a
    // step of 0.04 gives 0.03.
    g_SmoothedDelta = (step + g_SmoothedDelta) * 0.5f;
    g_GlobalTimer.Step(g_SmoothedDelta);
    g_GameTimer.Step(g_SmoothedDelta);

    ++g_FpsFrames;
    // Divides by the real span, not by one second: 90 frames in 1.5 s give 60.
    if (now - g_FpsTime > 1.0f) {
        g_Fps = static_cast<float>(g_FpsFrames) / (now - g_FpsTime);
        g_FpsFrames = 0;
        g_FpsTime = now;
    }
    return now;
}

void ProcessFrame()
{
    if (Dev == nullptr)
        return;
    try {
        if (g_DisplaySettingsPending)
            ApplyDisplaySettings();
        bool lost = TestDevice();
        const float now = AdvanceClocks();

        ++g_FrameNumber;
        g_DrawCalls = 0;
        g_Triangles = 0;
        if (g_FrameCallback != nullptr)
            g_FrameCallback();
        // Taken before the callback ran, so the callback's own duration counts towards the next
        // step. It also overwrites a ResetLastFrameTime made inside the callback.
        g_LastFrameTime = now;
        g_LastDrawCalls = g_DrawCalls;
        g_LastTriangles = g_Triangles;

        // While g_DeviceLost is set, nothing is flushed or presented and HandleDeviceLoss is not
        // called again.
        if (!g_DeviceLost) {
            if (!lost && !FlushGpu())
                lost = true;
            if (!lost) {
                const HRESULT hr = Dev->Present(nullptr, nullptr, nullptr, nullptr);
                if (hr == D3DERR_DEVICELOST)
                    lost = true;
                else if (FAILED(hr))
                    throw common::DirectXError(hr, L"Cannot present the screen.", SOURCE, __LINE__);
            }
            if (lost)
                HandleDeviceLoss();
        }
    } catch (...) {
        common::Error error = CaughtError(__LINE__);
        // Exit throws when there is no window, which would leave this handler before the report is
        // written.
        if (g_Wnd != nullptr)
            Exit();
        error.AddLine(L"Error while processing a frame.", SOURCE, __LINE__);
        WriteErrorReport(error, g_Wnd);
    }
}

} // namespace frame
