// The choice of a titleset and a level before a game: round hot spots over the
// background picture choose the titleset, numbered buttons the level, and
// Start or Cancel end the choice. What lies beyond the current profile's
// progress is locked unless g_UnlockAllLevels is on. Update hands on 1001 with
// the chosen titleset and level, or 4 to go back, and keeps that value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gfx2d/Sprite.hpp"
#include "game/gui/GuiControl.hpp"
#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class NewGameScreen : public MenuBaseScreen {
public:
    // Throws when the "Start" or "Cancel" text or the "Artifact" sprite is missing.
    explicit NewGameScreen(bool inGame);
    ~NewGameScreen() override;

    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t /*key*/) override { return true; }
    // The mouse works through the GUI; nothing of it reaches the screens below.
    bool OnMouseMove(const common::VEC2& /*pos*/) override { return true; }
    bool OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                       frame::MouseAction /*action*/) override
    {
        return true;
    }

    void Draw2D() override;
    ScreenCommand Update(bool active) override;
    void OnResize() override;

    // The hot spot's circle of the 800 x 600 design scaled to the 2D space.
    static common::RECTF LayoutTitlesetButton(std::uint32_t index);

    std::uint32_t GetChosenTitleset() const { return m_ChosenTitleset; }
    std::uint32_t GetChosenLevel() const { return m_ChosenLevel; }
    // By the profile alone; g_UnlockAllLevels is not part of it.
    bool IsUnlocked(std::uint32_t level) const { return m_Unlocked[level]; }
    bool HasArtifact(std::uint32_t level) const { return m_Artifacts[level]; }
    const std::wstring& GetTitlesetName() const { return m_TitlesetName; }
    const std::wstring& GetLevelText() const { return m_LevelText; }

    GuiScreen* GetGuiScreen() const { return m_GuiScreen; }
    GuiControl* GetTitlesetButton(std::uint32_t index) const { return m_GuiScreen->GetAt(index); }
    GuiControl* GetLevelButton(std::uint32_t level) const;
    GuiControl* GetStartButton() const { return m_StartButton; }
    GuiControl* GetCancelButton() const { return m_CancelButton; }

private:
    void SetTitleset(std::uint32_t titleset);
    void UpdateUnlocked();
    void ChooseLevel(std::uint32_t level);
    // The click sound, then the command.
    void Finish(ScreenCommand command);

    void OnTitlesetButton(GuiControl* control, const common::VEC2& point);
    void OnLevelButton(GuiControl* control, const common::VEC2& point);
    void OnStartButton(GuiControl* control, const common::VEC2& point);
    void OnCancelButton(GuiControl* control, const common::VEC2& point);

    GuiScreen* m_GuiScreen = nullptr;
    gfx2d::Sprite* m_ArtifactSprite = nullptr;
    GuiControl* m_StartButton = nullptr;
    GuiControl* m_CancelButton = nullptr;
    std::wstring m_StartCaption;
    std::wstring m_CancelCaption;
    std::wstring m_TitlesetName;
    std::wstring m_LevelText;
    std::uint32_t m_ChosenTitleset = 0;
    std::uint32_t m_ChosenLevel = 0;
    std::vector<bool> m_Unlocked;
    std::vector<bool> m_Artifacts;
};
