// The screen flow through the real application and real input: the intro, a
// profile created, the main menu, a new game, a won level (forced through the level's
// state), its summary and the new high score, the next level, a lost level, the menu over the
// running level with its pause, resuming it; the menu's side screens and the
// credits music; the exit query ending the program; the music's one track;
// the device reset and the debug line; the cheat keys; and the window events
// reaching the clocks.
#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "game/app/HighScores.hpp"
#include "game/application/StartUp.hpp"
#include "game/app/Profile.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/engine/Scene.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/gui/ControlsScreen.hpp"
#include "game/gui/CreditsScreen.hpp"
#include "game/gui/ExitQueryScreen.hpp"
#include "game/gui/HighScoresScreen.hpp"
#include "game/gui/IntroScreen.hpp"
#include "game/gui/MenuScreen.hpp"
#include "game/gui/NewGameScreen.hpp"
#include "game/gui/ProfileScreen.hpp"
#include "game/gui/SettingsScreen.hpp"
#include "game/gui/SummaryScreen.hpp"
#include "game/gui/UnlockAllLevels.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/Sound.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/PictureCompare.hpp"
#include "tests/game/application/ApplicationFixture.hpp"
#include "tests/game/application/ReadNarrow.hpp"

namespace {

// Drives the fixture's application by key presses and by direct changes to the level. Their effect
// on the screens shows in later frames, so the tests wait with StepUntil, which gives up after 30
// seconds of the test clock, and only then check the state.
class ApplicationFlowTest : public apptest::ApplicationFixture {
protected:
    // Moves the menu's focus and presses the button.
    void ChooseInMenu(int downs)
    {
        // A positive count runs only this loop and a negative one only the next; 0 presses the
        // button that already has the focus. The count starts from the focused button, so it holds
        // for a menu that has just opened.
        for (int i = 0; i < downs; ++i)
            Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
        for (int i = 0; i > downs; --i)
            Tap(SDL_SCANCODE_UP, SDLK_UP);
        Enter();
    }

    void ForceWin()
    {
        // Only the level's counters change here. The level finds itself won in a later frame, so
        // the caller has to step on until the summary is on top.
        GameplayScreen_pimpl* level = m_App->GetGameplayScreen()->GetPimpl();
        level->PointsCollected = level->PointsTotal;
    }
};

TEST_F(ApplicationFlowTest, AWonLevelLeadsThroughTheSummaryAndTheHighScoresToTheNextLevel)
{
    // An ASSERT inside a helper returns from the helper alone; the wrapper makes its failure end
    // the test as well, before a missing gameplay screen is used.
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    ASSERT_GT(frame::g_ActiveCount, 0) << "the window must be active for the level to run";
    Step();
    ForceWin();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetSummaryScreen()); }));
    EXPECT_EQ(m_App->GetGameplayScreen(), nullptr);
    // The results stay pending through the summary and the high scores, and are cleared by the
    // time the next level runs.
    EXPECT_TRUE(m_App->AreResultsPending());
    EXPECT_TRUE(m_App->IsLevelWon());
    EXPECT_EQ(m_App->GetLevelResult().Titleset, 0u);
    EXPECT_EQ(m_App->GetLevelResult().Level, 0u);
    EXPECT_EQ(m_App->GetLevelScore(), m_App->GetSummaryScreen()->GetSum());
    EXPECT_GT(m_App->GetLevelScore(), 0u);
    EXPECT_TRUE(g_CursorShown);

    // The won level is in the profile, and in its file.
    EXPECT_EQ(g_CurrentProfile->GetFurthestLevel(), 1u);
    // A second object built from the name reads the file, so it shows what was saved and not what
    // g_CurrentProfile holds in memory. Titlesets and levels count from 0: winning level 0 moves
    // the furthest level to 1.
    Profile stored(L"Tester");
    EXPECT_EQ(stored.GetFurthestTitleset(), 0u);
    EXPECT_EQ(stored.GetFurthestLevel(), 1u);

    // The first Enter shows every row, the second leaves.
    Enter();
    Step();
    Enter();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetHighScoresScreen()); }));
    HighScoresScreen* scores = m_App->GetHighScoresScreen();
    EXPECT_EQ(scores->GetShownTitleset(), 0u);
    EXPECT_EQ(scores->GetShownLevel(), 0u);
    // The table has a single entry, so row 0 is the new one and row 1 is an empty row to compare
    // its colour with.
    EXPECT_NE(scores->GetRowColor(0), scores->GetRowColor(1)) << "the new entry is marked";
    ASSERT_EQ(HighScores::Instance().GetEntryCount(0, 0), 1u);
    EXPECT_EQ(HighScores::Instance().GetEntry(0, 0, 0).Name, L"Tester");
    EXPECT_EQ(HighScores::Instance().GetEntry(0, 0, 0).Score, m_App->GetLevelScore());
    // A new object takes its tables from the file, while the checks above used the shared
    // instance, which would hold the entry even without a save.
    HighScores reread;
    EXPECT_EQ(reread.GetEntryCount(0, 0), 1u) << "the high scores were saved";

    Enter();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetGameplayScreen()); }));
    EXPECT_FALSE(m_App->AreResultsPending());
    EXPECT_EQ(m_App->GetHighScoresScreen(), nullptr);
    // Level 1 of the same titleset is the second level, which the fixture wrote as Level02.
    EXPECT_EQ(m_App->GetGameplayScreen()->GetPimpl()->GetLevelResult().Level, 1u);
    EXPECT_EQ(MusicName(), L"Music_0") << "the same titleset's music plays on";
    EXPECT_FALSE(g_CursorShown);
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

