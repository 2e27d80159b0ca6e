// The credits, controls, exit-query and victory screens over the shipped
// data, worked through real keys and mouse clicks: the codes each gives for
// its keys and buttons and which of them sound, the buttons where the layout
// puts them, the picture behind them or the game dimmed, missing icons, and
// the GUI screens they register and give back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/ControlsScreen.hpp"
#include "game/gui/CreditsScreen.hpp"
#include "game/gui/ExitQueryScreen.hpp"
#include "game/gui/VictoryScreen.hpp"
#include "game/res/ResManager.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

using guitest::KEY;
// Each key carries the scancode and the keycode that go into one key event, and a name for the
// trace. LETTER and ARROW are the keys that the OK screens and the exit query pass over; the
// victory screen ends on LETTER as on any other key.
const KEY ENTER{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN};
const KEY SPACE{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE};
const KEY ESC{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE};
const KEY LETTER{"A", SDL_SCANCODE_A, SDLK_a};
const KEY ARROW{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN};

// Holds one screen at a time and drives it with queued input: a test pushes events, pumps them to
// the screen through the router, then reads the outcome from Update.
class PanelScreensTest : public guitest::MenuFixture {
protected:
    void DeleteScreens() override { m_Screen.reset(); }

    // Replaces the shown screen by a new T built from the arguments. The reference it returns
    // holds good only until the next Show or the reset of m_Screen, so a test must not touch an
    // earlier screen after that.
    template <class T, class... Args>
    T& Show(Args... args)
    {
        // The router has only a plain pointer, so it lets go of the old screen before that is
        // destroyed. The old one goes before the new one is built, otherwise the lock and GUI
        // screen counts would briefly cover two screens.
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
        auto screen = std::make_unique<T>(args...);
        // Taken before the move because m_Screen knows only the base type, while callers need T's
        // own methods such as GetOkRect.
        T& shown = *screen;
        m_Screen = std::move(screen);
        m_Router.SetScreen(m_Screen.get());
        return shown;
    }

    // Taps the key and pumps at once, so the screen has handled it by the next Update.
    void Key(const KEY& key)
    {
        Tap(key.Scancode, key.Sym);
        Pump();
    }

    // A left click at the centre of a rectangle of 2D units (a pixel each at 800 x 600).
    void ClickOn(const common::RECTF& rect)
    {
        // The centre is cut to whole pixels: edges at 301 and 400 give 350. The result serves as a
        // pixel position only because Start without arguments gives 800 x 600.
        const int x = static_cast<int>((rect.left + rect.right) / 2);
        const int y = static_cast<int>((rect.top + rect.bottom) / 2);
        Press(x, y);
        Release(x, y);
        Pump();
    }

    // Nothing played since the last look.
    void ExpectSilent()
    {
        EXPECT_FALSE(Played(L"Sound_Click"));
        EXPECT_FALSE(Played(L"Sound_MouseOn"));
    }

    // How many locks are held on a named resource. The tests use it to see that a screen takes its
    // picture once and gives it back when it is destroyed.
    static std::int32_t Locks(const std::wstring& name)
    {
        return res::g_ResManager->MustGetResource(name)->GetLockCount();
    }

    // Owns the screen; the router only points at it.
    std::unique_ptr<MenuBaseScreen> m_Screen;
};

// Credits and controls behave alike; the OK button is where each one's layout puts it.
struct OK_SCREEN {
    const char* Name;
    // Goes through Show, so calling it destroys the screen made before. The bool says whether a
    // game runs behind the screen.
    std::function<MenuBaseScreen&(bool)> Make;
    // GetOkRect is reached through the concrete class, hence a cast in each entry. It must be
    // given the screen that the same entry made.
    std::function<common::RECTF(const MenuBaseScreen&)> OkRect;
    common::RECTF ExpectedOk;
};

