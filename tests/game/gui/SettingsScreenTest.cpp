// The settings screen over the shipped data, worked through real keys and
// mouse events: its nine rows and their values from the settings in force,
// the adapter's modes grouped by size with their rates, OK requesting the new
// display mode and writing "Config.cfg" (read back with the game's reader),
// Cancel and Esc giving the volumes back, volumes heard at once, the focus
// wrapping, a window size or rate the adapter does not list, and no modes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/app/MainConfig.hpp"
#include "game/frame/Device.hpp"
#include "game/sound/SoundGroups.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/gui/SettingsFixture.hpp"

namespace {

using Row = SettingsScreen::Row;

class SettingsScreenTest : public guitest::SettingsFixture {
protected:
    // Pumps once after the last tap, so several taps of a key are handled in one go and each has
    // to count as its own step.
    void Key(SDL_Scancode scancode, SDL_Keycode sym, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Tap(scancode, sym);
        Pump();
    }
    void Left(int times = 1) { Key(SDL_SCANCODE_LEFT, SDLK_LEFT, times); }
    void Right(int times = 1) { Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, times); }
    void Up(int times = 1) { Key(SDL_SCANCODE_UP, SDLK_UP, times); }
    void Down(int times = 1) { Key(SDL_SCANCODE_DOWN, SDLK_DOWN, times); }
    void Enter() { Key(SDL_SCANCODE_RETURN, SDLK_RETURN); }
    void Esc() { Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }

    // Goes down only, so a row above the focus is reached by wrapping from the last row to the
    // first. Needs a screen made by Show().
    void Focus(Row row)
    {
        while (m_Settings->GetFocus() != row)
            Down();
    }

    void ClickAt(const common::RECTF& rect)
    {
        const int x = static_cast<int>((rect.left + rect.right) / 2.0f);
        const int y = static_cast<int>((rect.top + rect.bottom) / 2.0f);
        // The move comes first so that the cursor is already over the control when the button goes
        // down.
        PushMotion(x, y);
        Press(x, y);
        Release(x, y);
        Pump();
    }

    // "Config.cfg" as the game reads it at the next start.
    static std::unique_ptr<MainConfig> SavedConfig()
    {
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
        // A new reader over the same paths, so the values checked come from the file on disk and
        // not from the running game's settings.
        auto saved = std::make_unique<MainConfig>(g_Paths);
        saved->Load();
        return saved;
    }

    static std::wstring Text(const wchar_t* key) { return I18n::Instance().MustGet(key); }
};

TEST_F(SettingsScreenTest, NineRowsWithTheirLabelsIconsAndPlacesAndTheButtons)
{
    StartWith(CommonModes());
    SettingsScreen& screen = Show();
    // In the order of the Row enum, because the loop uses one index for both the label and the
    // row.
    const wchar_t* const labels[] = {L"Settings_FullScreen",   L"Settings_Resolution",  L"Settings_RefreshRate",
                                     L"Settings_VSync",        L"Settings_AnimQuality", L"Settings_MainVolume",
                                     L"Settings_EffectsVolume", L"Settings_MusicVolume", L"Settings_CameraRotating"};
    // Runs down the screen: each row starts 8 below the end of the one before it.
    float top = GUI_Settings_SettingsTop;
    for (std::uint32_t i = 0; i < SettingsScreen::ROW_COUNT; ++i) {
        const BaseSetting& row = screen.GetRow(static_cast<Row>(i));
        EXPECT_EQ(row.GetLabel(), Text(labels[i]));
        EXPECT_NE(row.GetIcon(), nullptr) << i;
        const bool radio = i == SettingsScreen::ROW_CAMERA_ROTATING;
        // The camera row is taller by one radio item, since its two choices are stacked while the
        // other rows take a single line.
        const float height = GUI_Settings_SettingCY + (radio ? GUI_Settings_RadioItemCY : 0.0f);
        const common::RECTF rect{GUI_Settings_SettingLeft, top, GUI_Settings_SettingRight, top + height};
        EXPECT_EQ(row.GetRect(), rect) << i;
        EXPECT_EQ(row.Focused, i == 0) << i;
        top += height + 8.0f;
    }
    // Two buttons of 130 x 36 with 20 between them. Together they span 260 to 540, centred on 400,
    // the middle of the 800 wide 2D space.
    EXPECT_EQ(screen.GetOkRect(), (common::RECTF{260.0f, 500.0f, 390.0f, 536.0f}));
    EXPECT_EQ(screen.GetCancelRect(), (common::RECTF{410.0f, 500.0f, 540.0f, 536.0f}));
    EXPECT_NE(screen.GetBackgroundSprite(), nullptr) << "\"Bkg_Menu\" from the start menu";

    // The reference from the first Show() dangles from here on.
    m_Settings.reset();
    SettingsScreen& over = Show(true);
    EXPECT_EQ(over.GetBackgroundSprite(), nullptr) << "over a game the scene shows through";
}

