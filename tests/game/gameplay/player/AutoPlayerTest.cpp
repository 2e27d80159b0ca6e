// The automated player wins every shipped level: the real gameplay screen on
// the shipped game data, driven only by arrow keys through the window (the
// messages a keyboard gives) under a fixed-step game clock, with the
// invincibility switch off. Each level is its own case; each prints its size,
// enemies, lives lost and game seconds and writes them into the build tree.
// The soak plays level after level as the game leads from one to the next
// (the next one after a win, after the last one the first again, the same one
// after a loss) for a few minutes of game time, or for TIDEWICK_SOAK_SECONDS:
// after a warm-up the resident memory stays flat, and nothing is logged as an
// error.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Random.hpp"
#include "game/app/GameConstants.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/gameplay/player/AutoPlayer.hpp"
#include "tests/game/gameplay/player/LevelFixture.hpp"
#include "tests/game/gameplay/player/LevelName.hpp"
#include "tests/game/gameplay/player/SoakMemory.hpp"

namespace {

// The frame step of a 60 Hz display.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// The enemies' random choices start from this plus the level's number.
constexpr std::uint32_t LEVEL_SEED = 0x5EED0000;
// A level not won in this much game time counts as lost.
constexpr float MAX_GAME_SECONDS = 1200.0f;
// The soak's game time unless TIDEWICK_SOAK_SECONDS says otherwise.
constexpr double DEFAULT_SOAK_SECONDS = 180.0;
constexpr std::uint32_t SOAK_SEED = 0x50A4;

// The shipped levels: TitlesetCount titlesets of LevelCount levels.
constexpr std::uint32_t TITLESETS = 6;
constexpr std::uint32_t LEVELS = 10;

struct LEVEL_CASE {
    std::uint32_t Titleset;
    std::uint32_t Level;
};

std::string CaseName(const LEVEL_CASE& c)
{
    return playertest::LevelName(c.Titleset, c.Level);
}

// One level played to its end or to the time limit.
struct LEVEL_PLAY {
    ScreenCommand Command = SCREEN_CONTINUE;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::size_t Enemies = 0;
    std::uint32_t Deaths = 0;
    std::uint32_t Frames = 0;
    std::uint32_t Collected = 0;
    std::uint32_t Total = 0;
    std::pair<std::uint32_t, std::uint32_t> Next;

    float Seconds() const { return static_cast<float>(Frames) * FRAME_SECONDS; }
};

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

    // The automated player at the keyboard of the level until it ends.
    void Play(const LEVEL_CASE& c, LEVEL_PLAY& play)
    {
        play = LEVEL_PLAY();
        auto screen = std::make_unique<GameplayScreen>(c.Titleset, c.Level);
        GameplayScreen_pimpl& level = *screen->GetPimpl();
        ASSERT_NO_THROW(level.LoadLevel()) << CaseName(c);
        frame::AddInputObject(screen.get());

        playertest::AutoPlayer player(level);
        play.Enemies = level.Enemies.size();
        bool alive = true;
        while (play.Command == SCREEN_CONTINUE && play.Seconds() < MAX_GAME_SECONDS) {
            if (const std::uint32_t vk = player.ChooseKey(); vk != 0)
                Tap(vk);
            play.Command = Step(*screen, FRAME_SECONDS);
            ++play.Frames;
            if (alive && !level.Hero->Active)
                ++play.Deaths;
            alive = level.Hero->Active;
        }
        play.Collected = level.PointsCollected;
        play.Total = level.PointsTotal;
        play.Width = level.Width;
        play.Height = level.Height;
        play.Next = level.GetNextLevel();
        std::erase(frame::g_InputObjects, screen.get());
    }
};

