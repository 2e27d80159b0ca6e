// A pausable clock advanced once per frame step. Pauses have several holders,
// each giving back exactly the count it took; the first step after the last
// resume sees no time, so a pause never shows up as one long frame.
#pragma once

#include <cstdint>

class FrameTimer {
public:
    float GetTotal() const { return m_Total; }
    float GetDelta() const { return m_Delta; }
    std::int32_t GetPauseCount() const { return m_PauseCount; }
    bool IsReset() const { return m_Reset; }

    void Pause() { ++m_PauseCount; }
    void Resume()
    {
        if (--m_PauseCount <= 0)
            m_Reset = true;
    }

    // One frame step of the given smoothed seconds.
    void Step(float seconds);

private:
    float m_Total = 0.0f;
    float m_Delta = 0.0f;
    // Both clocks stand still until the window is first activated.
    std::int32_t m_PauseCount = 1;
    bool m_Reset = false;
};

// The whole program's clock and the game world's clock.
extern FrameTimer g_GlobalTimer;
extern FrameTimer g_GameTimer;