TEST_F(SettingsScreenTest, ModesAreGroupedBySizeAndTheRowsShowTheSettingsInForce)
{
    StartWith(CommonModes());
    // The order matters: StartWith() sets the display settings and creates g_EngineBuffers, and
    // Show() builds the rows from the values it finds. Values set before StartWith() could be
    // overwritten, and those set after Show() would come too late for the rows.
    frame::g_CurrentDisplaySettings.RefreshRate = 75;
    frame::g_CurrentDisplaySettings.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    g_EngineBuffers->AnimQuality = 2;
    sound::SetMainVolume(0.9f);
    sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, 0.35f);
    sound::SetGroupVolume(sound::SOUND_GROUP_MUSIC, 1.4f);
    g_CameraRotating = false;
    SettingsScreen& screen = Show();

    // The nine unsorted modes make five sizes, ordered by width and then by height, so 1280 x 720
    // stands before 1280 x 1024.
    const std::vector<std::wstring> sizes = {L"640 x 480", L"800 x 600", L"1024 x 768", L"1280 x 720",
                                             L"1280 x 1024"};
    EXPECT_EQ(screen.GetResolution().GetItems(), sizes);
    // The adapter lists this size at 75, 60 and 85 Hz in that order; the rates come out ascending.
    EXPECT_EQ(screen.GetDisplayModes().at(2).RefreshRates, (std::vector<std::uint32_t>{60, 75, 85}));
    EXPECT_EQ(screen.GetResolution().GetText(), L"800 x 600");
    EXPECT_EQ(screen.GetRefreshRate().GetItems(), (std::vector<std::wstring>{L"60 Hz", L"75 Hz", L"85 Hz"}));
    EXPECT_EQ(screen.GetRefreshRate().GetText(), L"75 Hz");
    EXPECT_EQ(screen.GetFullScreen().GetText(), Text(L"No"));
    EXPECT_EQ(screen.GetVSync().GetText(), Text(L"No"));
    EXPECT_EQ(screen.GetAnimQuality().GetText(), Text(L"High_quality"));
    EXPECT_EQ(screen.GetMainVolume().GetText(), L"90 %");
    EXPECT_EQ(screen.GetEffectsVolume().GetText(), L"35 %");
    EXPECT_EQ(screen.GetMusicVolume().GetText(), L"100 %") << "held to 100";
    EXPECT_EQ(screen.GetCameraRotating().GetItems(),
              (std::vector<std::wstring>{Text(L"CameraMode_NoRotation"), Text(L"CameraMode_YesRotation")}));
    EXPECT_EQ(screen.GetCameraRotating().GetSelected(), 0u);

    // Another resolution refills the rates: the current one when offered, else the lowest.
    Down();
    // From 800 x 600 to 1024 x 768, which also offers 75 Hz, so the chosen rate is kept.
    Right();
    EXPECT_EQ(screen.GetResolution().GetText(), L"1024 x 768");
    EXPECT_EQ(screen.GetRefreshRate().GetText(), L"75 Hz");
    // 1280 x 720 is listed at 60 Hz alone, so 75 Hz cannot be kept and the lowest rate is taken.
    Right();
    EXPECT_EQ(screen.GetRefreshRate().GetItems(), (std::vector<std::wstring>{L"60 Hz"}));
    // From index 3 to index 0, the smallest size.
    Left(3);
    EXPECT_EQ(screen.GetResolution().GetText(), L"640 x 480");
    EXPECT_EQ(screen.GetRefreshRate().GetText(), L"60 Hz");
}

