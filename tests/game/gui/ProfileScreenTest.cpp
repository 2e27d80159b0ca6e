// The profile screen over the shipped data, worked through real keys, text and
// mouse events: the name typed into the edit box (allowed characters, the
// length, Backspace), creating, selecting and deleting profiles with their
// guarded cases, the keyboard focus, the cap on stored profiles and a list
// longer than its box.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <win32_layer.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "game/gui/ProfileScreen.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/app/DataTestSupport.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

namespace fs = std::filesystem;

// Works on the profile folder itself: profiles are stored there before a screen is made, and what
// a screen deletes is checked by looking for the files.
class ProfileScreenTest : public guitest::MenuFixture {
protected:
    // Each test starts from an empty profile folder, whatever ran before.
    void SetUp() override
    {
        MenuFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure())
            return;
        fs::remove_all(Folder());
    }

    void TearDown() override
    {
        MenuFixture::TearDown();
        fs::remove_all(Folder());
    }

    void DeleteScreens() override { m_Screen.reset(); }

    static fs::path Folder() { return datatest::SharedFolder() / "Profiles"; }

    // The data, the stored profiles, then the screen as the application shows it.
    ProfileScreen& Show(const std::vector<std::wstring>& profiles = {})
    {
        // The data is started before any profile is stored, and the profiles are stored before the
        // screen that lists them is made.
        Start();
        for (const std::wstring& name : profiles)
            Profile{name};
        return Remake();
    }

    // A new screen in place of the test's one.
    ProfileScreen& Remake()
    {
        // The old screen leaves the router and is destroyed before the new one is built. Without
        // the reset, make_unique would build the second while the first still lived.
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
        m_Screen = std::make_unique<ProfileScreen>();
        m_Router.SetScreen(m_Screen.get());
        return *m_Screen;
    }

    // Player10, Player11 and so on. Starting at 10 keeps two digits for up to 90 names, so the
    // sorted list has the same order as the numbers.
    static std::vector<std::wstring> Names(std::size_t count)
    {
        std::vector<std::wstring> names;
        for (std::size_t i = 0; i < count; ++i)
            names.push_back(L"Player" + std::to_wstring(10 + i));
        return names;
    }

    // Looks for the profile's file on disk, not at the screen's list. Each wide character is
    // narrowed on its own, so it is for plain ASCII names.
    static bool Stored(const std::wstring& name)
    {
        return fs::exists(Folder() / (std::string(name.begin(), name.end()) + ".bin"));
    }

    static int Centre(float a, float b) { return static_cast<int>((a + b) / 2.0f); }

    // The create, select, delete and exit buttons stand in a column at the right.
    enum Button { CREATE, SELECT, DELETE, EXIT };
    // Works the button's place out from the layout: a column one space to the right of the list.
    // Create is level with the edit box, Select with the top of the list, Delete ends at the
    // list's bottom, and Exit starts one space below it.
    void Click(Button button)
    {
        const float cs = GUI_Profile_ControlSpace;
        const float bh = GUI_Profile_ButtonSize.y;
        const common::RECTF& list = m_Screen->GetListRect();
        // Indexed by Button, so the order here must stay that of the enum.
        const float tops[] = {m_Screen->GetEditRect().top, list.top, GUI_Profile_ListBottom - bh,
                              GUI_Profile_ListBottom + cs};
        const int x = Centre(list.right + cs, list.right + cs + GUI_Profile_ButtonSize.x);
        const int y = Centre(tops[button], tops[button] + bh);
        ClickAt(x, y);
    }

    // A press on the list at the middle of the shown row.
    void ClickRow(std::uint32_t shownRow)
    {
        const common::RECTF& list = m_Screen->GetListRect();
        const float y = list.top + GUI_Profile_ListPadding + (static_cast<float>(shownRow) + 0.5f) * LineHeight();
        ClickAt(Centre(list.left, list.right), static_cast<int>(y));
    }

    void ClickAt(int x, int y)
    {
        Press(x, y);
        Release(x, y);
        Pump();
    }

    // The height of a list row in 2D units. The font is loaded before it is asked for its metrics,
    // and its height in pixels is then scaled back to units.
    static float LineHeight()
    {
        auto* font = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
        font->Load();
        TEXTMETRICW metrics{};
        EXPECT_TRUE(font->GetFont()->GetTextMetricsW(&metrics));
        return static_cast<float>(metrics.tmHeight) * frame::g_2DInvScaleY;
    }

    void Type(const char* utf8)
    {
        // An empty name pushes no text event, but the pump still runs.
        if (*utf8 != '\0')
            PushText(utf8);
        Pump();
    }

    // Queues all the taps and pumps once, so the screen works through them in order within one
    // call.
    void TapKey(SDL_Scancode scancode, SDL_Keycode sym, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Tap(scancode, sym);
        Pump();
    }

    // Beeps since the last look.
    unsigned Beeps()
    {
        // The layer's count only grows, so the beeps wanted are the difference from the last look.
        // With the count at 5, a first call returns 5 and sets the mark; after one more beep the
        // next returns 1. That is why tests call it once and drop the result before the part they
        // measure.
        const unsigned count = Win32Layer_GetMessageBeepCount();
        const unsigned beeps = count - m_Beeps;
        m_Beeps = count;
        return beeps;
    }

    std::unique_ptr<ProfileScreen> m_Screen;
    unsigned m_Beeps = 0;
};

