// The common base of every menu-like screen: the menu font, the button and
// frame sprites, the interface sounds, a full-screen background picture (or,
// over a running game, the scene dimmed), the frame outline around panels and
// the GUI callbacks several screens share.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"
#include "game/frame/BaseScreen.hpp"
#include "game/gfx2d/Sprite.hpp"
#include "game/gui/GuiControl.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/sound/Sound.hpp"

class MenuBaseScreen : public BaseScreen {
public:
    // Throws when the font or a sprite is missing; missing sounds stay silent.
    explicit MenuBaseScreen(bool inGame);
    ~MenuBaseScreen() override;
    MenuBaseScreen(const MenuBaseScreen&) = delete;
    MenuBaseScreen& operator=(const MenuBaseScreen&) = delete;

    // "Bkg_#" and "Bkg_Start_#" of a titleset.
    static std::wstring GetBackgroundName(std::uint32_t index);
    static std::wstring GetStartBackgroundName(std::uint32_t index);

    void OnResize() override { UpdateBackgroundRect(); }

    // The sprite of the current background, registered under a name of this
    // screen's own, or null without a background.
    gfx2d::Sprite* GetBackgroundSprite() const { return m_BackgroundSprite; }
    const std::wstring& GetBackgroundSpriteName() const { return m_BackgroundName; }
    bool IsInGame() const { return m_InGame; }

protected:
    // The texture of that name as the picture behind the screen; none when
    // the resource is missing or no texture.
    void SetBackground(const std::wstring& textureName);
    void ReleaseBackground();
    // The centred band of the 1024-texel-wide picture that keeps its
    // proportions on the current back buffer.
    void UpdateBackgroundRect();

    void DrawBackground();
    // The outline of a panel; its centre line runs GUI/FrameHalfWidth inside the rectangle.
    void DrawFrame(const common::RECTF& rect);
    // A horizontal bar with end caps from (x, y), len long.
    void DrawFrameAt(float length, float x, float y);

    // Each plays the sound when the data has it.
    void PlayHoverSound() const { Play(m_HoverSound); }
    void PlayClickSound() const { Play(m_ClickSound); }
    void PlayPointSound() const { Play(m_PointSound); }

    // Shared GUI callbacks: the hover sound, and the "back" of OK buttons.
    void OnButtonEnter(GuiControl* control);
    void OnBackButton(GuiControl* control, const common::VEC2& point);

    // The command Update hands on once, SCREEN_CONTINUE when none waits.
    ScreenCommand TakeCommand()
    {
        const ScreenCommand command = m_Command;
        m_Command = SCREEN_CONTINUE;
        return command;
    }

    res::D3dFont* m_Font = nullptr;
    gfx2d::Sprite* m_ButtonSprite = nullptr;
    gfx2d::Sprite* m_FrameSprite = nullptr;
    ScreenCommand m_Command = SCREEN_CONTINUE;

private:
    static void Play(sound::Sound* sound)
    {
        if (sound != nullptr)
            sound->Play();
    }
    static sound::Sound* TakeSound(const std::wstring& name, bool logMissing);
    void UnlockSounds();

    bool m_InGame;
    res::D3dTexture* m_BackgroundTexture = nullptr;
    gfx2d::Sprite* m_BackgroundSprite = nullptr;
    std::wstring m_BackgroundName;
    sound::Sound* m_HoverSound = nullptr;
    sound::Sound* m_ClickSound = nullptr;
    sound::Sound* m_PointSound = nullptr;
};
