// The new-game screen through real mouse and key events over the shipped data:
// the unlock table against the current profile, the all-levels switch
// (Ctrl+Shift+L), hot spots beyond the last titleset, a stored position past
// the last level, the description of the chosen level, the artifact icons,
// the layout and the commands.
#include <gtest/gtest.h>

#include "game/app/I18n.hpp"
#include "game/gui/NewGameScreen.hpp"
#include "tests/game/gui/LevelScreensFixture.hpp"

namespace {

class NewGameScreenTest : public guitest::LevelScreensFixture {
protected:
    void DeleteScreens() override { m_Screen.reset(); }

    NewGameScreen& Make()
    {
        m_Screen = std::make_unique<NewGameScreen>(false);
        m_Router.SetScreen(m_Screen.get());
        return *m_Screen;
    }

    // The levels the profile opens in the shown titleset.
    std::string UnlockedLevels() const
    {
        std::string bits;
        for (std::uint32_t k = 0; k < LevelCount; ++k)
            bits += m_Screen->IsUnlocked(k) ? '1' : '0';
        return bits;
    }

    void ClickTitleset(std::uint32_t t) { ClickOn(*m_Screen->GetTitlesetButton(t)); }
    void ClickLevel(std::uint32_t k) { ClickOn(*m_Screen->GetLevelButton(k)); }

    // The titleset and level shown, and the sound the last click made.
    void ExpectChoice(std::uint32_t t, std::uint32_t k, const wchar_t* sound)
    {
        EXPECT_EQ(m_Screen->GetChosenTitleset(), t);
        EXPECT_EQ(m_Screen->GetChosenLevel(), k);
        EXPECT_EQ(m_Screen->GetLevelText(), Description(t, k));
        EXPECT_NE(m_Screen->GetBackgroundSprite(), nullptr);
        if (sound != nullptr) {
            EXPECT_TRUE(Played(sound)) << testing::PrintToString(std::wstring(sound));
            for (const wchar_t* other : {L"Sound_Click", L"Sound_Point"}) {
                if (std::wstring(other) != sound) {
                    EXPECT_FALSE(Played(other)) << testing::PrintToString(std::wstring(other));
                }
            }
        }
    }

    std::unique_ptr<NewGameScreen> m_Screen;
};

TEST_F(NewGameScreenTest, LayoutCaptionsAndTheFirstLevelsDescription)
{
    StartWithLevels();
    UseProfile(0, 0);
    NewGameScreen& screen = Make();
    ASSERT_EQ(LevelCount, 10u);
    ASSERT_EQ(screen.GetGuiScreen()->GetCount(), TITLESET_BUTTON_COUNT + LevelCount + 2);
    EXPECT_EQ(screen.GetTitlesetButton(0)->Rect, (common::RECTF{60, 90, 180, 210}));
    EXPECT_TRUE(screen.GetTitlesetButton(0)->Round);
    // 80 x 32 buttons 8 apart from (70, 350); five to a column, the second
    // column 2 x 8 + 24 to the right; Start in the third column at the fifth row.
    for (std::uint32_t k = 0; k < LevelCount; ++k) {
        const float left = k < 5 ? 70.0f : 190.0f;
        const float top = 350.0f + 40.0f * static_cast<float>(k % 5);
        EXPECT_EQ(screen.GetLevelButton(k)->Rect, (common::RECTF{left, top, left + 80, top + 32})) << k;
    }
    EXPECT_EQ(screen.GetStartButton()->Rect, (common::RECTF{310, 510, 390, 542}));
    EXPECT_EQ(screen.GetCancelButton()->Rect, (common::RECTF{398, 510, 478, 542}));
    EXPECT_EQ(screen.GetTitlesetName(), I18n::Instance().MustGet(L"TitlesetName_0"));
    ExpectChoice(0, 0, nullptr);
    EXPECT_EQ(screen.GetBackgroundSprite()->GetTexture()->GetName(), L"Bkg_Start_0");
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);

