// The main menu through real keys and mouse events over the shipped data: its
// buttons with and without a game, keyboard focus that wraps, commands on
// key-up, Esc over a game, the mouse moving the focus and clicking, and the
// layout after a display change.
#include <gtest/gtest.h>

#include "game/app/I18n.hpp"
#include "game/gui/MenuScreen.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

class MenuScreenTest : public guitest::MenuFixture {
protected:
    void DeleteScreens() override { m_Menu.reset(); }

    MenuScreen& Make(bool inGame)
    {
        // The data has to be loaded before the menu is built, since its constructor looks up the
        // font, sprites and sounds.
        Start();
        m_Menu = std::make_unique<MenuScreen>(inGame);
        m_Router.SetScreen(m_Menu.get());
        return *m_Menu;
    }

    void Key(SDL_Scancode scancode, SDL_Keycode sym, bool down)
    {
        // Each event is pumped by itself, so a test can look at the menu between key-down and
        // key-up.
        PushKey(scancode, sym, down);
        Pump();
    }
    void Up()
    {
        Tap(SDL_SCANCODE_UP, SDLK_UP);
        Pump();
    }
    void Down()
    {
        Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
        Pump();
    }
    void Enter(bool down) { Key(SDL_SCANCODE_RETURN, SDLK_RETURN, down); }
    void Esc(bool down) { Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, down); }

    // The centre of button i at 800 x 600.
    static int CentreY(std::uint32_t i) { return 172 + 56 * static_cast<int>(i); }

    std::unique_ptr<MenuScreen> m_Menu;
};

TEST_F(MenuScreenTest, WithoutAGameSixButtonsAndTheArrowsWrapWithinThem)
{
    MenuScreen& menu = Make(false);
    // Indices are the same with and without a game: slot 0 belongs to back-to-game and is null
    // here, while its caption can still be read.
    EXPECT_EQ(menu.GetButton(0), nullptr);
    EXPECT_EQ(menu.GetGuiScreen()->GetCount(), 6u);
    const wchar_t* const keys[] = {L"MenuBtn_BackToGame", L"MenuBtn_NewGame", L"MenuBtn_HighScores",
                                   L"MenuBtn_Options",    L"MenuBtn_Controls", L"MenuBtn_Credits",
                                   L"MenuBtn_Exit"};
    for (std::uint32_t i = 0; i < MenuScreen::BUTTON_COUNT; ++i) {
        EXPECT_EQ(menu.GetCaption(i), I18n::Instance().MustGet(keys[i]));
        if (i > 0) {
            ASSERT_NE(menu.GetButton(i), nullptr);
            // Slots are 56 units apart and 44 high, so button 1 covers 206 to 250 and 12 units
            // stay free before the next.
            EXPECT_EQ(menu.GetButton(i)->Rect, (common::RECTF{280.0f, 150.0f + 56.0f * i, 520.0f, 194.0f + 56.0f * i}))
                << "the top slot stays empty";
        }
    }
    EXPECT_NE(menu.GetBackgroundSprite(), nullptr);
    EXPECT_EQ(menu.GetFocus(), 1u);

    Up();
    EXPECT_EQ(menu.GetFocus(), 6u) << "from the new-game button up to exit";
    // Moving the focus by key plays the same sound as the mouse does on entering a button.
    EXPECT_TRUE(Played(L"Sound_MouseOn"));
    Down();
    EXPECT_EQ(menu.GetFocus(), 1u) << "from exit down to the new-game button";
    for (int i = 0; i < 3; ++i)
        Down();
    EXPECT_EQ(menu.GetFocus(), 4u);
    Up();
    EXPECT_EQ(menu.GetFocus(), 3u);

    Esc(true);
    Esc(false);
    EXPECT_EQ(menu.Update(true), SCREEN_CONTINUE) << "Esc does nothing without a game";
    EXPECT_FALSE(Played(L"Sound_Click"));
    Tap(SDL_SCANCODE_A, SDLK_a);
    Pump();
    EXPECT_EQ(menu.GetFocus(), 3u);
    // Take lists the events that got past the menu, so even a key it has no use for is swallowed.
    EXPECT_TRUE(Take("Key").empty()) << "every key is the menu's";
}

TEST_F(MenuScreenTest, EnterAndSpaceChooseTheFocusedButtonWhenReleased)
{
    MenuScreen& menu = Make(false);
    Down();
    Enter(true);
    // The index of the focused button is kept at key-down and goes back to NONE at key-up, when
    // the command is given.
    EXPECT_EQ(menu.GetKeyPressed(), 2u);
    EXPECT_EQ(menu.Update(true), SCREEN_CONTINUE);
    EXPECT_FALSE(Played(L"Sound_Click")) << "no sound yet";
    Enter(false);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(menu.GetKeyPressed(), MenuScreen::NONE);
    EXPECT_EQ(menu.Update(true), SCREEN_MENU_HIGH_SCORES);
    EXPECT_EQ(menu.Update(true), SCREEN_CONTINUE) << "handed on once";

    // From button 2 up to 1, then round to 6, the exit button.
    Up();
    Up();
    Key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    Key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    EXPECT_EQ(menu.Update(true), SCREEN_MENU_EXIT);
    // This look also stops the click sound; without it the check after the cancelled Enter would
    // still find it playing.
    EXPECT_TRUE(Played(L"Sound_Click"));

    // Esc released while Enter is held cancels it.
    Down();
    Down();
    Enter(true);
    Esc(true);
    Esc(false);
    Enter(false);
    EXPECT_EQ(menu.Update(true), SCREEN_CONTINUE);
    EXPECT_FALSE(Played(L"Sound_Click"));
}