TEST_F(ProfileScreenTest, TheEditBoxTakesLettersDigitsDashUnderscoreAndBlankUpToSixteen)
{
    ProfileScreen& screen = Show();
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_EDIT) << "no profiles: the edit box has the keyboard";
    Beeps();

    // The two bytes at the end are one character in UTF-8, so the name now has seven characters.
    Type("Ab9-_ \xC3\xA9");
    EXPECT_EQ(screen.GetTypedName(), L"Ab9-_ \u00E9");
    Type("!.\\/\t");
    EXPECT_EQ(screen.GetTypedName(), L"Ab9-_ \u00E9") << "other characters are ignored";
    EXPECT_EQ(Beeps(), 0u) << "and without a beep";

    // Seven and nine make exactly sixteen, the longest name allowed, and reaching it does not
    // beep.
    Type("123456789");
    EXPECT_EQ(screen.GetTypedName().size(), 16u);
    EXPECT_EQ(Beeps(), 0u);
    Type("x");
    EXPECT_EQ(screen.GetTypedName(), L"Ab9-_ \u00E9123456789") << "a 17th character is refused";
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Win32Layer_GetLastMessageBeepType(), static_cast<UINT>(MB_ICONASTERISK));

    TapKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(screen.GetTypedName(), L"Ab9-_ \u00E912345678");
    // One character has already gone, so fifteen more Backspaces empty the box without one too
    // many.
    TapKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 15);
    EXPECT_EQ(screen.GetTypedName(), L"");
    EXPECT_EQ(Beeps(), 0u);
    TapKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(Beeps(), 1u) << "Backspace on an empty name beeps";

    // While the list has the keyboard, typing changes nothing.
    TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
    // The same Backspace that beeped on the empty name just before must now be silent, as it does
    // not go to the edit box.
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_LIST);
    Type("abc");
    TapKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(screen.GetTypedName(), L"");
    EXPECT_EQ(Beeps(), 0u);
    TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_EDIT);
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
}

TEST_F(ProfileScreenTest, CreateHandsOnTheTypedNameBlanksIncluded)
{
    struct CASE {
        const char* typed;
        bool byEnter;
        bool accepted;
    };
    // A name that is empty or only blanks is refused; blanks around other characters are accepted
    // and kept, so " Bob " is handed on unchanged. Both ways of asking, Enter and the button, meet
    // a refused and an accepted name.
    const CASE cases[] = {{"   ", true, false}, {"", false, false}, {" Bob ", false, true}, {"Ann", true, true}};
    Start();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new screen for every case, as an accepted name leaves a lasting DONE.
        ProfileScreen& screen = Remake();
        Beeps();
        Type(c.typed);
        if (c.byEnter) {
            TapKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
        } else {
            // Moves the keyboard to the list first, so that finding it in the edit box after a
            // refusal shows that the screen put it back.
            TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
            Click(CREATE);
        }
        EXPECT_TRUE(Played(L"Sound_Click"));
        const std::wstring typed(c.typed, c.typed + std::char_traits<char>::length(c.typed));
        // The chosen name is set on a refusal too; only DONE from Update tells that it may be
        // used.
        EXPECT_EQ(screen.GetChosenName(), typed);
        EXPECT_EQ(screen.Update(true), c.accepted ? SCREEN_DONE : SCREEN_CONTINUE);
        EXPECT_EQ(Beeps(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_EDIT) << "a refused name takes the keyboard back";
        }
        EXPECT_FALSE(Stored(typed)) << "the application creates the profile, not the screen";
    }
}