// A next level whose file does not parse ends the program with the report
// naming the file and the fault, after the won level's saves were written whole.
TEST_F(ApplicationFlowTest, ADamagedNextLevelEndsTheProgramWithItsFileInTheReportAndTheSavesWhole)
{
    // The file is replaced after SetUp made a good one and before the game reaches it. Level01
    // stays as it was, so the first level can still be won, and the next test's SetUp makes the
    // folder anew. The text is well formed up to the item name, so the fault is an unknown item
    // and not a broken file.
    WriteText(m_GameData / "Titleset1" / "Level02.dat", L"Width = 5 Height = 3 Time = 60 Items { Bogus } Enemies { }");
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    Step();
    ForceWin();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetSummaryScreen()); }));
    Enter();
    Step();
    Enter();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetHighScoresScreen()); }));
    // Both saves are done by the time the high scores are shown, so the files can be checked and
    // read here, before the next level is tried.
    Profile stored(L"Tester");
    EXPECT_EQ(stored.GetFurthestLevel(), 1u);
    HighScores reread;
    ASSERT_GE(reread.GetEntryCount(0, 0), 1u);
    const std::filesystem::path shared = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Tidewick 2";
    const std::filesystem::path profileFile = shared / "Profiles" / "Tester.bin";
    const std::filesystem::path scoresFile = shared / "HighScores.dat";
    // The bytes are kept now and compared after the failed load, which shows that ending on an
    // error neither cuts the files short nor changes them.
    const std::string profileBytes = apptest::ReadBytes(profileFile);
    const std::string scoresBytes = apptest::ReadBytes(scoresFile);
    // Without these two checks a missing file could pass, as two empty reads are equal.
    ASSERT_FALSE(profileBytes.empty());
    ASSERT_FALSE(scoresBytes.empty());

    Enter();
    // No further screen will open, so the wait is for the error report itself.
    ASSERT_TRUE(StepUntil([&] { return !frametest::ReadErrorReport().empty(); }));
    EXPECT_TRUE(frametest::ReportHas(L"Titleset1\\Level02.dat"));
    EXPECT_TRUE(frametest::ReportHas(L"Unknown or unallowed item type."));
    EXPECT_EQ(apptest::ReadBytes(profileFile), profileBytes);
    EXPECT_EQ(apptest::ReadBytes(scoresFile), scoresBytes);
}

