// The resource manager made for each test, the global clock set by the test,
// memory figures the test chooses, a recording logger, and error lines without
// their source positions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Error.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/ResManager.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"

namespace restest {

// The lines of an error from the innermost on, each without its "[file,line] ".
inline std::vector<std::wstring> Lines(const common::Error& e)
{
    return gametest::MessagesOf(e);
}

// Runs the call, which must throw a common::Error, and gives its lines.
inline std::vector<std::wstring> ErrorLines(const std::function<void()>& call)
{
    return gametest::ErrorMessages(call);
}

// The global clock at 0 seconds, running.
inline void StartClock()
{
    g_GlobalTimer = FrameTimer();
    g_GlobalTimer.Resume();
    g_GlobalTimer.Step(0.0f);
}

// Moves the global clock on to the given total.
inline void SetNow(float seconds)
{
    g_GlobalTimer.Step(seconds - g_GlobalTimer.GetTotal());
}

inline float Now()
{
    return g_GlobalTimer.GetTotal();
}

using gametest::LogRecorder;

// A fresh manager with the clock at 0 and memory figures that never press,
// for fixtures with a device and without.
class ManagerState {
protected:
    static void StartManager()
    {
        StartClock();
        frame::g_DeviceLost = false;
        s_Stats = {10, 1000};
        s_StatsReads = 0;
        res::g_ResManager = new res::ResManager();
        res::g_ResManager->SetMemoryStatsReader(&ReadStats);
    }

    static void StopManager()
    {
        delete res::g_ResManager;
        res::g_ResManager = nullptr;
        frame::g_DeviceLost = false;
    }

    static res::MEMORY_STATS ReadStats()
    {
        ++s_StatsReads;
        return s_Stats;
    }

    static inline res::MEMORY_STATS s_Stats{};
    static inline int s_StatsReads = 0;
};

class ManagerFixture : public ::testing::Test, protected ManagerState {
protected:
    void SetUp() override { StartManager(); }
    void TearDown() override { StopManager(); }
};

} // namespace restest
