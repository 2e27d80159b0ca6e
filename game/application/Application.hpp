// The game's one application object: a frame object that builds the
// program-wide services once the device exists and tears them down with it, and
// the only input object. It owns the stack of screens, draws and updates them
// every frame, and turns the top screen's command into the next screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/BaseScreen.hpp"
#include "game/frame/GameCursor.hpp"
#include "game/frame/IFrameObject.hpp"
#include "game/frame/IInputObject.hpp"
#include "game/gameplay/LEVEL_RESULT.hpp"

namespace res {
class D3dFont;
} // namespace res
namespace sound {
class Sound;
} // namespace sound

class ControlsScreen;
class CreditsScreen;
class ExitQueryScreen;
class GameplayScreen;
class HighScoresScreen;
class IntroScreen;
class MenuScreen;
class ModelViewerScreen;
class NewGameScreen;
class ProfileScreen;
class SettingsScreen;
class SummaryScreen;
class VictoryScreen;

class Application : public frame::IFrameObject, public frame::IInputObject {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void OnCreate() override;
    void OnDestroy() override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void OnRestore() override;
    void OnMinimize() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnResume() override;
    void OnPause() override;

    // Ctrl+Shift+L and Ctrl+Shift+P switch the cheats while the window is
    // active; every other key goes to the top screen.
    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t key) override;
    bool OnChar(wchar_t ch) override;
    // The GUI system sees the mouse first.
    bool OnMouseMove(const common::VEC2& pos) override;
    bool OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action) override;
    bool OnMouseWheel(const common::VEC2& pos, float lines) override;

    // One frame: draws the stack bottom first, updates it, follows the top
    // screen's command, then the resource manager's housekeeping.
    void OnFrame();

    // A missing name, or one that is no sound, stops the music.
    void PlayMusic(const std::wstring& name);
    void StopMusic();
    void PlayMenuMusic();
    void PlayLevelMusic(std::uint32_t titleset);
    // Over the current track, which waits until the credits end.
    void PlayCreditsMusic();
    void StopCreditsMusic();

    const std::vector<BaseScreen*>& GetScreens() const { return m_Screens; }
    // Null with an empty stack.
    BaseScreen* GetTopScreen() const { return m_Screens.empty() ? nullptr : m_Screens.back(); }
    IntroScreen* GetIntroScreen() const { return m_IntroScreen.get(); }
    MenuScreen* GetMenuScreen() const { return m_MenuScreen.get(); }
    ModelViewerScreen* GetModelViewerScreen() const { return m_ModelViewerScreen.get(); }
    GameplayScreen* GetGameplayScreen() const { return m_GameplayScreen.get(); }
    NewGameScreen* GetNewGameScreen() const { return m_NewGameScreen.get(); }
    CreditsScreen* GetCreditsScreen() const { return m_CreditsScreen.get(); }
    ControlsScreen* GetControlsScreen() const { return m_ControlsScreen.get(); }
    ExitQueryScreen* GetExitQueryScreen() const { return m_ExitQueryScreen.get(); }
    SettingsScreen* GetSettingsScreen() const { return m_SettingsScreen.get(); }
    SummaryScreen* GetSummaryScreen() const { return m_SummaryScreen.get(); }
    HighScoresScreen* GetHighScoresScreen() const { return m_HighScoresScreen.get(); }
    ProfileScreen* GetProfileScreen() const { return m_ProfileScreen.get(); }
    VictoryScreen* GetVictoryScreen() const { return m_VictoryScreen.get(); }
    sound::Sound* GetCurrentMusic() const { return m_CurrentMusic; }
    sound::Sound* GetCreditsMusic() const { return m_CreditsMusic; }
    bool AreResultsPending() const { return m_ResultsPending; }
    bool IsLevelWon() const { return m_LevelWon; }
    std::uint32_t GetLevelScore() const { return m_LevelScore; }
    const LEVEL_RESULT& GetLevelResult() const { return m_LevelResult; }

private:
    void DrawScreens();
    // With "Debug", over the top screen.
    void DrawDebugInfo();
    void FollowCommand(ScreenCommand command);
    void OnDone();
    void OnLevelEnd(bool won);
    void OnBack();
    void OnResumeGame();
    void OnNewGame();
    void OnExit();
    // After a won level's summary and high scores: the next level or the victory.
    void ContinueAfterLevel();
    void StartLevel(std::uint32_t titleset, std::uint32_t level);
    void OpenMenu(bool inGame);
    // Replaces the menu by a screen of the given kind, made with inGame.
    template <class Screen> void ReplaceMenu(std::unique_ptr<Screen>& kind);

    void Push(BaseScreen* screen) { m_Screens.push_back(screen); }
    void PopTop();
    bool IsInGame() const { return m_GameplayScreen != nullptr; }

    res::D3dFont* m_MainFont = nullptr;
    bool m_ResultsPending = false;
    std::uint32_t m_NextTitleset = 0;
    std::uint32_t m_NextLevel = 0;
    std::uint32_t m_LevelScore = 0;
    bool m_LevelWon = false;
    LEVEL_RESULT m_LevelResult;
    sound::Sound* m_CurrentMusic = nullptr;
    sound::Sound* m_CreditsMusic = nullptr;
    // Bottom first; the screens are owned by the pointers below.
    std::vector<BaseScreen*> m_Screens;
    std::unique_ptr<IntroScreen> m_IntroScreen;
    std::unique_ptr<MenuScreen> m_MenuScreen;
    std::unique_ptr<ModelViewerScreen> m_ModelViewerScreen;
    std::unique_ptr<GameplayScreen> m_GameplayScreen;
    std::unique_ptr<NewGameScreen> m_NewGameScreen;
    std::unique_ptr<CreditsScreen> m_CreditsScreen;
    std::unique_ptr<ControlsScreen> m_ControlsScreen;
    std::unique_ptr<ExitQueryScreen> m_ExitQueryScreen;
    std::unique_ptr<SettingsScreen> m_SettingsScreen;
    std::unique_ptr<SummaryScreen> m_SummaryScreen;
    std::unique_ptr<HighScoresScreen> m_HighScoresScreen;
    std::unique_ptr<ProfileScreen> m_ProfileScreen;
    std::unique_ptr<VictoryScreen> m_VictoryScreen;
};

// From start-up until the framework has returned.
extern Application* g_App;
