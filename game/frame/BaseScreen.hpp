// A screen of the game: an input object that draws itself over the screens
// below it and tells, once per frame, what should happen next.
#pragma once

#include <cstdint>

#include "game/frame/IInputObject.hpp"

// What a screen's Update asks for; any other code is ignored.
enum ScreenCommand : std::int32_t {
    SCREEN_CONTINUE = 0,
    SCREEN_DONE = 1,
    SCREEN_LEVEL_LOST = 2,
    SCREEN_LEVEL_WON = 3,
    SCREEN_BACK = 4,
    // 1000 + the index of the main-menu button chosen.
    SCREEN_MENU_RESUME = 1000,
    SCREEN_MENU_NEW_GAME = 1001,
    SCREEN_MENU_HIGH_SCORES = 1002,
    SCREEN_MENU_SETTINGS = 1003,
    SCREEN_MENU_CONTROLS = 1004,
    SCREEN_MENU_CREDITS = 1005,
    SCREEN_MENU_EXIT = 1006,
};

class BaseScreen : public frame::IInputObject {
public:
    virtual ~BaseScreen() = default;

    // 0xAARRGGBB the frame clears the whole render target to before this screen
    // draws; an alpha of 0 clears nothing, so the screen draws over those below.
    virtual std::uint32_t GetClearColor() { return 0; }
    virtual void Draw3D() {}
    // Between the canvas's frame start and its flush.
    virtual void Draw2D() {}
    // Every stacked screen once per frame; only the top screen's result counts,
    // and only it is told whether the window is active.
    virtual ScreenCommand Update(bool /*active*/) { return SCREEN_CONTINUE; }
    // After a device reset, for a new layout.
    virtual void OnResize() {}
};
