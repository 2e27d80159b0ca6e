// Device losses during a running shipped level, each handled as the game
// handles one: the frame step finds the device lost and minimises, the window
// is minimised and restored as when the player leaves a full-screen game and
// comes back, the next step resets the device and the one after draws. With the
// world standing still every frame after a reset must show the picture of the
// frame before the first loss, with the same resources loaded and whole, and
// the resident memory must not grow across the second half of the losses.
// TIDEWICK_DEVICE_LOSSES sets the number of losses (50 unless given, at least
// 20).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <d3d9_layer.h>
#include <gtest/gtest.h>

#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/D3dResource.hpp"
#include "game/res/ResManager.hpp"
#include "tests/game/PictureCompare.hpp"
#include "tests/game/application/ApplicationFixture.hpp"

namespace {

// Per channel: the picture after a reset is drawn from the same state.
constexpr int TOLERANCE = 2;
// Growth allowed across the second half of the losses: the sanitizer's
// quarantine and the driver's caches move the figure by some tens of MB either
// way, while an object left behind by every reset grows it without end.
constexpr long GROWTH_BOUND_KB = 32 * 1024;

// At least 20: the first tenth, and never fewer than 5, is the warm-up the
// memory is not measured over.
int LossCount()
{
    const char* losses = std::getenv("TIDEWICK_DEVICE_LOSSES");
    return std::max(20, losses != nullptr ? std::atoi(losses) : 50);
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Every resource that is not unloaded, as "name (context): state", with
// " partly made" for a Direct3D resource missing one of its two parts.
std::multiset<std::string> LoadedResources()
{
    std::vector<res::IResource*> all;
    res::g_ResManager->GetResources(all);
    std::multiset<std::string> loaded;
    for (const res::IResource* resource : all) {
        if (resource->GetState() == res::Unloaded)
            continue;
        const std::wstring name = resource->GetName() + L" (" + resource->GetContext() + L")";
        std::string line(name.begin(), name.end());
        line += resource->GetState() == res::Locked ? ": locked" : ": loaded";
        const auto* d3d = dynamic_cast<const res::D3dResource*>(resource);
        if (d3d != nullptr && !(d3d->IsManagedCreated() && d3d->IsDefaultCreated()))
            line += " partly made";
        loaded.insert(line);
    }
    return loaded;
}

// The largest difference of one channel; 256 for pictures of different sizes.
int MaxDifference(const gametest::PICTURE& a, const gametest::PICTURE& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.Pixels.size() != b.Pixels.size())
        return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((a.Pixels[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b.Pixels[i] >> shift) & 0xFF);
            most = std::max(most, std::abs(ca - cb));
        }
    return most;
}

class DeviceLossTest : public apptest::ApplicationFixture {
protected:
    DeviceLossTest() { m_OwnLevels = false; }

    gametest::PICTURE Picture() const { return gametest::ReadBackBuffer(frame::Dev); }

    static std::string ErrorReport()
    {
        std::string text;
        for (const std::wstring& line : frametest::ReadErrorReport())
            text += std::string(line.begin(), line.end()) + "\n";
        return text;
    }
};

TEST_F(DeviceLossTest, EveryResetBringsBackThePictureAndTheResourcesWithoutGrowth)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    for (int frame = 0; frame < 50; ++frame)
        Step();
    // Still from here on, so that every frame draws the same picture.
    g_GameTimer.Pause();
    g_GlobalTimer.Pause();
    Step();
    Step();
    const gametest::PICTURE before = Picture();
    ASSERT_FALSE(before.Pixels.empty());
    EXPECT_GT(std::set<std::uint32_t>(before.Pixels.begin(), before.Pixels.end()).size(), 100u)
        << "a drawn scene, not a cleared screen";
    Step();
    ASSERT_EQ(MaxDifference(before, Picture()), 0) << "the world stands still";
    const std::multiset<std::string> resources = LoadedResources();
    ASSERT_GT(resources.size(), 10u);
    const std::int32_t gamePauses = g_GameTimer.GetPauseCount();
    const std::int32_t globalPauses = g_GlobalTimer.GetPauseCount();

    const int losses = LossCount();
    const int warmUp = std::max(5, losses / 10);
    const int middle = warmUp + (losses - warmUp) / 2;
    long residentAtWarmUp = ResidentKb();
    long residentAtMiddle = residentAtWarmUp;
    const auto start = std::chrono::steady_clock::now();
    for (int loss = 0; loss < losses; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss + 1));
        if (loss == warmUp)
            residentAtWarmUp = ResidentKb();
        if (loss == middle)
            residentAtMiddle = ResidentKb();
        D3D9Layer_LoseDevice(frame::Dev);
        Step();
        ASSERT_TRUE(frame::g_DeviceLost);
        ASSERT_FALSE(frame::g_ActiveRendering) << "the game minimises with the loss";
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        Pump();
        ASSERT_TRUE(frame::g_ActiveRendering) << "and renders again once the window is back";
        Step();
        ASSERT_NE(frame::Dev, nullptr) << "the game ended: " << ErrorReport();
        ASSERT_FALSE(frame::g_DeviceLost);
        Step();
        ASSERT_LE(MaxDifference(before, Picture()), TOLERANCE);
        ASSERT_EQ(LoadedResources(), resources);
        ASSERT_EQ(g_GameTimer.GetPauseCount(), gamePauses);
        ASSERT_EQ(g_GlobalTimer.GetPauseCount(), globalPauses);
    }
    const long residentAtEnd = ResidentKb();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d losses in %.1f s; resident %ld KiB after %d, %ld KiB after %d, %ld KiB at the end "
                "(first half %+ld KiB, second half %+ld KiB)\n",
                losses, seconds, residentAtWarmUp, warmUp, residentAtMiddle, middle, residentAtEnd,
                residentAtMiddle - residentAtWarmUp, residentAtEnd - residentAtMiddle);
    EXPECT_LE(residentAtEnd - residentAtMiddle, GROWTH_BOUND_KB);
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

} // namespace
