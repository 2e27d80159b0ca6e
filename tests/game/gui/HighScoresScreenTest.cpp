// The high-score screen over the shipped data, worked through real keys and
// mouse clicks: the rows of the table shown, the table chosen per titleset
// and level, the new entry marked only while its table is shown, the
// background following the titleset, and the ways out.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "game/gui/HighScoresScreen.hpp"
#include "tests/game/app/AppTestSupport.hpp"
#include "tests/game/app/DataTestSupport.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

namespace fs = std::filesystem;

// 2023-11-14 22:13:20 UTC.
constexpr std::uint64_t SOME_TIME = 1700000000;

class HighScoresScreenTest : public guitest::MenuFixture {
protected:
    // The test's score file goes after the base teardown, so that one written as late as that does
    // not stay behind either.
    void TearDown() override
    {
        MenuFixture::TearDown();
        fs::remove(datatest::SharedFolder() / m_FileName);
    }

    // The test owns the screen through m_Screen, while the router is given just a raw pointer to
    // it.
    void DeleteScreens() override { m_Screen.reset(); }

    // The data, then empty tables in a file of the test's own; dates in UTC.
    void StartScores()
    {
        // The C library takes the time zone from TZ when tzset is called. m_Zone has set it to UTC
        // by then, and without this call the expected dates could come out in the machine's own
        // zone.
        tzset();
        Start();
        // The name of the running test goes into the file name, so two tests do not share a table,
        // even when they run at the same time.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_FileName = "HighScores." + test + ".dat";
        // Widening character by character works because test names are C++ identifiers, here in
        // plain ASCII.
        HighScoresFileName = std::wstring(m_FileName.begin(), m_FileName.end());
        fs::remove(datatest::SharedFolder() / m_FileName);
        // The singleton is overwritten with a fresh object, so entries from an earlier test or
        // from the start are gone. The file was removed first, in case a run that was cut short
        // had left one.
        HighScores::Instance() = HighScores();
    }

    // The assertion ends just this helper when it fails: the test is marked as failed but goes on.
    // The place given to the entry is dropped here; a test that needs it calls AddEntry itself.
    static void Add(std::uint32_t titleset, std::uint32_t level, std::uint32_t score, const std::wstring& name,
                    std::uint64_t seconds = SOME_TIME)
    {
        std::uint32_t place = 0;
        ASSERT_TRUE(HighScores::Instance().AddEntry(titleset, level, score, name, seconds, place));
    }

    // As the application opens it: the fields first, then Init.
    HighScoresScreen& Show(std::uint32_t titleset = 0, std::uint32_t level = 0, bool marked = false,
                           std::uint32_t entry = 0)
    {
        // The router lets go of the old screen before that is destroyed, as it would otherwise
        // hold a dangling pointer. The old screen is gone before the new one is built, so the lock
        // counts checked by the tests belong to one screen. The entry argument has no effect
        // unless marked is true.
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
        m_Screen = std::make_unique<HighScoresScreen>(false);
        m_Screen->SetShownTable(titleset, level);
        if (marked)
            m_Screen->SetMarkedEntry(titleset, level, entry);
        m_Screen->Init();
        m_Router.SetScreen(m_Screen.get());
        return *m_Screen;
    }

    // The coordinates are cut to whole pixels. The callers aim at the middle of a button or gap,
    // so losing the fraction does not move the click off its target.
    void ClickAt(float x, float y)
    {
        Press(static_cast<int>(x), static_cast<int>(y));
        Release(static_cast<int>(x), static_cast<int>(y));
        Pump();
    }

    // The titleset buttons form a row, so the step is a button's width plus the space. Button 0 is
    // hit half a width from the left edge, button 1 one step further right.
    void ClickTitleset(std::uint32_t t)
    {
        const float step = GUI_HighScores_TitlesetButtonCX + GUI_HighScores_TitlesetButtonSpace;
        ClickAt(GUI_HighScores_TitlesetButtonsLeft + static_cast<float>(t) * step + GUI_HighScores_TitlesetButtonCX / 2,
                GUI_HighScores_TitlesetButtonsTop + GUI_HighScores_TitlesetButtonCY / 2);
    }

    // The level buttons form a column: the step is height plus space, and it moves the click down.
    void ClickLevel(std::uint32_t k)
    {
        const float step = GUI_HighScores_LevelButtonCY + GUI_HighScores_LevelButtonSpace;
        ClickAt(GUI_HighScores_LevelButtonsLeft + GUI_HighScores_LevelButtonCX / 2,
                GUI_HighScores_LevelButtonsTop + static_cast<float>(k) * step + GUI_HighScores_LevelButtonCY / 2);
    }