TEST_F(SettingsScreenTest, VerticalSyncIsOnForEveryIntervalButImmediate)
{
    StartWith(CommonModes());
    const struct {
        UINT Interval;
        bool VSync;
    } cases[] = {{D3DPRESENT_INTERVAL_DEFAULT, true}, {D3DPRESENT_INTERVAL_ONE, true},
                 {D3DPRESENT_INTERVAL_IMMEDIATE, false}};
    // The row takes its value when the screen is made, so each interval needs a new Show(), which
    // first destroys the screen of the previous pass.
    for (const auto& c : cases) {
        frame::g_CurrentDisplaySettings.PresentationInterval = c.Interval;
        EXPECT_EQ(Show().GetVSync().GetValue(), c.VSync) << c.Interval;
    }
}

TEST_F(SettingsScreenTest, OkRequestsTheModeAndWritesEverySettingToConfigCfg)
{
    StartWith(CommonModes());
    // Starts at the opposite of what the last key selects, so the check after OK sees a real
    // change.
    g_CameraRotating = false;
    SettingsScreen& screen = Show();
    Right();          // full screen
    Down();
    Right();          // 1024 x 768
    Down();
    // 1024 x 768 has three rates, so two steps from 60 Hz reach 85 Hz, the last one.
    Right(2);         // 85 Hz
    Down();
    Right();          // vertical sync
    Down();
    // There are three qualities, so three steps left end at the lowest whichever one was set.
    Left(3);          // low quality
    // Passes over the main volume, which therefore has to be saved unchanged as 1.0.
    Down(2);
    Left(3);          // effects 70 %
    Down();
    Left(5);          // music 50 %
    Down();
    Right();          // follow the hero
    // Changing rows does not close the screen; it goes on until OK or Cancel.
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE);
    // Taken before OK, when the row has already applied it. OK must keep this exact value, hence
    // the comparison without a tolerance further down.
    const float effects = sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS);
    Enter();

    EXPECT_EQ(screen.Update(true), SCREEN_BACK);
    EXPECT_TRUE(Played(L"Sound_Click"));
    // Fatal, because without a request the pending settings below would say nothing about this
    // screen.
    ASSERT_TRUE(frame::g_DisplaySettingsPending) << "the mode changes at the start of the next frame";
    const DisplaySettings& pending = frame::g_PendingDisplaySettings;
    EXPECT_TRUE(pending.FullScreen);
    EXPECT_EQ(pending.BackBufferWidth, 1024u);
    EXPECT_EQ(pending.BackBufferHeight, 768u);
    EXPECT_EQ(pending.RefreshRate, 85u);
    // Vertical sync on asks for the default interval together with the event flush. With it off,
    // the pair is the immediate interval and no flush, as the next test checks.
    EXPECT_EQ(pending.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_DEFAULT));
    EXPECT_EQ(pending.Flush, FLUSH_EVENT);
    EXPECT_EQ(g_EngineBuffers->AnimQuality, 0u);
    // The interval is looked up by the quality, so both fields have to change together.
    EXPECT_EQ(g_EngineBuffers->AnimInterval, g_MenuAnimQualityTimes[0]);
    EXPECT_TRUE(g_CameraRotating);
    EXPECT_NEAR(sound::GetGroupVolume(sound::SOUND_GROUP_MUSIC), 0.5f, 1e-5f);
    EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS), effects);

    const auto saved = SavedConfig();
    // The paths are looked up as plain strings, so each one has to match the name under which the
    // setting is written, letter for letter.
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/FullScreen"), L"true");
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/BackBufferWidth"), L"1024");
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/BackBufferHeight"), L"768");
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/RefreshRate"), L"85");
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/PresentationInverval"), L"DEFAULT");
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/FlushMode"), L"Event");
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Engine/AnimQuality"), L"0");
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Gameplay/CameraRotating"), L"true");
    // Volumes pass through text on their way to the file and back, so they are compared as numbers
    // with a small tolerance.
    EXPECT_NEAR(std::stof(saved->GetConfig().MustGetValue(L"Sound/MusicVolume")), 0.5f, 1e-5f);
    EXPECT_NEAR(std::stof(saved->GetConfig().MustGetValue(L"Sound/EffectsVolume")), effects, 1e-5f);
    EXPECT_NEAR(std::stof(saved->GetConfig().MustGetValue(L"Sound/MainVolume")), 1.0f, 1e-5f);
}