TEST_F(ApplicationFlowTest, ALostLevelLeavesTheProfileAndTheHighScoresAndGoesBackToTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    Step();
    // The count before the loss is what the later check compares with, so entries that the shared
    // instance may already hold do not matter.
    const std::uint32_t entries = HighScores::Instance().GetEntryCount(0, 0);
    GameplayScreen_pimpl* level = m_App->GetGameplayScreen()->GetPimpl();
    // With one life left, a single death loses the level instead of starting it again.
    level->SetLives(1);
    level->KillHero();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetSummaryScreen()); }));
    EXPECT_FALSE(m_App->IsLevelWon());
    EXPECT_TRUE(m_App->AreResultsPending());
    EXPECT_EQ(m_App->GetLevelScore(), 0u);
    // The loss must leave the furthest level at 0 both in memory and in the file, which the next
    // line reads through a new object.
    EXPECT_EQ(g_CurrentProfile->GetFurthestLevel(), 0u);
    EXPECT_EQ(Profile(L"Tester").GetFurthestLevel(), 0u);

    Enter();
    Step();
    Enter();
    // A lost level brings no new entry, so leaving the summary goes straight to the menu and skips
    // the high scores.
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    // The lost level's screen is gone, so this is the plain menu, with nothing under it to resume.
    EXPECT_FALSE(m_App->GetMenuScreen()->IsInGame());
    EXPECT_FALSE(m_App->AreResultsPending());
    EXPECT_EQ(m_App->GetScreens().size(), 1u);
    EXPECT_EQ(MusicName(), L"Music_Menu");
    EXPECT_EQ(HighScores::Instance().GetEntryCount(0, 0), entries);
    // The temporary object reads from the data folder, which SetUp emptied, so 0 entries means
    // that nothing was saved during this test.
    EXPECT_EQ(HighScores().GetEntryCount(0, 0), 0u) << "no high-score file was written";
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

TEST_F(ApplicationFlowTest, TheMenuOverARunningLevelPausesItUntilItResumes)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    Step();
    // Pauses are counted, not flagged, so the test compares with the count of the running level
    // instead of with 0.
    const std::int32_t pauses = g_GameTimer.GetPauseCount();
    GameplayScreen* level = m_App->GetGameplayScreen();

    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    ASSERT_EQ(m_App->GetScreens().size(), 2u);
    EXPECT_EQ(m_App->GetScreens()[0], level) << "the level stays under the menu";
    EXPECT_NE(m_App->GetMenuScreen()->GetButton(0), nullptr) << "the menu over a game can resume it";
    EXPECT_EQ(g_GameTimer.GetPauseCount(), pauses + 1);
    EXPECT_TRUE(g_CursorShown);

    // Side screens of that menu come back to a menu over the level without
    // touching the pause.
    for (int i = 0; i < 2; ++i) {
        // Resume stands first in the menu over a level and moves the other buttons down by one:
        // controls is 4 down here and 3 down in the plain menu. Going there twice would show a
        // pause added or lost on each trip.
        ChooseInMenu(4);
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetControlsScreen()); }));
        EXPECT_EQ(m_App->GetScreens().size(), 2u);
        Escape();
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
        EXPECT_TRUE(m_App->GetMenuScreen()->IsInGame());
        EXPECT_EQ(g_GameTimer.GetPauseCount(), pauses + 1);
    }

    // Esc in that menu goes back to the level.
    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetGameplayScreen()); }));
    // The same pointer as before shows that the level was resumed and not loaded again.
    EXPECT_EQ(m_App->GetGameplayScreen(), level);
    EXPECT_EQ(m_App->GetMenuScreen(), nullptr);
    EXPECT_EQ(g_GameTimer.GetPauseCount(), pauses);
    EXPECT_FALSE(g_CursorShown);

    // A new game from that menu replaces the paused level and gives its pause back.
    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    ChooseInMenu(1);
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetNewGameScreen()); }));
    // The old level still lies under the new-game screen, as the player may yet go back to it, so
    // its pause must hold until a new game really starts.
    EXPECT_EQ(g_GameTimer.GetPauseCount(), pauses + 1);
    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    EXPECT_TRUE(m_App->GetMenuScreen()->IsInGame()) << "back to the menu over the level";
    ChooseInMenu(1);
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetNewGameScreen()); }));
    Enter();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetGameplayScreen()); }));
    // The old level is deleted and not left below the new one. Its pause has to go with it: with
    // the count still one up, the new level's clock would stand still.
    EXPECT_EQ(m_App->GetScreens().size(), 1u);
    EXPECT_EQ(g_GameTimer.GetPauseCount(), pauses);
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

