// The automated player wins every shipped level: the real gameplay screen on
// the shipped game data, driven only by arrow keys through the window (the
// messages a keyboard gives) under a fixed-step game clock, with the
// invincibility switch off. Each level is its own case; each prints its size,
// enemies, lives lost and game seconds and writes them into the build tree.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Random.hpp"
#include "game/app/GameConstants.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "tests/game/gameplay/player/AutoPlayer.hpp"
#include "tests/game/gameplay/player/LevelFixture.hpp"

namespace {

// The frame step of a 60 Hz display.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// The enemies' random choices start from this plus the level's number.
constexpr std::uint32_t LEVEL_SEED = 0x5EED0000;
// A level not won in this much game time counts as lost.
constexpr float MAX_GAME_SECONDS = 1200.0f;

// The shipped levels: TitlesetCount titlesets of LevelCount levels.
constexpr std::uint32_t TITLESETS = 6;
constexpr std::uint32_t LEVELS = 10;

struct LEVEL_CASE {
    std::uint32_t Titleset;
    std::uint32_t Level;
};

std::string CaseName(const LEVEL_CASE& c)
{
    std::ostringstream name;
    name << 'T' << c.Titleset + 1 << 'L' << (c.Level < 9 ? "0" : "") << c.Level + 1;
    return name.str();
}

class AutoPlayerLevelTest : public playertest::LevelFixture, public ::testing::WithParamInterface<LEVEL_CASE> {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(TitlesetCount, TITLESETS);
        ASSERT_EQ(LevelCount, LEVELS);
    }
};

TEST_P(AutoPlayerLevelTest, WinsTheLevel)
{
    const LEVEL_CASE c = GetParam();
    // The game seeds its generator from the wall clock; a fixed seed per
    // level makes each run the same.
    common::g_RandomSeed = LEVEL_SEED + c.Titleset * LEVELS + c.Level;
    auto screen = std::make_unique<GameplayScreen>(c.Titleset, c.Level);
    GameplayScreen_pimpl& level = *screen->GetPimpl();
    ASSERT_NO_THROW(level.LoadLevel());
    frame::AddInputObject(screen.get());

    playertest::AutoPlayer player(level);
    const std::size_t enemies = level.Enemies.size();
    std::uint32_t deaths = 0;
    std::uint32_t frames = 0;
    bool alive = true;
    ScreenCommand command = SCREEN_CONTINUE;
    while (command == SCREEN_CONTINUE && static_cast<float>(frames) * FRAME_SECONDS < MAX_GAME_SECONDS) {
        if (const std::uint32_t vk = player.ChooseKey(); vk != 0)
            Tap(vk);
        command = Step(*screen, FRAME_SECONDS);
        ++frames;
        if (alive && !level.Hero->Active)
            ++deaths;
        alive = level.Hero->Active;
    }
    const std::uint32_t collected = level.PointsCollected;
    const std::uint32_t total = level.PointsTotal;
    const std::uint32_t width = level.Width;
    const std::uint32_t height = level.Height;
    std::erase(frame::g_InputObjects, screen.get());
    screen.reset();

    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << CaseName(c) << ": " << width << " x " << height << ", " << enemies << " enemies, "
         << deaths << " lives lost, " << static_cast<float>(frames) * FRAME_SECONDS << " game seconds, " << collected << " / " << total << " points, "
         << (command == SCREEN_LEVEL_WON ? "won" : command == SCREEN_LEVEL_LOST ? "lost" : "not finished");
    std::cout << line.str() << std::endl;
    std::filesystem::create_directories(TIDEWICK_PLAYER_RESULTS_DIR);
    std::ofstream(std::filesystem::path(TIDEWICK_PLAYER_RESULTS_DIR) / (CaseName(c) + ".txt")) << line.str() << "\n";
    EXPECT_EQ(command, SCREEN_LEVEL_WON) << line.str();
}

std::vector<LEVEL_CASE> ShippedLevels()
{
    std::vector<LEVEL_CASE> levels;
    for (std::uint32_t t = 0; t < TITLESETS; ++t)
        for (std::uint32_t l = 0; l < LEVELS; ++l)
            levels.push_back({t, l});
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutoPlayerLevelTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<LEVEL_CASE>& info) { return CaseName(info.param); });

} // namespace
