// The menu screen base over the shipped data: what it takes and holds, the
// missing sounds, the background picture under a name of each screen's own,
// the dimming over a running game, the band of the picture kept on the
// display, and the shared hover and back callbacks through real mouse events.
#include <gtest/gtest.h>

#include "game/gui/MenuBaseScreen.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

// A menu-like screen with one button at (100, 100, 300, 150) that plays the
// hover sound and goes back, as the OK buttons do.
class BackScreen : public MenuBaseScreen {
public:
    explicit BackScreen(bool inGame) : MenuBaseScreen(inGame)
    {
        // The callbacks bind this object, so the GUI screen must not stay in the system longer
        // than the object does; the destructor takes it out again.
        m_Gui = new GuiScreen;
        GuiSystem::Instance().Add(m_Gui);
        Button = new GuiControl({100, 100, 300, 150}, false);
        m_Gui->Add(Button);
        Button->OnEnterCallback = GuiHoverCallback::Of<&BackScreen::OnButtonEnter>(this);
        Button->OnClickCallback = GuiPointCallback::Of<&BackScreen::OnBackButton>(this);
    }
    // The position is looked up at this moment, not remembered, since two of these screens can be
    // in the system at once and leave it in either order.
    ~BackScreen() override { GuiSystem::Instance().RemoveAt(GuiSystem::Instance().IndexOf(m_Gui)); }

    // Taking the command also clears it, so a second call after one click gives SCREEN_CONTINUE.
    ScreenCommand Update(bool) override { return TakeCommand(); }
    // Just the background is drawn, so the pixels read back in the picture tests come from it and
    // not from the button.
    void Draw2D() override { DrawBackground(); }

    using MenuBaseScreen::DrawFrame;
    using MenuBaseScreen::ReleaseBackground;
    using MenuBaseScreen::SetBackground;

    GuiControl* Button = nullptr;

private:
    GuiScreen* m_Gui = nullptr;
};

class MenuBaseScreenTest : public guitest::MenuFixture {
protected:
    // TearDown calls this before it deletes the sprites and stops the resource manager. Left to
    // the fixture's own destructor, the screens would give back their locks and sprites to objects
    // already gone.
    void DeleteScreens() override
    {
        m_Second.reset();
        m_Screen.reset();
    }

    // The router gets a bare pointer while m_Screen owns the object, so a test takes the screen
    // off the router before it resets or replaces it.
    BackScreen& Make(bool inGame)
    {
        m_Screen = std::make_unique<BackScreen>(inGame);
        m_Router.SetScreen(m_Screen.get());
        return *m_Screen;
    }

    static std::int32_t LockCount(const std::wstring& name)
    {
        // A misspelt name ends in an error here and cannot pass for a count of 0.
        return res::g_ResManager->MustGetResource(name)->GetLockCount();
    }

    // Every registered sprite whose name begins with the background's.
    static std::size_t BackgroundSprites()
    {
        std::size_t count = 0;
        // The names #1 to #63 are looked up one by one; a sprite with a higher number would not be
        // counted.
        for (int n = 1; n < 64; ++n)
            count += gfx2d::g_SpriteRepository->GetSprite(L"MenuBkgSprite#" + std::to_wstring(n)) != nullptr;
        return count;
    }

    std::unique_ptr<BackScreen> m_Screen;
    // Never given to the router, so it can be reset without clearing the router first.
    std::unique_ptr<BackScreen> m_Second;
};

TEST_F(MenuBaseScreenTest, HoldsTheSoundsAndTheBackgroundWhileItLives)
{
    Start();
    gametest::LogRecorder log;
    BackScreen& screen = Make(false);
    EXPECT_EQ(screen.GetBackgroundSprite(), nullptr);
    for (const wchar_t* name : {L"Sound_MouseOn", L"Sound_Click", L"Sound_Point"})
        EXPECT_EQ(LockCount(name), 1) << std::string(name, name + std::wcslen(name));

    screen.SetBackground(L"Bkg_Menu");
    // One lock means the screen is the sole holder, so the later zeros prove that it let go.
    EXPECT_EQ(LockCount(L"Bkg_Menu"), 1);
    ASSERT_NE(screen.GetBackgroundSprite(), nullptr);
    EXPECT_EQ(gfx2d::g_SpriteRepository->GetSprite(screen.GetBackgroundSpriteName()), screen.GetBackgroundSprite());
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for the prefix.
    EXPECT_EQ(screen.GetBackgroundSpriteName().rfind(L"MenuBkgSprite", 0), 0u);

    // Another picture replaces the first one.
    screen.SetBackground(MenuBaseScreen::GetBackgroundName(3));
    // The replaced picture loses both its lock and its sprite: Bkg_Menu falls to 0, Bkg_3 rises to
    // 1 and one background sprite is left.
    EXPECT_EQ(LockCount(L"Bkg_Menu"), 0);
    EXPECT_EQ(LockCount(L"Bkg_3"), 1);
    EXPECT_EQ(BackgroundSprites(), 1u);

    // A name that is no texture leaves the screen without a background.
    screen.SetBackground(L"Sound_Click");
    // The old picture is given up even though the new name fails; a failed change does not fall
    // back to Bkg_3.
    EXPECT_EQ(screen.GetBackgroundSprite(), nullptr);
    EXPECT_EQ(LockCount(L"Bkg_3"), 0);
    screen.SetBackground(L"Bkg_Nowhere");
    EXPECT_EQ(screen.GetBackgroundSprite(), nullptr);
    // An unknown background is logged and the screen lives on, unlike a missing font or frame
    // sprite, which makes the constructor throw.
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Resource not found: \"Bkg_Nowhere\"."));

    screen.SetBackground(MenuBaseScreen::GetStartBackgroundName(2));
    EXPECT_EQ(LockCount(L"Bkg_Start_2"), 1);
    m_Router.SetScreen(nullptr);
    m_Screen.reset();
    for (const wchar_t* name : {L"Sound_MouseOn", L"Sound_Click", L"Sound_Point", L"Bkg_Start_2"})
        EXPECT_EQ(LockCount(name), 0) << std::string(name, name + std::wcslen(name));
    EXPECT_EQ(BackgroundSprites(), 0u);
}