TEST_F(ApplicationFlowTest, TheMenusSideScreensGoBackToItAndTheExitQueryEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    // From the new-game button: high scores one down, controls three, credits four.
    ChooseInMenu(1);
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetHighScoresScreen()); }));
    // Without a level the side screen replaces the menu, and a new menu is made on the way back,
    // so its focus is on the first button again and the next count starts from there.
    EXPECT_EQ(m_App->GetMenuScreen(), nullptr);
    Enter();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    EXPECT_EQ(m_App->GetHighScoresScreen(), nullptr);

    ChooseInMenu(3);
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetControlsScreen()); }));
    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    EXPECT_EQ(m_App->GetControlsScreen(), nullptr);

    ChooseInMenu(4);
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetCreditsScreen()); }));
    // The credits have a track of their own beside the current one, so the menu's music is still
    // known when they close.
    ASSERT_NE(m_App->GetCreditsMusic(), nullptr);
    EXPECT_EQ(m_App->GetCreditsMusic()->GetName(), L"Music_Credits");
    EXPECT_EQ(MusicName(), L"Music_Menu") << "the menu's track waits under the credits";
    Enter();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    EXPECT_EQ(m_App->GetCreditsMusic(), nullptr);
    EXPECT_EQ(MusicName(), L"Music_Menu");
    EXPECT_FALSE(m_App->GetMenuScreen()->IsInGame());

    // Up from the first button is the last one, exit.
    ChooseInMenu(-1);
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetExitQueryScreen()); }));
    // Escape turns the exit down and returns to the menu; the second visit accepts it with Enter.
    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    ChooseInMenu(-1);
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetExitQueryScreen()); }));
    Enter();
    // The window handle becoming null is the sign that the program ended. The fixture still owns
    // the application object, so it can be asked about its music and screens afterwards.
    ASSERT_TRUE(StepUntil([&] { return frame::g_Wnd == nullptr; }));
    EXPECT_EQ(m_App->GetCurrentMusic(), nullptr);
    EXPECT_TRUE(m_App->GetScreens().empty()) << "closing the window destroyed the screens";
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
}

