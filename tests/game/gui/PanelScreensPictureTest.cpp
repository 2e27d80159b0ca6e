// The intro and the small panel screens over the shipped art as pictures,
// compared with their references: the intro while it holds at 1024 x 768 and
// at 800 x 600 and half faded in; the credits with OK under the mouse, the
// controls, the exit query on its picture and over a running game (a flat
// scene), and the victory screen, at 1024 x 768.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/frame/FrameTimer.hpp"
#include "game/gui/ControlsScreen.hpp"
#include "game/gui/CreditsScreen.hpp"
#include "game/gui/ExitQueryScreen.hpp"
#include "game/gui/IntroScreen.hpp"
#include "game/gui/VictoryScreen.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

class PanelScreensPictureTest : public guitest::MenuFixture {
protected:
    void DeleteScreens() override { m_Screen.reset(); }

    template <class T, class... Args>
    T& Show(int width, int height, Args... args)
    {
        Start(width, height);
        auto screen = std::make_unique<T>(args...);
        T& shown = *screen;
        m_Screen = std::move(screen);
        m_Router.SetScreen(m_Screen.get());
        return shown;
    }

    void Expect(BaseScreen& screen, const std::string& name, D3DCOLOR clear = 0xFF000000)
    {
        const gametest::PICTURE picture = Draw(screen, clear);
        EXPECT_TRUE(gametest::MatchesReference(picture, name, 8, picture.Pixels.size() / 500));
    }

    // The intro that far into its run of the global clock.
    IntroScreen& Intro(int width, int height, float seconds)
    {
        IntroScreen& intro = Show<IntroScreen>(width, height);
        g_GlobalTimer = FrameTimer();
        g_GlobalTimer.Resume();
        g_GlobalTimer.Step(0.0f);
        g_GlobalTimer.Step(seconds);
        EXPECT_EQ(intro.Update(true), SCREEN_CONTINUE);
        return intro;
    }

    std::unique_ptr<BaseScreen> m_Screen;
};

TEST_F(PanelScreensPictureTest, IntroHoldingAt1024x768)
{
    IntroScreen& intro = Intro(1024, 768, 2.5f);
    ASSERT_EQ(intro.GetStage(), IntroScreen::STAGE_HOLD);
    Expect(intro, "gui_intro_1024x768", intro.GetClearColor());
}

TEST_F(PanelScreensPictureTest, IntroHoldingAt800x600)
{
    IntroScreen& intro = Intro(800, 600, 2.5f);
    Expect(intro, "gui_intro_800x600", intro.GetClearColor());
}

TEST_F(PanelScreensPictureTest, IntroHalfFadedIn)
{
    IntroScreen& intro = Intro(800, 600, 0.5f);
    ASSERT_EQ(intro.GetStage(), IntroScreen::STAGE_FADE_IN);
    Expect(intro, "gui_intro_fading_in", intro.GetClearColor());
}

TEST_F(PanelScreensPictureTest, CreditsWithOkUnderTheMouse)
{
    CreditsScreen& credits = Show<CreditsScreen>(1024, 768, false);
    const common::RECTF ok = credits.GetOkRect();
    // A 2D unit is 1.28 pixels at 1024 x 768.
    PushMotion(static_cast<int>((ok.left + 10) * 1.28f), static_cast<int>((ok.top + 10) * 1.28f));
    Pump();
    Expect(credits, "gui_credits_1024x768");
}

TEST_F(PanelScreensPictureTest, Controls)
{
    Expect(Show<ControlsScreen>(1024, 768, false), "gui_controls_1024x768");
}

TEST_F(PanelScreensPictureTest, ExitQuery)
{
    Expect(Show<ExitQueryScreen>(1024, 768, false), "gui_exit_query_1024x768");
}

TEST_F(PanelScreensPictureTest, ExitQueryOverAGame)
{
    Expect(Show<ExitQueryScreen>(1024, 768, true), "gui_exit_query_in_game", 0xFF2080A0);
}

TEST_F(PanelScreensPictureTest, Victory)
{
    Expect(Show<VictoryScreen>(1024, 768), "gui_victory_1024x768");
}

} // namespace