TEST_F(SettingsScreenTest, WithoutVerticalSyncOkAsksForImmediateFramesAndNoFlush)
{
    StartWith(CommonModes());
    frame::g_CurrentDisplaySettings.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    SettingsScreen& screen = Show();
    // Three rows down from full screen is the vertical sync row.
    Down(3);
    Left();
    // A click on OK has to do the same as Enter in the test before.
    ClickAt(screen.GetOkRect());
    EXPECT_EQ(screen.Update(true), SCREEN_BACK);
    EXPECT_EQ(frame::g_PendingDisplaySettings.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_IMMEDIATE));
    EXPECT_EQ(frame::g_PendingDisplaySettings.Flush, FLUSH_NONE);
    EXPECT_EQ(SavedConfig()->GetConfig().MustGetValue(L"Display/PresentationInverval"), L"IMMEDIATE");
}

TEST_F(SettingsScreenTest, VolumesAreHeardAtOnceAndCancelOrEscGivesThemBack)
{
    StartWith(CommonModes());
    sound::SetMainVolume(0.8f);
    sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, 0.6f);
    sound::SetGroupVolume(sound::SOUND_GROUP_MUSIC, 0.5f);
    sound::Sound* music = FindSound(L"Music_Menu");
    ASSERT_NE(music, nullptr);
    music->Load();
    music->Play();
    ASSERT_NE(music->GetStream(), nullptr);
    // A stream plays at its group's volume times the main volume: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(music->GetStream()->getVolume(), 0.4f, 1e-5f);

    // The second pass starts from the volumes the first one gave back, so an incomplete restore by
    // the button would also upset the Esc pass.
    for (const bool byButton : {true, false}) {
        SettingsScreen& screen = Show();
        Focus(SettingsScreen::ROW_MUSIC_VOLUME);
        Right(2);
        // Two steps up take the music from 0.5 to 0.7, and 0.7 * 0.8 = 0.56 is heard without OK.
        EXPECT_NEAR(music->GetStream()->getVolume(), 0.7f * 0.8f, 1e-5f) << "the music louder at once";
        // From music over effects to the main volume. Three steps down then take it from 0.8 to
        // 0.5, and the stream follows to 0.7 * 0.5 = 0.35.
        Up(2);
        Left(3);
        EXPECT_NEAR(sound::g_MainVolume, 0.5f, 1e-5f);
        EXPECT_NEAR(music->GetStream()->getVolume(), 0.7f * 0.5f, 1e-5f);
        Down();
        Right();
        EXPECT_NEAR(sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS), 0.7f, 1e-5f);
        if (byButton)
            ClickAt(screen.GetCancelRect());
        else
            Esc();
        EXPECT_EQ(screen.Update(true), SCREEN_BACK) << byButton;
        EXPECT_TRUE(Played(L"Sound_Click"));
        // Compared almost exactly: the screen has to put back the values it found when it opened,
        // not step its way back to them.
        EXPECT_FLOAT_EQ(sound::g_MainVolume, 0.8f);
        EXPECT_FLOAT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS), 0.6f);
        EXPECT_FLOAT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_MUSIC), 0.5f);
        EXPECT_NEAR(music->GetStream()->getVolume(), 0.4f, 1e-5f) << "heard as before the screen";
    }
    // The display mode and the file belong to OK alone, so after both ways of cancelling neither
    // may have been touched.
    EXPECT_FALSE(frame::g_DisplaySettingsPending);
    EXPECT_FALSE(std::filesystem::exists(ConfigFile())) << "Cancel writes nothing";
    music->Stop();
}

