// The main menu as pictures over the shipped art, held against references:
// without a game at 1024 x 768 and at 800 x 600 with the new-game button
// focused, and over a running game (a flat scene) with the focused button held
// down by Enter and another button under the mouse; and the panel frame and
// divider bar every menu-like screen draws.
#include <gtest/gtest.h>

#include "game/gui/MenuScreen.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

// A panel with a divider across it over the profile screen's picture.
class PanelScreen : public MenuBaseScreen {
public:
    PanelScreen() : MenuBaseScreen(false) { SetBackground(L"Bkg_Profile"); }

    void Draw2D() override
    {
        DrawBackground();
        DrawFrame({100, 80, 700, 520});
        DrawFrameAt(440, 180, 300);
        DrawFrame({40, 440, 200, 500});
    }
};

class MenuPictureTest : public guitest::MenuFixture {
protected:
    void DeleteScreens() override { m_Menu.reset(); }

    MenuScreen& Make(int width, int height, bool inGame)
    {
        Start(width, height);
        m_Menu = std::make_unique<MenuScreen>(inGame);
        m_Router.SetScreen(m_Menu.get());
        return *m_Menu;
    }

    void Expect(const gametest::PICTURE& picture, const std::string& name)
    {
        EXPECT_TRUE(gametest::MatchesReference(picture, name, 8, picture.Pixels.size() / 500));
    }

    std::unique_ptr<MenuScreen> m_Menu;
};

TEST_F(MenuPictureTest, MainMenuAt1024x768)
{
    MenuScreen& menu = Make(1024, 768, false);
    const gametest::PICTURE picture = Draw(menu);
    ASSERT_EQ(picture.Width, 1024u);
    ASSERT_EQ(picture.Height, 768u);
    Expect(picture, "gui_main_menu_1024x768");
}

TEST_F(MenuPictureTest, MainMenuAt800x600)
{
    MenuScreen& menu = Make(800, 600, false);
    const gametest::PICTURE picture = Draw(menu);
    ASSERT_EQ(picture.Width, 800u);
    Expect(picture, "gui_main_menu_800x600");
}

TEST_F(MenuPictureTest, MainMenuOverAGame)
{
    MenuScreen& menu = Make(800, 600, true);
    PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    PushMotion(400, 172 + 56 * 4);
    Pump();
    ASSERT_EQ(menu.GetKeyPressed(), 1u);
    ASSERT_TRUE(menu.GetButton(4)->Hovered);
    Expect(Draw(menu, 0xFF2080A0), "gui_main_menu_in_game");
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    Pump();
}

TEST_F(MenuPictureTest, PanelFrameAndDivider)
{
    Start(800, 600);
    PanelScreen panel;
    Expect(Draw(panel), "gui_menu_panel");
}

} // namespace