TEST_P(AutoPlayerLevelTest, WinsTheLevel)
{
    const LEVEL_CASE c = GetParam();
    // The game seeds its generator from the wall clock; a fixed seed per
    // level makes each run the same.
    common::g_RandomSeed = LEVEL_SEED + c.Titleset * LEVELS + c.Level;
    LEVEL_PLAY play;
    ASSERT_NO_FATAL_FAILURE(Play(c, play));

    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << CaseName(c) << ": " << play.Width << " x " << play.Height << ", "
         << play.Enemies << " enemies, " << play.Deaths << " lives lost, " << play.Seconds() << " game seconds, "
         << play.Collected << " / " << play.Total << " points, "
         << (play.Command == SCREEN_LEVEL_WON    ? "won"
             : play.Command == SCREEN_LEVEL_LOST ? "lost"
                                                 : "not finished");
    std::cout << line.str() << std::endl;
    std::filesystem::create_directories(TIDEWICK_PLAYER_RESULTS_DIR);
    std::ofstream(std::filesystem::path(TIDEWICK_PLAYER_RESULTS_DIR) / (CaseName(c) + ".txt")) << line.str() << "\n";
    EXPECT_EQ(play.Command, SCREEN_LEVEL_WON) << line.str();
}

TEST_F(AutoPlayerLevelTest, SoakLevelAfterLevelKeepsTheMemoryFlatAndLogsNoError)
{
    const double soakSeconds = playertest::SoakSeconds(DEFAULT_SOAK_SECONDS);
    ASSERT_GT(soakSeconds, 0.0) << "TIDEWICK_SOAK_SECONDS must be a positive number of seconds";
    gametest::LogRecorder log;
    common::g_RandomSeed = SOAK_SEED;
    playertest::SoakMemory memory;
    std::vector<std::wstring> errors;
    std::uint32_t played = 0, won = 0, deaths = 0, wraps = 0;
    double seconds = 0.0;
    LEVEL_CASE next{0, 0};
    const auto wallStart = std::chrono::steady_clock::now();
    while (seconds < soakSeconds) {
        const LEVEL_CASE c = next;
        LEVEL_PLAY play;
        ASSERT_NO_FATAL_FAILURE(Play(c, play));
        seconds += play.Seconds();
        memory.Sample(seconds);
        ++played;
        deaths += play.Deaths;
        ASSERT_NE(play.Command, SCREEN_CONTINUE) << CaseName(c) << " never ended";
        if (play.Command == SCREEN_LEVEL_WON) {
            ++won;
            next = {play.Next.first, play.Next.second};
            if (next.Titleset == g_InvalidIndex) {
                next = {0, 0};
                ++wraps;
            }
        }
        // Only the errors are kept: the recorder would hold every loading line of the session.
        for (const gametest::LOGGED& m : log.Messages)
            if (m.Level == common::LOG_ERROR)
                errors.push_back(m.Text);
        log.Messages.clear();
        std::cout << std::fixed << std::setprecision(1) << CaseName(c) << ": "
                  << (play.Command == SCREEN_LEVEL_WON ? "won" : "lost") << ", " << play.Deaths << " lives lost, "
                  << play.Seconds() << " game seconds, " << playertest::SoakMemory::Megabytes(memory.GetLast())
                  << " MB resident" << std::endl;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const playertest::SoakMemory::PEAKS peaks = memory.GetPeaks(seconds);
    std::cout << std::fixed << std::setprecision(1) << played << " levels played (" << won << " won, " << wraps
              << " times through all), " << deaths << " lives lost, " << seconds << " game seconds in " << wallSeconds
              << " wall seconds; resident peaks after the warm-up " << playertest::SoakMemory::Megabytes(peaks.Earlier)
              << " MB, then " << playertest::SoakMemory::Megabytes(peaks.Later) << " MB ("
              << playertest::SoakMemory::Megabytes(peaks.Overall) << " MB overall)" << std::endl;
    EXPECT_GT(won, 0u);
    ASSERT_GE(peaks.Compared, 2u) << "too few level boundaries to compare the memory";
    EXPECT_LE(peaks.Later, peaks.Earlier + playertest::SoakMemory::MAX_GROWTH) << "the memory grows level after level";
    std::wstring text;
    for (const std::wstring& e : errors)
        text += e + L"\n";
    EXPECT_TRUE(errors.empty()) << text;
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