TEST_F(SettingsScreenTest, UpAndDownWrapAndOnlyTheFocusedRowTakesLeftAndRight)
{
    StartWith(CommonModes());
    SettingsScreen& screen = Show();
    Up();
    EXPECT_EQ(screen.GetFocus(), SettingsScreen::ROW_CAMERA_ROTATING) << "from the first row up to the camera";
    EXPECT_TRUE(screen.GetRow(SettingsScreen::ROW_CAMERA_ROTATING).Focused);
    EXPECT_FALSE(screen.GetRow(SettingsScreen::ROW_FULL_SCREEN).Focused);
    Down();
    EXPECT_EQ(screen.GetFocus(), SettingsScreen::ROW_FULL_SCREEN) << "from the camera down to the first row";
    EXPECT_FALSE(screen.GetRow(SettingsScreen::ROW_CAMERA_ROTATING).Focused);

    Focus(SettingsScreen::ROW_ANIM_QUALITY);
    // The step below needs room to the left: at index 0 the row would be held and the expected
    // index would wrap around.
    const std::uint32_t quality = screen.GetAnimQuality().GetIndex();
    Left();
    EXPECT_EQ(screen.GetAnimQuality().GetIndex(), quality - 1);
    // The rows without the focus must not have moved with the key.
    EXPECT_FALSE(screen.GetFullScreen().GetValue());
    EXPECT_EQ(screen.GetResolution().GetText(), L"800 x 600");
    Key(SDL_SCANCODE_A, SDLK_a);
    EXPECT_EQ(screen.Update(true), SCREEN_CONTINUE) << "other keys change nothing";

    // The mouse works on any row.
    ClickAt(screen.GetFullScreen().GetIncreaseButton()->Rect);
    // The focus is still on the animation quality, so this shows that a click needs no focus on
    // its row.
    EXPECT_TRUE(screen.GetFullScreen().GetValue());
    ClickAt(screen.GetCameraRotating().GetItemControl(0)->Rect);
    EXPECT_EQ(screen.GetCameraRotating().GetSelected(), 0u);
}

TEST_F(SettingsScreenTest, HoveringAButtonPlaysTheHoverSound)
{
    StartWith(CommonModes());
    SettingsScreen& screen = Show();
    // The result is dropped on purpose: it clears any earlier hover sound, so the check at the end
    // counts this move alone.
    Played(L"Sound_MouseOn");
    const common::RECTF& ok = screen.GetOkRect();
    // Five units inside the button's corner. The window is 800 x 600 here, so 2D units and pixels
    // are the same and no scaling is needed.
    PushMotion(static_cast<int>(ok.left) + 5, static_cast<int>(ok.top) + 5);
    Pump();
    EXPECT_TRUE(Played(L"Sound_MouseOn"));
}

// A window of a size (or at a rate) that the adapter does not list keeps its
// size and rate on OK, and the rows show them.
struct UNLISTED_CASE {
    // The window's size and rate, then what the rows have to show for them: the size as text and
    // the complete list of rates.
    int Width;
    int Height;
    UINT Rate;
    const wchar_t* Size;
    std::vector<std::wstring> Rates;
};

// Built on the screen test's fixture for its key helpers and SavedConfig(), with the case added as
// a parameter.
class UnlistedModeTest : public SettingsScreenTest, public ::testing::WithParamInterface<UNLISTED_CASE> {};

TEST_P(UnlistedModeTest, IsOfferedAndKeptOnOk)
{
    const UNLISTED_CASE& c = GetParam();
    StartWith(CommonModes(), c.Width, c.Height);
    // Fatal, since the rest means nothing if the window did not get the size asked for.
    ASSERT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, static_cast<UINT>(c.Width));
    // Set by hand after the start, so the case decides the rate in force and not the machine
    // running the test.
    frame::g_CurrentDisplaySettings.RefreshRate = c.Rate;
    SettingsScreen& screen = Show();
    EXPECT_EQ(screen.GetResolution().GetText(), c.Size);
    // The common modes have five sizes. 1000 x 700 is added as a sixth, while 800 x 600 is already
    // there and gains only a rate.
    EXPECT_EQ(screen.GetResolution().GetCount(), 5u + (c.Width == 1000 ? 1u : 0u));
    EXPECT_EQ(screen.GetRefreshRate().GetItems(), c.Rates);
    // Full screen, so that the request is a change and carries the size and rate.
    Right();
    Enter();
    ASSERT_TRUE(frame::g_DisplaySettingsPending);
    EXPECT_EQ(frame::g_PendingDisplaySettings.BackBufferWidth, static_cast<UINT>(c.Width));
    EXPECT_EQ(frame::g_PendingDisplaySettings.BackBufferHeight, static_cast<UINT>(c.Height));
    // Also holds for rate 0, where the row has no items to choose from and the rate in force has
    // to be passed on as it is.
    EXPECT_EQ(frame::g_PendingDisplaySettings.RefreshRate, c.Rate);
    const auto saved = SavedConfig();
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/BackBufferWidth"), std::to_wstring(c.Width));
    EXPECT_EQ(saved->GetConfig().MustGetValue(L"Display/RefreshRate"), std::to_wstring(c.Rate));
}