// Runs the same checks over both screens with an OK button, taking from Screens() what differs
// between them.
class OkScreensTest : public PanelScreensTest {
protected:
    // The entries capture this fixture, so the list must not outlive the test. The expected OK
    // rectangle is worked out from the layout constants alone, centred in the frame and lifted off
    // its bottom by the margin: in a frame from 200 to 600 a button 100 wide would run from 350 to
    // 450.
    std::vector<OK_SCREEN> Screens()
    {
        const common::RECTF& cf = GUI_Credits_Frame;
        const common::RECTF& kf = GUI_Controls_Frame;
        const float cx = (cf.left + cf.right) / 2, kx = (kf.left + kf.right) / 2;
        return {
            {"credits", [this](bool inGame) -> MenuBaseScreen& { return Show<CreditsScreen>(inGame); },
             [](const MenuBaseScreen& s) { return static_cast<const CreditsScreen&>(s).GetOkRect(); },
             {cx - GUI_Credits_ButtonCX / 2, cf.bottom - GUI_Credits_ButtonBottomMargin - GUI_Credits_ButtonCY,
              cx + GUI_Credits_ButtonCX / 2, cf.bottom - GUI_Credits_ButtonBottomMargin}},
            {"controls", [this](bool inGame) -> MenuBaseScreen& { return Show<ControlsScreen>(inGame); },
             [](const MenuBaseScreen& s) { return static_cast<const ControlsScreen&>(s).GetOkRect(); },
             {kx - GUI_Controls_ButtonCX / 2, kf.bottom - GUI_Controls_ButtonBottomMargin - GUI_Controls_ButtonCY,
              kx + GUI_Controls_ButtonCX / 2, kf.bottom - GUI_Controls_ButtonBottomMargin}},
        };
    }
};

TEST_F(OkScreensTest, EnterSpaceAndEscGoBackSilentlyAndOkWithTheClick)
{
    Start();
    for (const OK_SCREEN& s : Screens()) {
        SCOPED_TRACE(s.Name);
        // Each key gets a new screen, because a command once given stays and would hide whether
        // the next key works.
        for (const KEY& key : {ENTER, SPACE, ESC}) {
            SCOPED_TRACE(key.Name);
            MenuBaseScreen& screen = s.Make(false);
            // Input that must not close the screen: other keys, a character, a move and a right
            // click away from the button. Update has to say CONTINUE after all of it, so the BACK
            // further down can come only from the key under test.
            Key(LETTER);
            Key(ARROW);
            PushText("a");
            PushMotion(20, 20);
            PushButton(SDL_BUTTON_RIGHT, true, 20, 20);
            PushButton(SDL_BUTTON_RIGHT, false, 20, 20);
            Pump();
            EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
            Key(key);
            ExpectSilent();
            EXPECT_EQ(screen.Update(true), SCREEN_BACK);
            // Asking does not use the command up; a second Update gives the same answer.
            EXPECT_EQ(screen.Update(true), SCREEN_BACK) << "the command stays";
        }

        MenuBaseScreen& screen = s.Make(false);
        const common::RECTF ok = s.OkRect(screen);
        EXPECT_EQ(ok, s.ExpectedOk);
        // Four pixels inside the top left corner, enough to be on the button without pressing it.
        PushMotion(static_cast<int>(ok.left) + 4, static_cast<int>(ok.top) + 4);
        Pump();
        EXPECT_TRUE(Played(L"Sound_MouseOn")) << "going onto OK";
        // Just outside the button nothing happens.
        Press(static_cast<int>(ok.left) - 2, static_cast<int>(ok.top) + 4);
        Release(static_cast<int>(ok.left) - 2, static_cast<int>(ok.top) + 4);
        Pump();
        // This must still be CONTINUE before the real click. As commands stay, a BACK caused by
        // the press outside would make the last check pass without the button working.
        EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
        EXPECT_FALSE(Played(L"Sound_Click"));
        ClickOn(ok);
        EXPECT_TRUE(Played(L"Sound_Click"));
        EXPECT_EQ(screen.Update(true), SCREEN_BACK);
    }
}

TEST_F(OkScreensTest, TheMenuPictureOutsideAGameAndNoneOverOne)
{
    Start();
    for (const OK_SCREEN& s : Screens()) {
        SCOPED_TRACE(s.Name);
        // This reference is dead once the second Make below has run, so all checks on the menu
        // variant come before it.
        MenuBaseScreen& menu = s.Make(false);
        EXPECT_FALSE(menu.IsInGame());
        EXPECT_NE(menu.GetBackgroundSprite(), nullptr);
        EXPECT_EQ(Locks(L"Bkg_Menu"), 1);
        EXPECT_EQ(GuiSystem::Instance().GetCount(), 1u);

        MenuBaseScreen& overGame = s.Make(true);
        EXPECT_TRUE(overGame.IsInGame());
        EXPECT_EQ(overGame.GetBackgroundSprite(), nullptr);
        EXPECT_EQ(Locks(L"Bkg_Menu"), 0) << "the first screen gave its picture back";
        EXPECT_EQ(GuiSystem::Instance().GetCount(), 1u) << "and its GUI screen";
        // The game shows through at half brightness.
        const gametest::PICTURE picture = Draw(overGame, 0xFF40C080);
        // Each colour channel is halved: 0x40 gives 0x20, 0xC0 gives 0x60 and 0x80 gives 0x40. The
        // mask leaves the alpha out, and the pixel is near the corner, clear of the panel.
        EXPECT_EQ(PixelAt(picture, 20, 20) & 0xFFFFFF, 0x206040u);
        // Taken off the router first, then destroyed; the count of 0 shows that the screen over a
        // game takes its GUI screen out as well.
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
        EXPECT_EQ(GuiSystem::Instance().GetCount(), 0u);
    }
}