TEST_F(ApplicationFlowTest, TheSettingsOverARunningLevelTurnItsCameraAtOnceAndKeepThePause)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    Step();
    const std::int32_t pauses = g_GameTimer.GetPauseCount();
    GameplayScreen_pimpl* level = m_App->GetGameplayScreen()->GetPimpl();
    constexpr float QUARTER = 1.5707964f;
    // The setting starts off, so the first pass, which turns it on, is a real change.
    g_CameraRotating = false;
    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
    // The hero's heading a quarter turn, long settled.
    level->CameraYaw.SetTarget(QUARTER, 0.1f, g_GameTimer.GetTotal() - 10.0f);

    // The first pass turns the setting on and expects the camera at the hero's quarter turn; the
    // second turns it off and expects it back at 0.
    for (const bool rotating : {true, false}) {
        ChooseInMenu(3);
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetSettingsScreen()); }));
        EXPECT_EQ(m_App->GetScreens().size(), 2u) << "the level stays under the settings";
        EXPECT_EQ(m_App->GetMenuScreen(), nullptr);
        // Up from the row focused at opening reaches the camera setting. Right switches it on,
        // Left switches it off, and Enter accepts it and goes back to the menu.
        Tap(SDL_SCANCODE_UP, SDLK_UP);
        Tap(rotating ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT, rotating ? SDLK_RIGHT : SDLK_LEFT);
        Enter();
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
        EXPECT_EQ(m_App->GetSettingsScreen(), nullptr);
        EXPECT_TRUE(m_App->GetMenuScreen()->IsInGame());
        EXPECT_EQ(g_CameraRotating, rotating);
        // The rig is read while the level is still paused under the menu, so the turn must come
        // from accepting the setting and not from a later frame of the level.
        EXPECT_NEAR(level->Scene->Rig.Yaw, rotating ? QUARTER : 0.0f, 1e-4f) << rotating;
        EXPECT_EQ(g_GameTimer.GetPauseCount(), pauses + 1);
    }
    Escape();
    ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetGameplayScreen()); }));
    EXPECT_EQ(g_GameTimer.GetPauseCount(), pauses);
    EXPECT_TRUE(frametest::ReadErrorReport().empty());
    // The setting is a global that outlives the test, and the last pass left it off.
    g_CameraRotating = true;
}

TEST_F(ApplicationFlowTest, CtrlShiftLAndPSwitchTheCheatsOnlyWhileTheWindowIsActive)
{
    ASSERT_GT(frame::g_ActiveCount, 0);
    gametest::LogRecorder log;
    // Only the cheats are expected to log at this level here, so the count of such messages is the
    // number of switches made.
    const auto cheatLines = [&] {
        return std::count_if(log.Messages.begin(), log.Messages.end(),
                             [](const gametest::LOGGED& m) { return m.Level == common::LOG_DATA; });
    };
    // The starting values are kept because each press flips a flag: what is expected depends on
    // where it began, not on a fixed on or off.
    const bool unlocked = g_UnlockAllLevels;
    const bool invincible = g_Invincible;
    // The two modifiers are pressed and not released until the end, so each tap below comes with
    // both held.
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    Pump();
    // L is tapped twice and P once: all levels goes over and back to its first value,
    // invincibility ends up flipped, and three messages are logged.
    for (const auto& [scancode, sym] : {std::pair{SDL_SCANCODE_L, SDLK_l}, std::pair{SDL_SCANCODE_P, SDLK_p},
                                        std::pair{SDL_SCANCODE_L, SDLK_l}})
        Tap(scancode, sym);
    EXPECT_EQ(cheatLines(), 3);

    // Inactive, the keys are ordinary keys of the top screen.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    // The taps above needed an active window, so the count must have dropped to 0 before the next
    // tap can prove anything.
    ASSERT_EQ(frame::g_ActiveCount, 0);
    // The modifiers are still down, so the lost focus is the only difference from the first tap of
    // L.
    Tap(SDL_SCANCODE_L, SDLK_l);
    PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    Pump();
    EXPECT_EQ(cheatLines(), 3);
    // A third L that counted would leave this flag flipped, so the check also guards against a
    // switch made without a message.
    EXPECT_EQ(g_UnlockAllLevels, unlocked);
    EXPECT_EQ(g_Invincible, !invincible);
    // These name the messages of the first and the second L. If the cheat was already on, the
    // first press disables it, so the two texts change places.
    const std::wstring on = unlocked ? L"Cheat disabled: All levels." : L"Cheat enabled: All levels.";
    const std::wstring off = unlocked ? L"Cheat enabled: All levels." : L"Cheat disabled: All levels.";
    EXPECT_TRUE(log.Has(common::LOG_DATA, on));
    EXPECT_TRUE(log.Has(common::LOG_DATA, off));
    EXPECT_TRUE(log.Has(common::LOG_DATA, invincible ? L"Cheat disabled: Invincibility." : L"Cheat enabled: Invincibility."));
    // Only invincibility needs putting back, since the two taps of L cancelled each other.
    g_Invincible = invincible;
}

