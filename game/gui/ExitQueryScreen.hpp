// Whether to leave the game: a framed question with "Yes", which quits
// (SCREEN_MENU_EXIT), and "No", which goes back to the menu.
#pragma once

#include <cstdint>
#include <string>

#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class ExitQueryScreen : public MenuBaseScreen {
public:
    // Throws when a text is missing.
    explicit ExitQueryScreen(bool inGame);
    ~ExitQueryScreen() override;

    // Enter or Space quit, Esc goes back, both silently; every key is taken.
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

    const common::RECTF& GetYesRect() const { return m_YesButton->Rect; }
    const common::RECTF& GetNoRect() const { return m_NoButton->Rect; }

private:
    void OnYesButton(GuiControl* control, const common::VEC2& point);

    GuiScreen* m_GuiScreen = nullptr;
    GuiControl* m_YesButton = nullptr;
    GuiControl* m_NoButton = nullptr;
    std::wstring m_Question;
    std::wstring m_YesCaption;
    std::wstring m_NoCaption;
};