TEST_F(MenuBaseScreenTest, TwoScreensWithBackgroundsLiveTogether)
{
    Start();
    BackScreen& first = Make(false);
    // A sprite of the data that happens to have the name a screen would take.
    gfx2d::g_SpriteRepository->AddSprite(L"MenuBkgSprite#1", new gfx2d::Sprite(L"Bkg_0"));
    first.SetBackground(L"Bkg_Menu");
    m_Second = std::make_unique<BackScreen>(false);
    // With #1 taken by the data, both screens have to find free names of their own; adding a
    // sprite under a name in use is what the no-throw check guards against.
    ASSERT_NO_THROW(m_Second->SetBackground(L"Bkg_Profile"));
    ASSERT_NE(first.GetBackgroundSprite(), nullptr);
    ASSERT_NE(m_Second->GetBackgroundSprite(), nullptr);
    EXPECT_NE(first.GetBackgroundSpriteName(), m_Second->GetBackgroundSpriteName());
    // The planted sprite and one for each screen.
    EXPECT_EQ(BackgroundSprites(), 3u);

    // Deleting one screen must remove its own sprite and lock and nothing of the other's.
    m_Second.reset();
    EXPECT_EQ(gfx2d::g_SpriteRepository->GetSprite(first.GetBackgroundSpriteName()), first.GetBackgroundSprite());
    EXPECT_EQ(LockCount(L"Bkg_Profile"), 0);
    EXPECT_EQ(LockCount(L"Bkg_Menu"), 1);
}

TEST_F(MenuBaseScreenTest, MissingSoundsAreSilentAndOnlyTheHoverAndClickSoundsAreLogged)
{
    Start(800, 600, {L"Sound_MouseOn", L"Sound_Click", L"Sound_Point"});
    // The recorder starts after the data is loaded, so the list holds just what building the
    // screen logs.
    gametest::LogRecorder log;
    BackScreen& screen = Make(false);
    std::vector<std::wstring> errors;
    for (const gametest::LOGGED& m : log.Messages)
        if (m.Level == common::LOG_ERROR)
            errors.push_back(m.Text);
    // The whole list is compared, so an error about Sound_Point, or the two in another order,
    // would fail as well.
    EXPECT_EQ(errors, (std::vector<std::wstring>{L"Sound resource not found: \"Sound_MouseOn\"",
                                                 L"Sound resource not found: \"Sound_Click\""}));

    // Hovering and going back still work, silently.
    PushMotion(150, 120);
    Click(SDL_BUTTON_LEFT, 150, 120);
    Pump();
    EXPECT_EQ(screen.Update(true), SCREEN_BACK);
}

TEST_F(MenuBaseScreenTest, AMissingFontOrSpriteStopsTheScreen)
{
    Start(800, 600, {L"MainFont"});
    EXPECT_EQ(gametest::ErrorMessages([] { BackScreen screen(false); }).front(),
              L"res::ResManager::MustGetResource: Resource with name \"MainFont\" doesn't exist.");
    // A constructor that throws must leave no lock behind, however far it came.
    EXPECT_EQ(LockCount(L"Sound_MouseOn"), 0);

    // The second half gets past the font: MainFont is made by hand, and a fresh repository with
    // MenuButton alone leaves Ramka as the sprite that cannot be found. TearDown deletes the new
    // repository through the same global pointer.
    delete gfx2d::g_SpriteRepository;
    gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository;
    new res::D3dFont(L"MainFont", L"", L"DejaVu Sans", 20, false, false);
    gfx2d::g_SpriteRepository->AddSprite(L"MenuButton", new gfx2d::Sprite(L"Tex_MenuButton"));
    EXPECT_EQ(gametest::ErrorMessages([] { BackScreen screen(false); }).front(),
              L"gfx2d::SpriteRepository::MustGetSprite: Cannot find sprite named: Ramka");
}

