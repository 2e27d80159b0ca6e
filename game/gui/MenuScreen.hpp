// The main menu: a column of buttons (back to the game, new game, high scores,
// settings, controls, credits, exit) worked with the mouse through the GUI or
// with the arrow keys, Enter and Space. Update hands on 1000 plus the chosen
// button's index. The first button exists only over a running game.
#pragma once

#include <cstdint>
#include <string>

#include "game/gui/GuiControl.hpp"
#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class MenuScreen : public MenuBaseScreen {
public:
    static constexpr std::uint32_t BUTTON_COUNT = 7;
    static constexpr std::uint32_t NONE = 0xFFFFFFFF;

    explicit MenuScreen(bool inGame);
    ~MenuScreen() override;

    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t key) override;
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

    // The button's place: its slot of the 800 x 600 design scaled to the 2D space.
    static common::RECTF LayoutButtons(std::uint32_t index);

    // Null for the button that does not exist without a game.
    GuiControl* GetButton(std::uint32_t index) const { return m_Buttons[index]; }
    const std::wstring& GetCaption(std::uint32_t index) const { return m_Captions[index]; }
    std::uint32_t GetFocus() const { return m_Focus; }
    // The button under a held Enter or Space, or NONE.
    std::uint32_t GetKeyPressed() const { return m_KeyPressed; }
    GuiScreen* GetGuiScreen() const { return m_GuiScreen; }

private:
    std::uint32_t First() const { return IsInGame() ? 0 : 1; }
    // 0 for a control that is not one of the buttons.
    std::uint32_t IndexOf(const GuiControl* control) const;
    void Choose(std::uint32_t index);

    void OnButtonClick(GuiControl* control, const common::VEC2& point);
    void OnButtonEnter(GuiControl* control);

    GuiScreen* m_GuiScreen = nullptr;
    GuiControl* m_Buttons[BUTTON_COUNT] = {};
    std::wstring m_Captions[BUTTON_COUNT];
    std::uint32_t m_Focus = 0;
    std::uint32_t m_KeyPressed = NONE;
};
