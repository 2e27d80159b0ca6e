// The key help: a framed panel with the arrow and Esc keys drawn as a small
// keyboard cross above the text that explains them, and an OK button back to
// the menu.
#pragma once

#include <cstdint>
#include <string>

#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class ControlsScreen : public MenuBaseScreen {
public:
    // Throws when a text is missing; a missing key icon leaves its place empty.
    explicit ControlsScreen(bool inGame);
    ~ControlsScreen() override;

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
    gfx2d::Sprite* m_LeftIcon = nullptr;
    gfx2d::Sprite* m_RightIcon = nullptr;
    gfx2d::Sprite* m_UpIcon = nullptr;
    gfx2d::Sprite* m_DownIcon = nullptr;
    gfx2d::Sprite* m_EscIcon = nullptr;
};