    // Wider 2D space: the hot spots follow the design, the buttons stay.
    frame::g_CurrentDisplaySettings.BackBufferWidth = 1280;
    frame::g_CurrentDisplaySettings.BackBufferHeight = 720;
    frame::Setup2DProjection();
    screen.OnResize();
    const float sx = (600.0f * 1280.0f / 720.0f) / 800.0f;
    EXPECT_FLOAT_EQ(screen.GetTitlesetButton(5)->Rect.left, 460.0f * sx);
    EXPECT_FLOAT_EQ(screen.GetTitlesetButton(5)->Rect.bottom, 320.0f);
    EXPECT_EQ(screen.GetLevelButton(9)->Rect, (common::RECTF{190, 510, 270, 542}));
}

// The unlock table: which titlesets answer a click, and which levels of them,
// from the profile's furthest position.
TEST_F(NewGameScreenTest, TheProfileUnlocksTitlesetsAndLevels)
{
    const struct {
        std::uint32_t furthestTitleset, furthestLevel;
        std::uint32_t titleset;  // clicked after the start on titleset 0
        bool opens;
        const char* levels;  // unlocked levels of the titleset then shown
    } cases[] = {
        {0, 0, 0, true, "1000000000"},
        {0, 0, 1, false, "1000000000"},
        {0, 7, 0, true, "1111111100"},
        {1, 3, 0, true, "1111111111"},
        {1, 3, 1, true, "1111000000"},
        {1, 3, 2, false, "1111111111"},
        {3, 9, 3, true, "1111111111"},
        // The last level won: one past the last titleset is stored.
        {6, 0, 5, true, "1111111111"},
        // Positions no game stores: clamped to the last titleset and level.
        {99, 99, 5, true, "1111111111"},
        {2, 4000, 2, true, "1111111111"},
        {2, 4000, 3, false, "1111111111"},
    };
    StartWithLevels();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "furthest (" << c.furthestTitleset << ", " << c.furthestLevel
                                        << "), titleset " << c.titleset);
        UseProfile(c.furthestTitleset, c.furthestLevel);
        NewGameScreen& screen = Make();
        const std::uint32_t shown = c.opens ? c.titleset : 0;
        ClickTitleset(c.titleset);
        ExpectChoice(shown, 0, c.opens ? L"Sound_Click" : L"Sound_Point");
        EXPECT_EQ(UnlockedLevels(), c.levels);
        EXPECT_EQ(screen.GetBackgroundSprite()->GetTexture()->GetName(), L"Bkg_Start_" + std::to_wstring(shown));

        // Each level answers as its bit says; a refused one keeps the choice.
        std::uint32_t chosen = 0;
        for (std::uint32_t k = 0; k < LevelCount; ++k) {
            ClickLevel(k);
            const bool open = c.levels[k] == '1';
            if (open)
                chosen = k;
            ExpectChoice(shown, chosen, open ? L"Sound_Click" : L"Sound_Point");
        }
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
    }
}

TEST_F(NewGameScreenTest, CtrlShiftLOpensEverythingButTheArtifactsFollowTheProfile)
{
    StartWithLevels();
    UseProfile(0, 1, {{0, 0}, {2, 3}, {2, 9}});
    NewGameScreen& screen = Make();
    EXPECT_TRUE(screen.HasArtifact(0));
    EXPECT_FALSE(screen.HasArtifact(1));

    ClickLevel(6);
    ExpectChoice(0, 0, L"Sound_Point");
    ToggleUnlockAll();
    ASSERT_TRUE(g_UnlockAllLevels);
    EXPECT_TRUE(Take("Key").empty()) << "the switch key goes no further";
    ClickLevel(6);
    ExpectChoice(0, 6, L"Sound_Click");
    ClickTitleset(2);
    ExpectChoice(2, 0, L"Sound_Click");
    EXPECT_EQ(screen.GetTitlesetName(), I18n::Instance().MustGet(L"TitlesetName_2"));
    EXPECT_EQ(UnlockedLevels(), "0000000000") << "the profile's own table is unchanged";
    for (std::uint32_t k = 0; k < LevelCount; ++k)
        EXPECT_EQ(screen.HasArtifact(k), k == 3 || k == 9) << k;
    ClickLevel(9);
    ExpectChoice(2, 9, L"Sound_Click");

    // Switched off again: the next clicks are refused at once.
    ToggleUnlockAll();
    ASSERT_FALSE(g_UnlockAllLevels);
    ClickLevel(4);
    ExpectChoice(2, 9, L"Sound_Point");
    ClickTitleset(1);
    ExpectChoice(2, 9, L"Sound_Point");
    ClickTitleset(0);
    ExpectChoice(0, 0, L"Sound_Click");
}

