/*
 * Advances a clock by one step; a pending reset is used up before pauses are considered.
 */
#include "game/frame/FrameTimer.hpp"

FrameTimer g_GlobalTimer;
FrameTimer g_GameTimer;

void FrameTimer::Step(float seconds)
{
    if (m_Reset) {
        m_Delta = 0.0f;
        m_Reset = false;
    } else if (m_PauseCount > 0) {
        m_Delta = 0.0f;
    } else {
        m_Delta = seconds;
        m_Total += seconds;
    }
}
