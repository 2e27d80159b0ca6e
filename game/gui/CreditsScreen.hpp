// Who made the game: a framed panel with the credits text, an icon beside each
// part of the team and an OK button back to the menu.
#pragma once

#include <cstdint>
#include <string>

#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class CreditsScreen : public MenuBaseScreen {
public:
    // Throws when a text is missing; a missing icon leaves its place empty.
    explicit CreditsScreen(bool inGame);
    ~CreditsScreen() override;

    // Enter, Space and Esc go back, silently; every key is taken.
    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t /*key*/) override { return true; }
    bool OnMouseMove(const common::VEC2& /*pos*/) override { return true; }
    bool OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                       frame::MouseAction /*action*/) override
    {
        return true;
    }

    void Draw2D() override;
    // The command stays once given; the application replaces the screen.
    ScreenCommand Update(bool /*active*/) override { return m_Command; }

    const common::RECTF& GetOkRect() const { return m_OkButton->Rect; }

private:
    GuiScreen* m_GuiScreen = nullptr;
    GuiControl* m_OkButton = nullptr;
    std::wstring m_OkCaption;
    std::wstring m_Text;
    gfx2d::Sprite* m_CodeIcon = nullptr;
    gfx2d::Sprite* m_GraphicsIcon = nullptr;
    gfx2d::Sprite* m_SoundIcon = nullptr;
};
