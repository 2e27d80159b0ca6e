// The new-game and summary screens as pictures over the shipped art, held
// against references at 1024 x 768 and 800 x 600: the new-game screen of a
// profile part-way through with artifacts collected, a titleset and level
// chosen and a level under the mouse; the summary of a won level with the
// artifact, and of a lost level.
#include <gtest/gtest.h>

#include "game/frame/FrameTimer.hpp"
#include "game/gui/NewGameScreen.hpp"
#include "game/gui/SummaryScreen.hpp"
#include "tests/game/gui/LevelScreensFixture.hpp"

namespace {

class LevelScreensPictureTest : public guitest::LevelScreensFixture {
protected:
    void DeleteScreens() override
    {
        m_NewGame.reset();
        m_Summary.reset();
    }

    void Expect(const gametest::PICTURE& picture, const std::string& name, std::uint32_t width)
    {
        ASSERT_EQ(picture.Width, width);
        EXPECT_TRUE(gametest::MatchesReference(picture, name, 8, picture.Pixels.size() / 500));
    }

    // Titleset 2 of a profile at its level 4, level 3 chosen, the mouse over level 6.
    void NewGame(int width, int height, const std::string& name)
    {
        StartWithLevels(width, height);
        UseProfile(1, 3, {{1, 0}, {1, 2}, {1, 7}, {0, 4}});
        m_NewGame = std::make_unique<NewGameScreen>(false);
        m_Router.SetScreen(m_NewGame.get());
        const float sx = static_cast<float>(width) / frame::Get2DWidth();
        const float sy = static_cast<float>(height) / frame::Get2DHeight();
        const auto clickOn = [&](const GuiControl& control) {
            const int x = static_cast<int>((control.Rect.left + control.Rect.right) / 2.0f * sx);
            const int y = static_cast<int>((control.Rect.top + control.Rect.bottom) / 2.0f * sy);
            AdvanceMs(2000);
            PushMotion(x, y);
            Click(SDL_BUTTON_LEFT, x, y);
            Pump();
        };
        clickOn(*m_NewGame->GetTitlesetButton(1));
        clickOn(*m_NewGame->GetLevelButton(2));
        const GuiControl& hovered = *m_NewGame->GetLevelButton(5);
        PushMotion(static_cast<int>((hovered.Rect.left + 10) * sx), static_cast<int>((hovered.Rect.top + 10) * sy));
        Pump();
        ASSERT_EQ(m_NewGame->GetChosenTitleset(), 1u);
        ASSERT_EQ(m_NewGame->GetChosenLevel(), 2u);
        ASSERT_TRUE(hovered.Hovered);
        Expect(Draw(*m_NewGame), name, static_cast<std::uint32_t>(width));
    }

    void Summary(int width, int height, bool won, float seconds, const std::string& name)
    {
        Start(width, height);
        LEVEL_RESULT result;
        result.Titleset = 2;
        result.Level = 6;
        result.Points = 1870;
        result.AdditionalPoints = 450;
        result.Artifact = won;
        result.SecondsLeft = won ? 73 : 12;
        result.LivesLeft = won ? 2 : 0;
        m_Summary = std::make_unique<SummaryScreen>();
        m_Summary->Init(result, won);
        m_Router.SetScreen(m_Summary.get());
        while (g_GlobalTimer.GetPauseCount() > 0)
            g_GlobalTimer.Resume();
        g_GlobalTimer.Step(0.0f);
        g_GlobalTimer.Step(seconds);
        m_Summary->Update(true);
        Expect(Draw(*m_Summary), name, static_cast<std::uint32_t>(width));
    }

    std::unique_ptr<NewGameScreen> m_NewGame;
    std::unique_ptr<SummaryScreen> m_Summary;
};

TEST_F(LevelScreensPictureTest, NewGameAt1024x768)
{
    NewGame(1024, 768, "gui_new_game_1024x768");
}

TEST_F(LevelScreensPictureTest, NewGameAt800x600)
{
    NewGame(800, 600, "gui_new_game_800x600");
}

TEST_F(LevelScreensPictureTest, WonSummaryAt1024x768)
{
    Summary(1024, 768, true, 10.0f, "gui_summary_won_1024x768");
}

TEST_F(LevelScreensPictureTest, WonSummaryAt800x600)
{
    Summary(800, 600, true, 10.0f, "gui_summary_won_800x600");
}

// Stage 4.5 of 0.8 s stages: the sum of nothing shown highlighted.
TEST_F(LevelScreensPictureTest, LostSummaryAt800x600)
{
    Summary(800, 600, false, 3.6f, "gui_summary_lost_800x600");
}

} // namespace