TEST_F(ApplicationFlowTest, MusicKeepsOneTrackAndTheCreditsWaitOverIt)
{
    m_App->PlayMenuMusic();
    sound::Sound* menu = m_App->GetCurrentMusic();
    ASSERT_NE(menu, nullptr);
    // The application holds one lock on the track it plays. The counts below show that each track
    // it takes is given back exactly once.
    EXPECT_EQ(menu->GetLockCount(), 1);
    ASSERT_NE(menu->GetStream(), nullptr);
    EXPECT_TRUE(menu->GetStream()->getRepeat());
    EXPECT_TRUE(menu->GetStream()->isPlaying());
    m_App->PlayMusic(L"Music_Menu");
    EXPECT_EQ(menu->GetLockCount(), 1) << "the same track is not taken twice";

    m_App->PlayCreditsMusic();
    sound::Sound* credits = m_App->GetCreditsMusic();
    ASSERT_NE(credits, nullptr);
    // The menu's track stops sounding but stays the current one, to go on after the credits.
    EXPECT_FALSE(menu->GetStream()->isPlaying());
    EXPECT_TRUE(credits->GetStream()->isPlaying());
    // A new track under the credits waits too.
    m_App->PlayLevelMusic(1);
    // The titleset's number, counted from 0, ends the track's name: titleset 0 plays Music_0, and
    // 1 plays Music_1.
    EXPECT_EQ(MusicName(), L"Music_1");
    // The menu's track is given back as soon as another replaces it, even though neither of them
    // can be heard under the credits.
    EXPECT_EQ(menu->GetLockCount(), 0);
    sound::Sound* level = m_App->GetCurrentMusic();
    EXPECT_FALSE(level->GetStream()->isPlaying());
    m_App->StopCreditsMusic();
    EXPECT_EQ(m_App->GetCreditsMusic(), nullptr);
    EXPECT_EQ(credits->GetLockCount(), 0);
    // Closing the credits starts the track that is current now, not the one that was playing when
    // they opened.
    EXPECT_TRUE(level->GetStream()->isPlaying());

    {
        // The recorder lives in its own block, so it sees only the messages of this one call.
        gametest::LogRecorder log;
        // An unknown name is logged as an error and does not throw. The old track is released
        // first or last, but it does not play on in place of the missing one.
        m_App->PlayMusic(L"Music_None");
        EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Music_None"));
    }
    EXPECT_EQ(m_App->GetCurrentMusic(), nullptr) << "a missing track stops the music";
    EXPECT_EQ(level->GetLockCount(), 0);
}