TEST_F(PanelScreensTest, AMissingIconLeavesItsPlaceEmpty)
{
    Start();
    // The two cases name different icons, so the sprites removed for the credits do not change the
    // controls.
    const struct {
        const char* Name;
        std::vector<std::wstring> Icons;
        std::function<void()> Make;
    } cases[] = {
        {"credits",
         {L"Icon_Credits_Code", L"Icon_Credits_Gfx", L"Icon_Credits_Sfx"},
         [this] { Show<CreditsScreen>(false); }},
        {"controls",
         {L"Icon_Controls_Left", L"Icon_Controls_Right", L"Icon_Controls_Up", L"Icon_Controls_Down",
          L"Icon_Controls_Esc"},
         [this] { Show<ControlsScreen>(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Three pictures are compared: with all icons, with only the first, and with none. For the
        // credits that means three icons, then one, then zero.
        c.Make();
        const gametest::PICTURE with = Draw(*m_Screen);
        // All but the first icon gone: the first still drawn, the others' places as the panel.
        for (std::size_t i = 1; i < c.Icons.size(); ++i)
            ASSERT_TRUE(gfx2d::g_SpriteRepository->RemoveSprite(gfx2d::g_SpriteRepository->GetSprite(c.Icons[i])));
        // Made anew, so the picture is of a screen created when only the first icon was left.
        c.Make();
        const gametest::PICTURE some = Draw(*m_Screen);
        ASSERT_TRUE(gfx2d::g_SpriteRepository->RemoveSprite(gfx2d::g_SpriteRepository->GetSprite(c.Icons[0])));
        c.Make();
        const gametest::PICTURE none = Draw(*m_Screen);
        // Both count differing pixels, each comparison adding 0 or 1. Between all icons and one,
        // the difference is what the removed icons had drawn; between one and none, it is what the
        // first icon draws.
        std::size_t lost = 0, kept = 0;
        ASSERT_EQ(with.Pixels.size(), none.Pixels.size());
        for (std::size_t p = 0; p < with.Pixels.size(); ++p) {
            lost += with.Pixels[p] != some.Pixels[p];
            kept += some.Pixels[p] != none.Pixels[p];
        }
        // A bare difference of a few pixels would not do; more than 200 must change before an icon
        // counts as drawn.
        EXPECT_GT(lost, 200u) << "the missing icons are not drawn";
        EXPECT_GT(kept, 200u) << "the icon that is there is drawn";
    }
}

TEST_F(PanelScreensTest, ExitQueryEnterOrSpaceQuitAtOnceEscGoesBack)
{
    Start();
    // Enter and Space both mean yes here, unlike on the OK screens, where they go back.
    const struct {
        KEY Key;
        ScreenCommand Command;
    } cases[] = {{ENTER, SCREEN_MENU_EXIT}, {SPACE, SCREEN_MENU_EXIT}, {ESC, SCREEN_BACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key.Name);
        ExitQueryScreen& query = Show<ExitQueryScreen>(false);
        Key(LETTER);
        EXPECT_EQ(query.Update(true), SCREEN_CONTINUE);
        // Press and release are pushed apart, with an Update between them, to show that the query
        // answers on the press.
        PushKey(c.Key.Scancode, c.Key.Sym, true);
        Pump();
        EXPECT_EQ(query.Update(true), c.Command) << "on the key going down";
        ExpectSilent();
        PushKey(c.Key.Scancode, c.Key.Sym, false);
        Pump();
        // The release must neither clear the command nor change it.
        EXPECT_EQ(query.Update(true), c.Command);
    }
}

TEST_F(PanelScreensTest, ExitQueryYesQuitsAndNoGoesBackBothWithTheClick)
{
    Start();
    ExitQueryScreen& query = Show<ExitQueryScreen>(false);
    const common::RECTF& f = GUI_ExitQuery_Frame;
    // h is half the gap between the buttons. Yes ends at cx - h and No starts at cx + h: with the
    // centre at 400 and a gap of 20, Yes would end at 390 and No start at 410.
    const float cx = (f.left + f.right) / 2, h = GUI_ExitQuery_ButtonSpace / 2;
    const float bottom = f.bottom - GUI_ExitQuery_ButtonBottomMargin, top = bottom - GUI_ExitQuery_ButtonCY;
    EXPECT_EQ(query.GetYesRect(), (common::RECTF{cx - h - GUI_ExitQuery_ButtonCX, top, cx - h, bottom}));
    EXPECT_EQ(query.GetNoRect(), (common::RECTF{cx + h, top, cx + h + GUI_ExitQuery_ButtonCX, bottom}));
    EXPECT_EQ(Locks(L"Bkg_Menu"), 1);

    // The gap between the buttons is no button.
    Press(static_cast<int>(cx), static_cast<int>(top) + 5);
    // The centre line of the frame lies in the gap, at the height of the buttons, so only the
    // horizontal position keeps this click off both.
    Release(static_cast<int>(cx), static_cast<int>(top) + 5);
    Pump();
    EXPECT_EQ(query.Update(true), SCREEN_CONTINUE);
    ExpectSilent();

    PushMotion(static_cast<int>(cx + h) + 5, static_cast<int>(top) + 5);
    Pump();
    EXPECT_TRUE(Played(L"Sound_MouseOn")) << "going onto No";
    ClickOn(query.GetNoRect());
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(query.Update(true), SCREEN_BACK);

    // A second screen is needed because the first keeps its BACK. Show has destroyed that one, so
    // query must not be used from here on.
    ExitQueryScreen& again = Show<ExitQueryScreen>(true);
    EXPECT_EQ(again.GetBackgroundSprite(), nullptr);
    ClickOn(again.GetYesRect());
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(again.Update(true), SCREEN_MENU_EXIT);
}

TEST_F(PanelScreensTest, VictoryEndsOnAnyKeyOrButtonPressButNotOnARelease)
{
    Start();
    // Presses of any key or mouse button end the screen; a release, a move or a text event alone
    // leaves it open.
    const struct {
        const char* Name;
        std::function<void()> Input;
        ScreenCommand Command;
    } cases[] = {
        {"a letter", [this] { Key(LETTER); }, SCREEN_DONE},
        {"Esc", [this] { Key(ESC); }, SCREEN_DONE},
        {"left press", [this] { Press(400, 300); }, SCREEN_DONE},
        {"right press", [this] { PushButton(SDL_BUTTON_RIGHT, true, 30, 40); }, SCREEN_DONE},
        {"middle press", [this] { PushButton(SDL_BUTTON_MIDDLE, true, 700, 500); }, SCREEN_DONE},
        {"left release alone", [this] { Release(400, 300); }, SCREEN_CONTINUE},
        {"a move", [this] { PushMotion(100, 100); }, SCREEN_CONTINUE},
        {"a character", [this] { PushText("x"); }, SCREEN_CONTINUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        VictoryScreen& victory = Show<VictoryScreen>();
        EXPECT_FALSE(victory.IsInGame());
        EXPECT_EQ(Locks(L"VictoryScreen"), 1) << "its own picture";
        EXPECT_EQ(GuiSystem::Instance().GetCount(), 0u) << "no buttons";
        // Nothing may be pending before the input, or the case would pass on an older command.
        EXPECT_EQ(victory.Update(true), SCREEN_CONTINUE);
        c.Input();
        Pump();
        EXPECT_EQ(victory.Update(true), c.Command);
        ExpectSilent();
        // Some cases press without releasing. Buttons and keys are let go here so that the next
        // screen does not start with one held down.
        PushButton(SDL_BUTTON_LEFT, false, 1, 1);
        PushButton(SDL_BUTTON_RIGHT, false, 1, 1);
        PushButton(SDL_BUTTON_MIDDLE, false, 1, 1);
        ReleaseKeys();
    }
    // The last case's screen still holds the picture; only after it is destroyed can the lock
    // count be back at 0.
    m_Router.SetScreen(nullptr);
    m_Screen.reset();
    EXPECT_EQ(Locks(L"VictoryScreen"), 0);
}

} // namespace
