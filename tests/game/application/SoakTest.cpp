// A long session through the real application: the automated player plays the
// shipped levels one after another the way the game leads from each to the
// next (the summary, the high scores, the next level; after the last one the
// victory, the credits and a new game from the first; after a lost one a new
// game of the same level), under the layer's fixed-step test clock. After a
// warm-up the resident memory stays flat, and from the first level on nothing
// is logged as an error. Every frame is drawn by the software renderer, which
// takes most of the time, so by default the session is one level and the way
// into the next; TIDEWICK_SOAK_SECONDS asks for more game seconds. ctest stops
// a test after ten minutes: a long session runs the test program directly.
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Common/Random.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/gui/CreditsScreen.hpp"
#include "game/gui/GuiControl.hpp"
#include "game/gui/HighScoresScreen.hpp"
#include "game/gui/IntroScreen.hpp"
#include "game/gui/MenuScreen.hpp"
#include "game/gui/NewGameScreen.hpp"
#include "game/gui/ProfileScreen.hpp"
#include "game/gui/SummaryScreen.hpp"
#include "game/gui/VictoryScreen.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/application/ApplicationFixture.hpp"
#include "tests/game/gameplay/player/ArrowKeys.hpp"
#include "tests/game/gameplay/player/AutoPlayer.hpp"
#include "tests/game/gameplay/player/LevelName.hpp"
#include "tests/game/gameplay/player/SoakMemory.hpp"

namespace {

// The first level and the way into the second.
constexpr double DEFAULT_SOAK_SECONDS = 30.0;
// The test clock's step per frame.
constexpr LONGLONG FRAME_MS = 20;
// The enemies' random choices start here, so that a run can be repeated.
constexpr std::uint32_t SOAK_SEED = 0x50A4;
// A level not over after this much game time is stuck.
constexpr double MAX_LEVEL_SECONDS = 1200.0;

using playertest::LevelName;
using playertest::SoakMemory;

// The screens the soak walks through; a change of kind is a step of the flow.
enum SCREEN_KIND { KIND_NONE, KIND_GAMEPLAY, KIND_SUMMARY, KIND_HIGH_SCORES, KIND_VICTORY, KIND_CREDITS,
                   KIND_MENU, KIND_NEW_GAME, KIND_INTRO, KIND_PROFILE, KIND_OTHER };

class SoakTest : public apptest::ApplicationFixture {
protected:
    // A small back buffer keeps the software renderer's share of the time down.
    SoakTest()
    {
        m_OwnLevels = false;
        m_Display = {{L"BackBufferWidth", L"200"}, {L"BackBufferHeight", L"150"}};
    }

    SCREEN_KIND TopKind() const
    {
        const BaseScreen* top = m_App->GetTopScreen();
        if (top == nullptr)
            return KIND_NONE;
        const std::pair<const BaseScreen*, SCREEN_KIND> kinds[] = {
            {m_App->GetGameplayScreen(), KIND_GAMEPLAY}, {m_App->GetSummaryScreen(), KIND_SUMMARY},
            {m_App->GetHighScoresScreen(), KIND_HIGH_SCORES}, {m_App->GetVictoryScreen(), KIND_VICTORY},
            {m_App->GetCreditsScreen(), KIND_CREDITS}, {m_App->GetMenuScreen(), KIND_MENU},
            {m_App->GetNewGameScreen(), KIND_NEW_GAME}, {m_App->GetIntroScreen(), KIND_INTRO},
            {m_App->GetProfileScreen(), KIND_PROFILE}};
        for (const auto& [screen, kind] : kinds)
            if (screen == top)
                return kind;
        return KIND_OTHER;
    }