TEST_F(MenuBaseScreenTest, TheSharedCallbacksPlayTheHoverAndClickSoundsAndGoBack)
{
    Start();
    BackScreen& screen = Make(false);
    PushMotion(150, 120);
    Pump();
    // Played also stops the sound, so each look covers only what was started since the one before.
    EXPECT_TRUE(Played(L"Sound_MouseOn"));
    EXPECT_FALSE(Played(L"Sound_Click"));
    PushMotion(160, 130);
    Pump();
    EXPECT_FALSE(Played(L"Sound_MouseOn")) << "only on entering";
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);

    // Released off the button: nothing.
    Press(160, 130);
    PushMotion(500, 400);
    Release(500, 400);
    Pump();
    EXPECT_FALSE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);

    AdvanceMs(2000);
    PushMotion(160, 130);
    Click(SDL_BUTTON_LEFT, 160, 130);
    Pump();
    EXPECT_TRUE(Played(L"Sound_Click"));
    EXPECT_EQ(screen.Update(true), SCREEN_BACK);
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE) << "handed on once";
}

TEST_F(MenuBaseScreenTest, GivesTheBackgroundTheBandThatKeepsThePicturesProportions)
{
    struct CASE {
        int width, height;
        std::int32_t top, bottom;
    };
    // The band is centred in the 1024 units of the texture and its height is 1024 * (4/3) /
    // (width/height). At 1280x720 that is 768, so 128 to 896. At 1280x1024 it is about 1092, so
    // the band reaches 34 units past the picture at both ends.
    for (const CASE& c : {CASE{1024, 768, 0, 1024}, CASE{1280, 720, 128, 896}, CASE{1280, 1024, -34, 1058}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        frame::g_CurrentDisplaySettings.BackBufferWidth = c.width;
        frame::g_CurrentDisplaySettings.BackBufferHeight = c.height;
        // The first case opens the window and makes the screen; the later ones change only the
        // settings and rely on OnResize to work out the band again.
        if (m_Screen == nullptr) {
            Start(c.width, c.height);
            Make(false).SetBackground(L"Bkg_Menu");
        }
        m_Screen->OnResize();
        const auto& rects = m_Screen->GetBackgroundSprite()->GetRects();
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].left, 0);
        EXPECT_EQ(rects[0].right, 1024);
        EXPECT_EQ(rects[0].top, c.top);
        EXPECT_EQ(rects[0].bottom, c.bottom);
    }
}

TEST_F(MenuBaseScreenTest, ThePictureCoversThe2DSpaceAndOverAGameTheSceneIsDimmedToHalf)
{
    // 16:9: a 2D space wider than the 800 units of the design.
    Start(1280, 720);
    BackScreen& screen = Make(false);
    screen.SetBackground(L"Bkg_Menu");
    // The back buffer is cleared to a colour that stands out, so a corner the picture misses would
    // still show it.
    const D3DCOLOR magenta = 0xFFFF00FF;
    const gametest::PICTURE picture = Draw(screen, magenta);
    ASSERT_EQ(picture.Width, 1280u);
    for (const auto& [x, y] : {std::pair{0u, 0u}, {1279u, 0u}, {0u, 719u}, {1279u, 719u}, {640u, 360u}})
        EXPECT_NE(PixelAt(picture, x, y) & 0xFFFFFF, magenta & 0xFFFFFF) << x << "," << y;

    m_Router.SetScreen(nullptr);
    m_Screen.reset();
    BackScreen& overGame = Make(true);
    EXPECT_EQ(overGame.GetBackgroundSprite(), nullptr);
    const D3DCOLOR scene = 0xFFC08040;
    // Full alpha halves each channel: C0, 80, 40 become 60, 40, 20. At 0.6 the dimming takes 0.6
    // of that half, which leaves 0.7 of the scene: 192, 128, 64 become 134, 89, 44, or 86, 59, 2C
    // in hex.
    for (const auto& [alpha, expected] : {std::pair{1.0f, 0xFF604020u}, {0.6f, 0xFF86592Cu}}) {
        SCOPED_TRACE(alpha);
        m_Canvas->PushAlpha(alpha);
        const gametest::PICTURE dimmed = Draw(overGame, scene);
        m_Canvas->PopAlpha();
        for (const auto& [x, y] : {std::pair{0u, 0u}, {1279u, 719u}, {640u, 360u}}) {
            const std::uint32_t pixel = PixelAt(dimmed, x, y);
            // Blue, green and red are compared one by one, with 2 steps allowed for rounding; the
            // alpha byte is left out.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF),
                            2)
                    << std::hex << pixel;
        }
    }
}

} // namespace
