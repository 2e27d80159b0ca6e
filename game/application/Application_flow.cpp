// The screen flow: what the top screen's command turns into. Replacing a
// screen takes the top off the stack, deletes the screen of its kind and
// pushes the new one; at most one screen of each kind exists.
#include "game/application/Application.hpp"

#include "game/app/HighScores.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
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
#include "game/gui/VictoryScreen.hpp"

// The stack holds plain pointers, so a screen is popped here before its owner deletes it; an empty
// stack is left as it is.
void Application::PopTop()
{
    if (!m_Screens.empty())
        m_Screens.pop_back();
}

// The menu leaves the stack before it is deleted, so no dangling pointer stays behind, and an old
// screen of this kind is freed before the new one is built. The caller checks that the menu
// exists, or the pop would take another screen. A level below stays: [level, menu] becomes [level,
// settings].
template <class Screen> void Application::ReplaceMenu(std::unique_ptr<Screen>& kind)
{
    const bool inGame = IsInGame();
    PopTop();
    m_MenuScreen.reset();
    kind.reset();
    kind = std::make_unique<Screen>(inGame);
    Push(kind.get());
    ShowGameCursor();
}

// A command carries no sender, so the handlers work out which screen is open from the owning
// pointers that are set.
void Application::FollowCommand(ScreenCommand command)
{
    switch (command) {
    case SCREEN_DONE:
        OnDone();
        break;
    case SCREEN_LEVEL_LOST:
    case SCREEN_LEVEL_WON:
        OnLevelEnd(command == SCREEN_LEVEL_WON);
        break;
    case SCREEN_BACK:
        OnBack();
        break;
    case SCREEN_MENU_RESUME:
        OnResumeGame();
        break;
    case SCREEN_MENU_NEW_GAME:
        OnNewGame();
        break;
    case SCREEN_MENU_HIGH_SCORES:
        // Written out instead of calling ReplaceMenu, which leaves no room for Init between
        // building the screen and pushing it.
        if (m_MenuScreen != nullptr) {
            const bool inGame = IsInGame();
            PopTop();
            m_MenuScreen.reset();
            m_HighScoresScreen.reset();
            m_HighScoresScreen = std::make_unique<HighScoresScreen>(inGame);
            m_HighScoresScreen->Init();
            Push(m_HighScoresScreen.get());
            ShowGameCursor();
        }
        break;
    case SCREEN_MENU_SETTINGS:
        if (m_MenuScreen != nullptr)
            ReplaceMenu(m_SettingsScreen);
        break;
    case SCREEN_MENU_CONTROLS:
        if (m_MenuScreen != nullptr)
            ReplaceMenu(m_ControlsScreen);
        break;
    case SCREEN_MENU_CREDITS:
        if (m_MenuScreen != nullptr) {
            ReplaceMenu(m_CreditsScreen);
            PlayCreditsMusic();
        }
        break;
    case SCREEN_MENU_EXIT:
        OnExit();
        break;
    default:
        break;
    }
}

void Application::OnDone()
{
    if (m_IntroScreen != nullptr) {
        PopTop();
        m_IntroScreen.reset();
        m_ProfileScreen = std::make_unique<ProfileScreen>();
        Push(m_ProfileScreen.get());
        ShowGameCursor();
        // Without this return the next test would find the profile screen just made and close it
        // at once.
        return;
    }
    if (m_ProfileScreen != nullptr) {
        // The name is read while the profile screen still exists.
        SelectProfile(m_ProfileScreen->GetChosenName());
        PopTop();
        m_ProfileScreen.reset();
        OpenMenu(IsInGame());
        PlayMenuMusic();
        return;
    }
    if (m_VictoryScreen != nullptr) {
        const bool inGame = IsInGame();
        PopTop();
        m_VictoryScreen.reset();
        m_CreditsScreen = std::make_unique<CreditsScreen>(inGame);
        Push(m_CreditsScreen.get());
        ShowGameCursor();
        PlayCreditsMusic();
    }
}

// Copies the level's outcome into members, because its screen is deleted here while the summary,
// the high scores and ContinueAfterLevel still need it. Does nothing without a level.
void Application::OnLevelEnd(bool won)
{
    if (m_GameplayScreen == nullptr)
        return;
    GameplayScreen_pimpl* level = m_GameplayScreen->GetPimpl();
    // Makes OnBack go on to the next level, not to the menu, when the high scores close.
    m_ResultsPending = true;
    m_LevelResult = level->GetLevelResult();
    const std::pair<std::uint32_t, std::uint32_t> next = level->GetNextLevel();
    m_NextTitleset = next.first;
    m_NextLevel = next.second;
    m_LevelWon = won;
    // Only a win counts as progress, under the titleset and level just played, not the next ones;
    // without a current profile nothing is saved.
    if (won && g_CurrentProfile != nullptr) {
        g_CurrentProfile->UpdateProgress(m_LevelResult.Titleset, m_LevelResult.Level);
        if (m_LevelResult.Artifact)
            g_CurrentProfile->SetLevelFlag(m_LevelResult.Titleset, m_LevelResult.Level);
        g_CurrentProfile->SaveCurrent();
    }
    PopTop();
    m_GameplayScreen.reset();
    m_SummaryScreen.reset();
    m_SummaryScreen = std::make_unique<SummaryScreen>();
    m_SummaryScreen->Init(m_LevelResult, won);
    // Kept in a member because OnBack deletes the summary before it enters the score.
    m_LevelScore = m_SummaryScreen->GetSum();
    Push(m_SummaryScreen.get());
    ShowGameCursor();
}