TEST_F(NewGameScreenTest, HotSpotsBeyondTheLastTitlesetChooseNothing)
{
    StartWithLevels();
    TitlesetCount = 3;
    UseProfile(99, 99);
    Make();
    ClickTitleset(2);
    ExpectChoice(2, 0, L"Sound_Click");
    EXPECT_EQ(UnlockedLevels(), "1111111111") << "the stored position is clamped to the last titleset";
    for (bool unlockAll : {false, true}) {
        if (unlockAll)
            ToggleUnlockAll();
        ASSERT_EQ(g_UnlockAllLevels, unlockAll);
        for (std::uint32_t t = 3; t < TITLESET_BUTTON_COUNT; ++t) {
            Played(L"Sound_MouseOn");
            ClickTitleset(t);
            EXPECT_FALSE(Played(L"Sound_MouseOn")) << t;
            EXPECT_FALSE(Played(L"Sound_Point")) << t;
            ExpectChoice(2, 0, nullptr);
            EXPECT_FALSE(Played(L"Sound_Click")) << t;
        }
    }
}

TEST_F(NewGameScreenTest, EnterStartSpaceAndEscCancel)
{
    StartWithLevels();
    UseProfile(1, 3);
    const struct {
        bool mouse;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        bool start;  // or the Cancel button
        ScreenCommand command;
    } cases[] = {
        {false, SDL_SCANCODE_RETURN, SDLK_RETURN, false, SCREEN_MENU_NEW_GAME},
        {false, SDL_SCANCODE_SPACE, SDLK_SPACE, false, SCREEN_MENU_NEW_GAME},
        {false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, SCREEN_BACK},
        {true, SDL_SCANCODE_UNKNOWN, 0, true, SCREEN_MENU_NEW_GAME},
        {true, SDL_SCANCODE_UNKNOWN, 0, false, SCREEN_BACK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        NewGameScreen& screen = Make();
        ClickTitleset(1);
        ClickLevel(2);
        Played(L"Sound_Click");
        Key(SDL_SCANCODE_A, SDLK_a);
        EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
        if (c.mouse)
            ClickOn(c.start ? *screen.GetStartButton() : *screen.GetCancelButton());
        else
            Key(c.scancode, c.sym);
        EXPECT_TRUE(Played(L"Sound_Click"));
        EXPECT_EQ(screen.Update(true), c.command);
        EXPECT_EQ(screen.Update(true), c.command) << "the command stays";
        EXPECT_EQ(screen.GetChosenTitleset(), 1u);
        EXPECT_EQ(screen.GetChosenLevel(), 2u);
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
    }
    EXPECT_TRUE(Take("Key").empty() && Take("Button").empty()) << "the screen keeps every key and the mouse";
}

TEST_F(NewGameScreenTest, ALevelThatCannotBeReadShowsTheErrorText)
{
    StartWithLevels();
    std::filesystem::remove(m_Scratch.Host("GameData/Titleset1/Level01.map"));
    UseProfile(0, 1);
    gametest::LogRecorder log;
    NewGameScreen& screen = Make();
    EXPECT_EQ(screen.GetLevelText(), L"ERROR (check log)");
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Level01.map"));
    ClickLevel(1);
    ExpectChoice(0, 1, L"Sound_Click");
}

} // namespace