// An unlisted size at 60 Hz, the same size at rate 0, which leaves the rate row empty, and a
// listed size at an unlisted rate, where 70 Hz is sorted in between 60 and 75.
INSTANTIATE_TEST_SUITE_P(Windows, UnlistedModeTest,
                         ::testing::Values(UNLISTED_CASE{1000, 700, 60, L"1000 x 700", {L"60 Hz"}},
                                           UNLISTED_CASE{1000, 700, 0, L"1000 x 700", {}},
                                           UNLISTED_CASE{800, 600, 70, L"800 x 600",
                                                         {L"60 Hz", L"70 Hz", L"75 Hz", L"85 Hz"}}));

TEST_F(SettingsScreenTest, WithoutModesTheDisplayRowsHoldTheModeInForce)
{
    // An empty list still replaces the display's own modes, so the adapter reports none at all.
    StartWith({});
    SettingsScreen& screen = Show();
    EXPECT_EQ(screen.GetResolution().GetItems(), (std::vector<std::wstring>{L"800 x 600"}));
    EXPECT_EQ(screen.GetRefreshRate().GetItems(), (std::vector<std::wstring>{L"60 Hz"}));
    // With one item in each list, every step is held at that item, and the size and rate in force
    // survive the keys.
    Down();
    Right();
    Left();
    Down();
    Right();
    EXPECT_EQ(screen.GetResolution().GetText(), L"800 x 600");
    EXPECT_EQ(screen.GetRefreshRate().GetText(), L"60 Hz");
    // Back from the refresh rate to the full screen row. Turning it on gives OK a change to
    // request.
    Up(2);
    Right();
    Enter();
    EXPECT_EQ(screen.Update(true), SCREEN_BACK);
    EXPECT_TRUE(frame::g_PendingDisplaySettings.FullScreen);
    EXPECT_EQ(frame::g_PendingDisplaySettings.BackBufferWidth, 800u);
    EXPECT_EQ(frame::g_PendingDisplaySettings.BackBufferHeight, 600u);
    EXPECT_EQ(frame::g_PendingDisplaySettings.RefreshRate, 60u);
    EXPECT_EQ(SavedConfig()->GetConfig().MustGetValue(L"Display/BackBufferHeight"), L"600");
}

TEST_F(SettingsScreenTest, WithoutTheCheckboxSpriteTheScreenCannotBeMade)
{
    StartWith(CommonModes());
    // Sprites are looked up when the screen is made, so they have to be removed after the data is
    // loaded and before Show().
    gfx2d::g_SpriteRepository->RemoveSprite(gfx2d::g_SpriteRepository->MustGetSprite(L"Icon_Settings_VSync"));
    EXPECT_EQ(Show().GetVSync().GetIcon(), nullptr) << "a missing icon only leaves the icon out";
    // The router lets go of the screen before it is destroyed, in the same order as in Show().
    m_Router.SetScreen(nullptr);
    m_Settings.reset();
    gfx2d::g_SpriteRepository->RemoveSprite(gfx2d::g_SpriteRepository->MustGetSprite(L"MenuCheckbox"));
    EXPECT_THROW(Show(), common::Error);
    // When a constructor throws, the destructor of that object does not run. What the screen had
    // registered with the GUI system until then has to be taken out by other means, or a dead
    // entry would stay behind.
    EXPECT_EQ(GuiSystem::Instance().GetCount(), 0u) << "nothing left registered";
}

} // namespace