TEST_F(ApplicationFlowTest, ADeviceResetLaysTheScreensOutAgainAndTheDebugLineDraws)
{
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    GuiControl* button = m_App->GetMenuScreen()->GetButton(1);
    // The button is moved to a place the layout would not give it, so the right rectangle
    // afterwards can only come from the reset.
    button->Rect = common::RECTF{0.0f, 0.0f, 1.0f, 1.0f};
    {
        gametest::LogRecorder log;
        m_App->OnResetDevice();
        EXPECT_TRUE(log.Has(common::LOG_APP, L"OnResetDevice. Resolution=800x600"));
    }
    EXPECT_EQ(button->Rect, MenuScreen::LayoutButtons(1));
    Step();
    // Frames without the present, so that the back buffer can be read.
    const auto frameAt = [&](bool debug) {
        // The flag is on for this one frame only, so each picture is drawn with the mode it was
        // asked for and later frames are plain.
        g_DebugMode = debug;
        m_App->OnFrame();
        g_DebugMode = false;
        return gametest::ReadBackBuffer(frame::Dev);
    };
    // Pixels that differ in the top left corner, where the line goes.
    const auto changedInCorner = [](const gametest::PICTURE& a, const gametest::PICTURE& b) {
        // The corner is 400 by 30 pixels, cut to the first picture's size. Each picture is indexed
        // by its own width, and each comparison adds 1 when the pixels differ.
        std::uint32_t changed = 0;
        for (std::uint32_t y = 0; y < 30 && y < a.Height; ++y)
            for (std::uint32_t x = 0; x < 400 && x < a.Width; ++x)
                changed += a.Pixels[static_cast<std::size_t>(y) * a.Width + x] !=
                           b.Pixels[static_cast<std::size_t>(y) * b.Width + x];
        return changed;
    };
    // No step moves the test clock between these frames. Two plain ones come first to show that
    // the picture stands still, so what changes in the third is the debug line.
    const gametest::PICTURE first = frameAt(false);
    const gametest::PICTURE second = frameAt(false);
    const gametest::PICTURE withLine = frameAt(true);
    ASSERT_EQ(first.Pixels.size(), withLine.Pixels.size());
    EXPECT_EQ(changedInCorner(first, second), 0u);
    // A few stray pixels would not do: more than 20 must change for the line to count as drawn.
    EXPECT_GT(changedInCorner(second, withLine), 20u) << "the FPS line at the top left";
}

TEST_F(ApplicationFlowTest, WithoutScreensNothingIsDrawnAndNoInputIsTaken)
{
    // This second application is not registered with the framework and has no window opened for
    // it, so it has no screens, while the fixture's own one shows the intro. With no top screen,
    // each handler has to return false, meaning the input was not taken.
    Application bare;
    const common::VEC2 point{10.0f, 10.0f};
    EXPECT_FALSE(bare.OnKeyDown(VK_RETURN));
    EXPECT_FALSE(bare.OnKeyUp(VK_RETURN));
    EXPECT_FALSE(bare.OnChar(L'a'));
    EXPECT_FALSE(bare.OnMouseMove(point));
    EXPECT_FALSE(bare.OnMouseButton(point, frame::MouseButton::Left, frame::MouseAction::Press));
    EXPECT_FALSE(bare.OnMouseWheel(point, 1.0f));
    // The counter belongs to the whole program, so only its change across the bare frame matters.
    const std::uint32_t drawCalls = frame::g_DrawCalls;
    bare.OnFrame();
    EXPECT_EQ(frame::g_DrawCalls, drawCalls);
    EXPECT_EQ(bare.GetTopScreen(), nullptr);
}

TEST_F(ApplicationFlowTest, WindowEventsPauseAndResumeBothClocks)
{
    // Both clocks are compared with their starting counts, because each event adds or removes one
    // pause.
    const std::int32_t game = g_GameTimer.GetPauseCount();
    const std::int32_t global = g_GlobalTimer.GetPauseCount();
    m_App->OnMinimize();
    // Minimizing also stops the rendering, which restoring turns on again.
    EXPECT_FALSE(frame::g_ActiveRendering);
    EXPECT_EQ(g_GameTimer.GetPauseCount(), game + 1);
    EXPECT_EQ(g_GlobalTimer.GetPauseCount(), global + 1);
    m_App->OnRestore();
    EXPECT_TRUE(frame::g_ActiveRendering);
    // Losing the focus and being paused overlap here and each add one, so the count is 2 above the
    // start. The clock may run again only when both have been undone.
    m_App->OnDeactivate();
    m_App->OnPause();
    EXPECT_EQ(g_GameTimer.GetPauseCount(), game + 2);
    m_App->OnResume();
    m_App->OnActivate();
    EXPECT_EQ(g_GameTimer.GetPauseCount(), game);
    EXPECT_EQ(g_GlobalTimer.GetPauseCount(), global);
}

} // namespace