    // Seconds of the layer's test clock.
    static double ClockSeconds()
    {
        LARGE_INTEGER counter, frequency;
        QueryPerformanceCounter(&counter);
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

    void Sample() { m_Memory.Sample(ClockSeconds() - m_Start); }

    // The errors logged so far move out of the recorder, which would otherwise
    // keep every loading line of the session.
    void TakeErrors()
    {
        for (const gametest::LOGGED& message : m_Log.Messages)
            if (message.Level == common::LOG_ERROR)
                m_Errors.push_back(message.Text);
        m_Log.Messages.clear();
    }

    // The automated player at the keyboard until the level on top ends or
    // the session is over.
    void PlayLevel()
    {
        GameplayScreen_pimpl& level = *m_App->GetGameplayScreen()->GetPimpl();
        m_Playing = LevelName(level.TitlesetIndex, level.LevelIndex);
        m_LivesLost = 0;
        m_LevelStart = ClockSeconds();
        Sample();
        playertest::AutoPlayer player(level);
        bool alive = true;
        while (m_App->GetGameplayScreen() != nullptr && ClockSeconds() - m_Start < m_Seconds) {
            ASSERT_EQ(TopKind(), KIND_GAMEPLAY) << m_Playing;
            ASSERT_LT(ClockSeconds() - m_LevelStart, MAX_LEVEL_SECONDS) << m_Playing << " never ended";
            if (const std::uint32_t vk = player.ChooseKey(); vk != 0)
                for (const playertest::ARROW_KEY_EVENT& key : playertest::ARROW_KEY_EVENTS)
                    if (key.Vk == vk)
                        Tap(key.Scancode, key.Sym);
            Step(FRAME_MS);
            // A level that ended in this frame is gone with its hero.
            if (m_App->GetGameplayScreen() == nullptr)
                break;
            if (alive && !level.Hero->Active)
                ++m_LivesLost;
            alive = level.Hero->Active;
        }
    }

    // The summary of the level just played: its line, and the level the next
    // new game starts with.
    void NoteLevelEnd()
    {
        const LEVEL_RESULT& result = m_App->GetLevelResult();
        const bool won = m_App->IsLevelWon();
        ++m_Played;
        m_Won += won ? 1 : 0;
        m_TotalLivesLost += m_LivesLost;
        if (!won)
            m_NewGameLevel = {result.Titleset, result.Level};
        Sample();
        TakeErrors();
        std::cout << std::fixed << std::setprecision(1) << LevelName(result.Titleset, result.Level) << ": "
                  << (won ? "won" : "lost") << ", " << m_LivesLost << " lives lost, " << ClockSeconds() - m_LevelStart
                  << " game seconds, " << SoakMemory::Megabytes(m_Memory.GetLast()) << " MB resident" << std::endl;
    }

    // The titleset and the level of the new game are chosen by a click on
    // their buttons, as a player chooses them.
    void ChooseNewGameLevel()
    {
        NewGameScreen* screen = m_App->GetNewGameScreen();
        const auto click = [&](const GuiControl* control) {
            const common::RECTF& r = control->Rect;
            const int x = static_cast<int>((r.left + r.right) * 0.5f / frame::g_2DInvScaleX);
            const int y = static_cast<int>((r.top + r.bottom) * 0.5f / frame::g_2DInvScaleY);
            PushMotion(x, y);
            Click(SDL_BUTTON_LEFT, x, y);
            Pump();
            Step(FRAME_MS);
        };
        if (screen->GetChosenTitleset() != m_NewGameLevel.first)
            click(screen->GetTitlesetButton(m_NewGameLevel.first));
        if (screen->GetChosenLevel() != m_NewGameLevel.second)
            click(screen->GetLevelButton(m_NewGameLevel.second));
        ASSERT_EQ(std::pair(screen->GetChosenTitleset(), screen->GetChosenLevel()), m_NewGameLevel);
    }

    // One step of the flow: a level played, or the key or the click that
    // moves the screen on top to the next one.
    void Advance()
    {
        const SCREEN_KIND kind = TopKind();
        switch (kind) {
        case KIND_GAMEPLAY:
            ASSERT_NO_FATAL_FAILURE(PlayLevel());
            return;
        case KIND_SUMMARY:
            NoteLevelEnd();
            // The first key shows every row at once, the second leaves.
            Enter();
            Step(FRAME_MS);
            Enter();
            break;
        case KIND_NEW_GAME:
            ASSERT_NO_FATAL_FAILURE(ChooseNewGameLevel());
            m_NewGameLevel = {0, 0};
            Enter();
            break;
        case KIND_PROFILE:
            Type("Soak");
            Enter();
            break;
        case KIND_INTRO:
        case KIND_HIGH_SCORES:
        case KIND_VICTORY:
        case KIND_CREDITS:
        case KIND_MENU:
            Enter();
            break;
        default:
            FAIL() << "an unexpected screen on top after " << m_Playing;
        }
        ASSERT_TRUE(StepUntil([&] { return TopKind() != kind; })) << "the flow stopped after " << m_Playing;
    }

    gametest::LogRecorder m_Log;
    std::vector<std::wstring> m_Errors;
    SoakMemory m_Memory;
    // The session's game seconds, and the test clock at its start.
    double m_Seconds = 0.0;
    double m_Start = 0.0;
    double m_LevelStart = 0.0;
    std::string m_Playing;
    std::uint32_t m_LivesLost = 0;
    std::uint32_t m_TotalLivesLost = 0;
    std::uint32_t m_Played = 0;
    std::uint32_t m_Won = 0;
    std::pair<std::uint32_t, std::uint32_t> m_NewGameLevel{0, 0};
};

TEST_F(SoakTest, LevelAfterLevelTheMemoryStaysFlatAndNoErrorIsLogged)
{
    m_Seconds = playertest::SoakSeconds(DEFAULT_SOAK_SECONDS);
    ASSERT_GT(m_Seconds, 0.0) << "TIDEWICK_SOAK_SECONDS must be a positive number of seconds";
    common::g_RandomSeed = SOAK_SEED;
    const bool invincible = g_Invincible;
    g_Invincible = false;
    const auto wallStart = std::chrono::steady_clock::now();
    m_Start = ClockSeconds();
    // A first start logs what the new player's files do not hold yet.
    while (TopKind() != KIND_MENU)
        ASSERT_NO_FATAL_FAILURE(Advance());
    m_Log.Messages.clear();
    while (ClockSeconds() - m_Start < m_Seconds)
        ASSERT_NO_FATAL_FAILURE(Advance());
    TakeErrors();
    g_Invincible = invincible;
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const SoakMemory::PEAKS peaks = m_Memory.GetPeaks(m_Seconds);
    std::cout << std::fixed << std::setprecision(1) << m_Played << " levels played (" << m_Won << " won), "
              << m_TotalLivesLost << " lives lost, " << ClockSeconds() - m_Start << " game seconds in " << wallSeconds
              << " wall seconds; resident peaks after the warm-up " << SoakMemory::Megabytes(peaks.Earlier)
              << " MB, then " << SoakMemory::Megabytes(peaks.Later) << " MB (" << SoakMemory::Megabytes(peaks.Overall)
              << " MB overall)" << std::endl;
    EXPECT_GT(m_Won, 0u);
    ASSERT_GE(peaks.Compared, 2u) << "too few level boundaries to compare the memory";
    EXPECT_LE(peaks.Later, peaks.Earlier + SoakMemory::MAX_GROWTH) << "the memory grows level after level";
    std::wstring errors;
    for (const std::wstring& e : m_Errors)
        errors += e + L"\n";
    EXPECT_TRUE(m_Errors.empty()) << errors;
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

} // namespace
