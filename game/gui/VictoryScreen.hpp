// After the last level: the closing picture with its text in a frame; any key
// or mouse press ends it (SCREEN_DONE), and the credits follow.
#pragma once

#include <cstdint>
#include <string>

#include "game/gui/MenuBaseScreen.hpp"

class VictoryScreen : public MenuBaseScreen {
public:
    // Throws when the text is missing.
    VictoryScreen();

    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t /*key*/) override { return true; }
    bool OnMouseMove(const common::VEC2& /*pos*/) override { return true; }
    // A press of any button ends the screen; every event is taken.
    bool OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action) override;

    void Draw2D() override;
    // The command stays once given; the application replaces the screen.
    ScreenCommand Update(bool /*active*/) override { return m_Command; }

private:
    std::wstring m_Text;
};