TEST_F(ProfileScreenTest, SelectTakesTheHighlightedRowAndTheArrowsStopAtTheEnds)
{
    ProfileScreen& screen = Show({L"c", L"a", L"b"});
    // Stored as c, a, b but listed sorted, so row numbers below follow the alphabet.
    EXPECT_EQ(screen.GetProfiles(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_LIST);
    EXPECT_EQ(screen.GetSelection(), 0u);

    TapKey(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_EQ(screen.GetSelection(), 0u) << "Up on the first row";
    // Three rows and three Downs from row 0: the selection goes 1, 2 and stays at 2.
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN, 3);
    EXPECT_EQ(screen.GetSelection(), 2u) << "Down stops on the last row";
    TapKey(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_EQ(screen.GetSelection(), 1u);

    // A press on the list selects the row under it and gives the list the keyboard.
    TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
    // The edit box has the keyboard here, so this press has to change both the focus and the
    // selection.
    ClickRow(2);
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_LIST);
    EXPECT_EQ(screen.GetSelection(), 2u);
    ClickRow(0);
    EXPECT_EQ(screen.GetSelection(), 0u);
    // In the padding above the first row nothing is selected.
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
    const common::RECTF& list = screen.GetListRect();
    // Row 1 is selected beforehand. If the padding counted as row 0, the selection would move.
    ClickAt(Centre(list.left, list.right), static_cast<int>(list.top + GUI_Profile_ListPadding / 2));
    EXPECT_EQ(screen.GetSelection(), 1u);
    // Below the last row the last row is taken.
    ClickAt(Centre(list.left, list.right), static_cast<int>(list.bottom - 2));
    EXPECT_EQ(screen.GetSelection(), 2u);

    // The edit box takes the keyboard back on a press.
    const common::RECTF& edit = screen.GetEditRect();
    ClickAt(Centre(edit.left, edit.right), Centre(edit.top, edit.bottom));
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_EDIT);

    // Pressed while the edit box has the keyboard. Select still takes the highlighted row 2, which
    // is c.
    Click(SELECT);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.Update(true), SCREEN_DONE);
    EXPECT_EQ(screen.GetChosenName(), L"c");
}

TEST_F(ProfileScreenTest, EnterInTheListSelects)
{
    ProfileScreen& screen = Show({L"a", L"b"});
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
    // Typed while the list has the keyboard, so it must neither reach the edit box nor change what
    // Enter picks.
    Type("zz");
    TapKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(screen.Update(true), SCREEN_DONE);
    EXPECT_EQ(screen.GetChosenName(), L"b");
    EXPECT_EQ(screen.GetTypedName(), L"");
}

TEST_F(ProfileScreenTest, DeleteRemovesTheSelectedRowWhereverTheKeyboardIs)
{
    ProfileScreen& screen = Show({L"a", L"b", L"c"});
    gametest::LogRecorder log;
    // Two Downs reach the last row, so that deleting it forces the selection back onto a row that
    // exists.
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN, 2);
    Click(DELETE);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_FALSE(Stored(L"c"));
    EXPECT_EQ(screen.GetProfiles(), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(screen.GetSelection(), 1u) << "the new last row";

    // The selection is deleted even while the edit box has the keyboard; the
    // list takes it then.
    TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
    ASSERT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_EDIT);
    Click(DELETE);
    EXPECT_FALSE(Stored(L"b"));
    EXPECT_TRUE(Stored(L"a"));
    EXPECT_EQ(screen.GetProfiles(), std::vector<std::wstring>{L"a"});
    EXPECT_EQ(screen.GetSelection(), 0u);
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_LIST);

    Click(DELETE);
    EXPECT_FALSE(Stored(L"a"));
    EXPECT_TRUE(screen.GetProfiles().empty());
    // The selection is 0 for an empty list as well, so it is a valid row only while there are
    // profiles.
    EXPECT_EQ(screen.GetSelection(), 0u);
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_LIST);
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << log.All();

    // With no row left Delete deletes nothing, and Select only clicks.
    Profile{L"late"};
    TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
    Click(DELETE);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_TRUE(Stored(L"late")) << "a profile the list does not show is left alone";
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << log.All();
    // Delete gives the list the keyboard even when there was nothing to delete; Tab had moved it
    // to the edit box.
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_LIST);
    Beeps();
    Click(SELECT);
    // Enter in the empty list behaves as the Select button does: no beep, no command and no chosen
    // name.
    TapKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
    EXPECT_EQ(screen.GetChosenName(), L"");
}

TEST_F(ProfileScreenTest, ExitEndsTheGame)
{
    ProfileScreen& screen = Show({L"a"});
    Click(EXIT);
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.Update(true), SCREEN_MENU_EXIT);
    // Asking again gives the same answer, so the caller may read it more than once.
    EXPECT_EQ(screen.Update(true), SCREEN_MENU_EXIT) << "the command stays";
}