    void ClickOk()
    {
        const common::VEC2 pos = GUI_HighScores_OkPos, size = GUI_HighScores_OkSize;
        ClickAt(pos.x + size.x / 2, pos.y + size.y / 2);
    }

    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (std::size_t i = 0; i < m_Screen->GetRowCount(); ++i)
            names.push_back(m_Screen->GetNameText(i));
        return names;
    }

    // The rows in the highlight colour.
    std::vector<std::size_t> Marked() const
    {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < m_Screen->GetRowCount(); ++i) {
            // A row has to have one of two colours. Any third colour fails the test here instead
            // of passing as an unmarked row.
            if (m_Screen->GetRowColor(i) == GUI_HighlightTextColor)
                rows.push_back(i);
            else
                EXPECT_EQ(m_Screen->GetRowColor(i), GUI_TextColor) << i;
        }
        return rows;
    }

    // The lock count tells which background the screen holds: 1 while it is shown, 0 once it has
    // been given back.
    static std::int32_t Locks(const std::wstring& texture)
    {
        return res::g_ResManager->MustGetResource(texture)->GetLockCount();
    }

    // Being a member, it is set up when the fixture is constructed, before StartScores calls
    // tzset.
    apptest::EnvironmentVariable m_Zone{"TZ", "UTC"};
    std::string m_FileName;
    std::unique_ptr<HighScoresScreen> m_Screen;
};

TEST_F(HighScoresScreenTest, RowsShowPlaceNameScoreAndDate)
{
    StartScores();
    Add(0, 0, 1500, L"Ann", SOME_TIME);
    // 40 days and one hour after 2023-11-14 22:13 is 2023-12-24 23:13, so the date crosses a month
    // and the hour changes too.
    Add(0, 0, 900, L"Bob", SOME_TIME + 86400 * 40 + 3600);
    // Ten seconds after the epoch shows as 1970-01-01 00:00, as seconds are not displayed. Cy is
    // added last but has the middle score and the oldest date, so the expected order can come from
    // the score alone.
    Add(0, 0, 1200, L"Cy", 10);
    HighScoresScreen& screen = Show();
    ASSERT_EQ(screen.GetRowCount(), 3u);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Cy", L"Bob"}));
    const wchar_t* const places[] = {L"1.", L"2.", L"3."};
    const wchar_t* const scores[] = {L"1500", L"1200", L"900"};
    const wchar_t* const dates[] = {L"2023-11-14 22:13", L"1970-01-01 00:00", L"2023-12-24 23:13"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.GetPlaceText(i), places[i]);
        EXPECT_EQ(screen.GetScoreText(i), scores[i]);
        EXPECT_EQ(screen.GetDateText(i), dates[i]);
    }
    EXPECT_TRUE(Marked().empty()) << "opened from the menu nothing is marked";
    EXPECT_EQ(Locks(L"Bkg_0"), 1) << "the first titleset's picture behind the table";

    // An empty table shows no rows.
    ClickLevel(1);
    EXPECT_EQ(screen.GetRowCount(), 0u);
}