TEST_F(MenuScreenTest, OverAGameSevenButtonsAndEscGoesBackAtOnce)
{
    MenuScreen& menu = Make(true);
    EXPECT_EQ(menu.GetGuiScreen()->GetCount(), 7u);
    EXPECT_EQ(menu.GetBackgroundSprite(), nullptr);
    // With a game the focus starts on button 0 and wraps over all seven, so Up leads straight to
    // 6.
    EXPECT_EQ(menu.GetFocus(), 0u);
    Up();
    EXPECT_EQ(menu.GetFocus(), 6u);
    Down();
    EXPECT_EQ(menu.GetFocus(), 0u);

    // Esc acts on key-down here, while Enter waits for the release; letting Esc go must not add a
    // second command.
    Esc(true);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(menu.Update(true), SCREEN_MENU_RESUME) << "without releasing the key";
    Esc(false);
    EXPECT_EQ(menu.Update(true), SCREEN_CONTINUE);

    Enter(true);
    Enter(false);
    EXPECT_EQ(menu.Update(true), SCREEN_MENU_RESUME);
}

TEST_F(MenuScreenTest, TheMouseMovesTheFocusAndClicksButtons)
{
    MenuScreen& menu = Make(false);

    // Enter held, the focus moved by the mouse: the button of the key-down counts.
    Enter(true);
    // CentreY(4) is 172 + 224 = 396, the middle of the button from 374 to 418. Enter still belongs
    // to button 1, where the focus was when it went down.
    PushMotion(400, CentreY(4));
    Pump();
    EXPECT_EQ(menu.GetFocus(), 4u);
    EXPECT_TRUE(Played(L"Sound_MouseOn"));
    Enter(false);
    EXPECT_EQ(menu.Update(true), SCREEN_MENU_NEW_GAME);

    // The click is decided by its own position, button 5, and not by the focus, which stays on 4
    // because no motion was sent.
    Click(SDL_BUTTON_LEFT, 400, CentreY(5));
    Pump();
    EXPECT_EQ(menu.GetFocus(), 4u) << "a click without a move does not hover";
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(menu.Update(true), SCREEN_MENU_CREDITS);

    // Released outside the pressed button, or over another one: nothing.
    AdvanceMs(2000);
    PushMotion(400, CentreY(3));
    Press(400, CentreY(3));
    PushMotion(700, 500);
    Release(700, 500);
    Pump();
    AdvanceMs(2000);
    PushMotion(400, CentreY(3));
    Press(400, CentreY(3));
    // The mouse still moves the focus while its button is down, so 6 gets the focus, yet neither 3
    // nor 6 is clicked.
    PushMotion(400, CentreY(6));
    Release(400, CentreY(6));
    Pump();
    EXPECT_EQ(menu.GetFocus(), 6u);
    EXPECT_FALSE(Played(L"Sound_Click"));
    EXPECT_EQ(menu.Update(true), SCREEN_CONTINUE);

    // The gap between two buttons is no button.
    AdvanceMs(2000);
    // 200 lies between 194, where the top slot ends, and 206, where button 1 begins.
    Click(SDL_BUTTON_LEFT, 400, 200);
    Pump();
    EXPECT_EQ(menu.Update(true), SCREEN_CONTINUE);
    EXPECT_TRUE(Take("Move").empty() && Take("Button").empty()) << "the menu keeps the mouse";
}

TEST_F(MenuScreenTest, AfterADisplayChangeTheButtonsKeepTheirDesignPlaces)
{
    MenuScreen& menu = Make(true);
    frame::g_CurrentDisplaySettings.BackBufferWidth = 1280;
    frame::g_CurrentDisplaySettings.BackBufferHeight = 720;
    // The 2D space has to be set up for the new size before OnResize, which lays the buttons out
    // in it.
    frame::Setup2DProjection();
    menu.OnResize();
    // The 2D height stays 600 and the width grows to about 1066.7, so x is stretched by 4/3, 280
    // to about 373.3, and y is unchanged.
    const float sx = (600.0f * 1280.0f / 720.0f) / 800.0f;
    for (std::uint32_t i = 0; i < MenuScreen::BUTTON_COUNT; ++i) {
        // Every index can be dereferenced, 0 included, because this menu was made over a game.
        const common::RECTF& r = menu.GetButton(i)->Rect;
        EXPECT_FLOAT_EQ(r.left, 280.0f * sx);
        EXPECT_FLOAT_EQ(r.right, 520.0f * sx);
        EXPECT_FLOAT_EQ(r.top, 150.0f + 56.0f * i);
        EXPECT_FLOAT_EQ(r.bottom, 194.0f + 56.0f * i);
    }
}

} // namespace