TEST_F(ProfileScreenTest, AtTheCapCreateIsRefusedWithItsReasonWhileSelectWorks)
{
    // Exactly as many profiles as the cap allows: one more is already refused at 8, not only above
    // it.
    ProfileScreen& screen = Show(Names(8));
    // The notice expected below has the number written out, so a changed cap should fail here
    // first.
    ASSERT_EQ(GUI_Profile_MaxProfiles, 8u);
    Beeps();
    TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
    Type("Newcomer");
    // The typed name is a good one, so the refusal can come only from the number of profiles.
    Click(CREATE);
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(screen.GetNotice(), L"No room for more than 8 profiles: delete one first.");
    EXPECT_EQ(screen.GetFocus(), ProfileScreen::FOCUS_EDIT);

    // Deleting one makes room, and the reason goes.
    TapKey(SDL_SCANCODE_TAB, SDLK_TAB);
    // Row 0, Player10, is deleted. Player11 moves up into row 0, and the Enter that follows
    // selects it.
    Click(DELETE);
    EXPECT_EQ(screen.GetNotice(), L"");
    TapKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(screen.Update(true), SCREEN_DONE);
    EXPECT_EQ(screen.GetChosenName(), L"Player11");
}

TEST_F(ProfileScreenTest, AListLongerThanItsBoxScrollsWithTheSelectionAndTheWheel)
{
    // Twenty names with the cap at 8. The cap limits creating only; profiles already stored are
    // all listed.
    const std::vector<std::wstring> names = Names(GUI_Profile_MaxProfiles + 12);
    ProfileScreen& screen = Show(names);
    const std::uint32_t visible = screen.GetVisibleRowCount();
    const auto rows = static_cast<std::uint32_t>(names.size());
    // Everything below needs a list that scrolls, so the test stops here if all rows fit.
    ASSERT_LT(visible, rows);
    const common::RECTF& list = screen.GetListRect();
    // Padding above and below plus the full rows must fit the box; half a unit is allowed for
    // rounding.
    EXPECT_LE(list.top + 2 * GUI_Profile_ListPadding + static_cast<float>(visible) * LineHeight(), list.bottom + 0.5f)
        << "every shown row inside the box";

    Beeps();
    Click(CREATE);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_FALSE(screen.GetNotice().empty()) << "more stored than allowed: Create says why it is refused";

    // From row 0 this goes one past the last shown row, so the list scrolls by just one. With 12
    // rows shown, the selection is 12 and the first visible row 1.
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN, static_cast<int>(visible));
    EXPECT_EQ(screen.GetSelection(), visible);
    EXPECT_EQ(screen.GetFirstVisibleRow(), 1u);
    // More Downs than there are rows left, so both values stop at the end: with 12 of 20 rows
    // shown, selection 19 and first visible row 8.
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN, static_cast<int>(rows));
    EXPECT_EQ(screen.GetSelection(), rows - 1);
    EXPECT_EQ(screen.GetFirstVisibleRow(), rows - visible);

    // A press selects the row shown there, not the row of that number.
    ClickRow(1);
    // The second shown row counts from the first visible one: 8 + 1 is row 9 in that example.
    EXPECT_EQ(screen.GetSelection(), rows - visible + 1);

    // The wheel over the list scrolls it within its rows.
    const int x = Centre(list.left, list.right), y = Centre(list.top, list.bottom);
    // The wheel goes to what is under the pointer, so the pointer is put on the list first.
    PushMotion(x, y);
    PushWheel(1);
    Pump();
    // One step up moves the list by g_WheelScrollLines rows. The sum holds only while at least
    // that many rows are hidden above.
    EXPECT_EQ(screen.GetFirstVisibleRow(), rows - visible - frame::g_WheelScrollLines);
    // Far more steps than there are rows, in each direction, to show that scrolling stops at both
    // ends.
    PushWheel(20);
    Pump();
    EXPECT_EQ(screen.GetFirstVisibleRow(), 0u);
    PushWheel(-40);
    Pump();
    EXPECT_EQ(screen.GetFirstVisibleRow(), rows - visible);
    ClickRow(0);
    EXPECT_EQ(screen.GetSelection(), rows - visible);

    // Up brings a selection scrolled out of sight back into the box.
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN, static_cast<int>(rows));
    PushWheel(40);
    Pump();
    ASSERT_EQ(screen.GetFirstVisibleRow(), 0u);
    // The selection goes from the last row to the one before, and the list scrolls just far enough
    // to show it at the bottom of the box: with 12 of 20 rows shown, selection 18 and first
    // visible row 7.
    TapKey(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_EQ(screen.GetSelection(), rows - 2);
    EXPECT_EQ(screen.GetFirstVisibleRow(), rows - 1 - visible);

    // Deleting near the end keeps the box full.
    TapKey(SDL_SCANCODE_DOWN, SDLK_DOWN, static_cast<int>(rows));
    Click(DELETE);
    EXPECT_EQ(screen.GetSelection(), rows - 2);
    // One row fewer remains, so the first visible row moves back by one and no empty line shows at
    // the end: 19 rows with 12 shown start at 7.
    EXPECT_EQ(screen.GetFirstVisibleRow(), rows - 1 - visible);
}

} // namespace