TEST_F(HighScoresScreenTest, TheButtonsChooseTheTableAndTheTitlesetItsBackground)
{
    StartScores();
    Add(0, 2, 300, L"Level three");
    Add(1, 2, 400, L"Second world");
    Add(1, 0, 500, L"Second world first");
    HighScoresScreen& screen = Show();
    // The screen opens on titleset 0, level 0, for which no entry was added.
    EXPECT_TRUE(screen.GetRowCount() == 0);

    ClickLevel(2);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.GetShownLevel(), 2u);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Level three"});

    ClickTitleset(1);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.GetShownTitleset(), 1u);
    EXPECT_EQ(screen.GetShownLevel(), 2u) << "the level stays";
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Second world"});
    EXPECT_EQ(Locks(L"Bkg_1"), 1);
    EXPECT_EQ(Locks(L"Bkg_0"), 0);

    // The shown titleset or level again: the click, nothing else.
    gfx2d::Sprite* background = screen.GetBackgroundSprite();
    ClickTitleset(1);
    EXPECT_TRUE(Played(L"Sound_Click"));
    ClickLevel(2);
    EXPECT_TRUE(Played(L"Sound_Click"));
    // The sprite pointer was taken before the two clicks. Finding the same one shows that choosing
    // the shown titleset again did not replace the background.
    EXPECT_EQ(screen.GetBackgroundSprite(), background);
    EXPECT_EQ(screen.GetShownTitleset(), 1u);
    EXPECT_EQ(screen.GetShownLevel(), 2u);

    ClickLevel(0);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Second world first"});
    // The last titleset and, below, the last level check the upper end of both index ranges.
    ClickTitleset(TitlesetCount - 1);
    EXPECT_EQ(screen.GetShownTitleset(), TitlesetCount - 1);
    EXPECT_EQ(Locks(L"Bkg_" + std::to_wstring(TitlesetCount - 1)), 1);
    EXPECT_EQ(Locks(L"Bkg_1"), 0);
    ClickLevel(LevelCount - 1);
    EXPECT_EQ(screen.GetShownLevel(), LevelCount - 1);
    // Played answers for the time since it was last asked about that sound, so this also clears
    // the click before the check that a click in the gap is silent.
    EXPECT_TRUE(Played(L"Sound_Click"));

    // Between the buttons nothing is chosen.
    const float gap = GUI_HighScores_TitlesetButtonsLeft + GUI_HighScores_TitlesetButtonCX;
    ClickAt(gap + GUI_HighScores_TitlesetButtonSpace / 2,
            GUI_HighScores_TitlesetButtonsTop + GUI_HighScores_TitlesetButtonCY / 2);
    EXPECT_FALSE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.GetShownTitleset(), TitlesetCount - 1);

    // Going onto a button plays the hover sound, once.
    Played(L"Sound_MouseOn");
    PushMotion(static_cast<int>(GUI_HighScores_OkPos.x + 5), static_cast<int>(GUI_HighScores_OkPos.y + 5));
    Pump();
    EXPECT_TRUE(Played(L"Sound_MouseOn"));
    // Five pixels further is still on the OK button, so it is not entered a second time.
    PushMotion(static_cast<int>(GUI_HighScores_OkPos.x + 10), static_cast<int>(GUI_HighScores_OkPos.y + 5));
    Pump();
    EXPECT_FALSE(Played(L"Sound_MouseOn"));
    // Choosing tables and hovering over OK must not have issued a command to leave.
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
}

TEST_F(HighScoresScreenTest, TheNewEntryIsMarkedOnlyWhileItsTableIsShown)
{
    StartScores();
    Add(1, 2, 900, L"First");
    Add(1, 2, 100, L"Third");
    std::uint32_t place = 0;
    ASSERT_TRUE(HighScores::Instance().AddEntry(1, 2, 500, L"New", SOME_TIME, place));
    ASSERT_EQ(place, 1u);
    // These two give titleset 0 a second row at the same level. A mark that went by the row number
    // alone, or by level and row, would wrongly appear there.
    Add(0, 2, 700, L"Elsewhere");
    Add(0, 2, 600, L"Elsewhere too");
    HighScoresScreen& screen = Show(1, 2, true, place);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"First", L"New", L"Third"}));
    // Places count from 0: 500 falls between 900 and 100, which makes it place 1 and the second
    // row.
    EXPECT_EQ(Marked(), std::vector<std::size_t>{1});
    EXPECT_EQ(Locks(L"Bkg_1"), 1) << "the won level's titleset behind it";

    // Level 3 has no entries. The point is the way back: the mark has to return when its own table
    // is chosen again.
    ClickLevel(3);
    EXPECT_TRUE(Marked().empty());
    ClickLevel(2);
    EXPECT_EQ(Marked(), std::vector<std::size_t>{1});
    ClickTitleset(0);
    EXPECT_EQ(screen.GetRowCount(), 2u);
    EXPECT_TRUE(Marked().empty()) << "the same level of another titleset";
    ClickTitleset(1);
    EXPECT_EQ(Marked(), std::vector<std::size_t>{1});
}

TEST_F(HighScoresScreenTest, EnterEscAndOkGoBackButSpaceDoesNot)
{
    StartScores();
    struct CASE {
        SDL_Scancode scancode;
        SDL_Keycode sym;
    };
    for (const CASE& c : {CASE{SDL_SCANCODE_RETURN, SDLK_RETURN}, CASE{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}}) {
        SCOPED_TRACE(c.sym);
        // Each key gets a screen of its own, because the command stays once given and the next key
        // would prove nothing.
        HighScoresScreen& screen = Show();
        Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
        // A real space key also produces typed text, so both are sent.
        PushText(" ");
        Tap(SDL_SCANCODE_A, SDLK_a);
        Pump();
        EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
        EXPECT_FALSE(Played(L"Sound_Click"));
        Tap(c.scancode, c.sym);
        Pump();
        EXPECT_TRUE(Played(L"Sound_Click"));
        EXPECT_EQ(screen.Update(true), SCREEN_BACK);
        EXPECT_EQ(screen.Update(true), SCREEN_BACK) << "the command stays";
    }
    // The last screen of the loop already answers SCREEN_BACK, so the OK button needs a new one.
    HighScoresScreen& screen = Show();
    ClickOk();
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.Update(true), SCREEN_BACK);
}

} // namespace