// The order of the tests matters: a screen opened from the in-game menu still has the level
// beneath it, so the gameplay test comes last. From [level, settings] the first branch leads back
// to [level, menu].
void Application::OnBack()
{
    if (m_NewGameScreen != nullptr || m_CreditsScreen != nullptr || m_ControlsScreen != nullptr ||
        m_ExitQueryScreen != nullptr || m_SettingsScreen != nullptr) {
        if (m_CreditsScreen != nullptr)
            StopCreditsMusic();
        // One pop matches the five resets, since these screens take each other's place through the
        // menu and are not stacked.
        PopTop();
        m_NewGameScreen.reset();
        m_CreditsScreen.reset();
        m_ControlsScreen.reset();
        m_ExitQueryScreen.reset();
        m_SettingsScreen.reset();
        OpenMenu(IsInGame());
        return;
    }
    if (m_SummaryScreen != nullptr) {
        PopTop();
        m_SummaryScreen.reset();
        if (!m_LevelWon) {
            m_ResultsPending = false;
            OpenMenu(false);
            PlayMenuMusic();
            return;
        }
        HighScores& highScores = HighScores::Instance();
        std::uint32_t place = 0;
        const std::wstring name = g_CurrentProfile != nullptr ? g_CurrentProfile->GetName() : std::wstring();
        // A score that enters the table is saved and shown with its entry marked, and the next
        // level waits until that screen closes; otherwise the flow goes straight on.
        if (highScores.AddEntry(m_LevelResult.Titleset, m_LevelResult.Level, m_LevelScore, name, place)) {
            highScores.Save();
            m_HighScoresScreen.reset();
            m_HighScoresScreen = std::make_unique<HighScoresScreen>(IsInGame());
            m_HighScoresScreen->SetShownTable(m_LevelResult.Titleset, m_LevelResult.Level);
            m_HighScoresScreen->SetMarkedEntry(m_LevelResult.Titleset, m_LevelResult.Level, place);
            m_HighScoresScreen->Init();
            Push(m_HighScoresScreen.get());
            ShowGameCursor();
            return;
        }
        ContinueAfterLevel();
        return;
    }
    if (m_HighScoresScreen != nullptr) {
        PopTop();
        m_HighScoresScreen.reset();
        if (m_ResultsPending)
            ContinueAfterLevel();
        else
            OpenMenu(IsInGame());
        return;
    }
    if (m_GameplayScreen != nullptr) {
        // The menu over the running level; the level waits, paused.
        m_MenuScreen.reset();
        m_MenuScreen = std::make_unique<MenuScreen>(true);
        Push(m_MenuScreen.get());
        ShowGameCursor();
        g_GameTimer.Pause();
    }
}

// Takes off the screen above the waiting level and undoes the timer pause made in OnBack. Without
// a level it must not pop anything.
void Application::OnResumeGame()
{
    if (m_GameplayScreen == nullptr)
        return;
    PopTop();
    m_MenuScreen.reset();
    m_NewGameScreen.reset();
    g_GameTimer.Resume();
    HideGameCursor();
}

// Serves two steps: with the menu open it shows the level choice, and without it the choice
// screen's selection is started.
void Application::OnNewGame()
{
    if (m_MenuScreen != nullptr) {
        const bool inGame = IsInGame();
        PopTop();
        m_MenuScreen.reset();
        m_NewGameScreen.reset();
        m_NewGameScreen = std::make_unique<NewGameScreen>(inGame);
        Push(m_NewGameScreen.get());
        ShowGameCursor();
        return;
    }
    if (m_NewGameScreen != nullptr) {
        // Both values are read before the screen that holds them is deleted.
        const std::uint32_t titleset = m_NewGameScreen->GetChosenTitleset();
        const std::uint32_t level = m_NewGameScreen->GetChosenLevel();
        PopTop();
        m_NewGameScreen.reset();
        // A level paused below goes too, so [level, choice] is popped twice, and the timer resumes
        // so that the new level does not start paused.
        if (m_GameplayScreen != nullptr) {
            PopTop();
            m_GameplayScreen.reset();
            g_GameTimer.Resume();
        }
        StartLevel(titleset, level);
        PlayLevelMusic(titleset);
    }
}

// From the menu this only opens the exit question; with no menu open it ends the run.
void Application::OnExit()
{
    if (m_MenuScreen != nullptr) {
        ReplaceMenu(m_ExitQueryScreen);
        return;
    }
    StopMusic();
    frame::Exit();
}

void Application::ContinueAfterLevel()
{
    m_ResultsPending = false;
    // An invalid titleset index means that no level follows.
    if (m_NextTitleset == g_InvalidIndex) {
        m_VictoryScreen.reset();
        m_VictoryScreen = std::make_unique<VictoryScreen>();
        Push(m_VictoryScreen.get());
        ShowGameCursor();
        PlayMenuMusic();
        return;
    }
    StartLevel(m_NextTitleset, m_NextLevel);
    // The track changes only with the titleset: going from titleset 1 to 2 starts new music, while
    // another level of titleset 1 lets it play on.
    if (m_NextTitleset != m_LevelResult.Titleset)
        PlayLevelMusic(m_NextTitleset);
}

// The old level is freed before the new one is built, so the two never exist together. Loading
// comes before the push, so a level that is not loaded is never on the stack.
void Application::StartLevel(std::uint32_t titleset, std::uint32_t level)
{
    m_GameplayScreen.reset();
    m_GameplayScreen = std::make_unique<GameplayScreen>(titleset, level);
    m_GameplayScreen->GetPimpl()->LoadLevel();
    Push(m_GameplayScreen.get());
    HideGameCursor();
}

// Pushes without popping: the caller has already removed the screen that the menu replaces.
void Application::OpenMenu(bool inGame)
{
    m_MenuScreen.reset();
    m_MenuScreen = std::make_unique<MenuScreen>(inGame);
    Push(m_MenuScreen.get());
    ShowGameCursor();
}
