// The screen of a running level: keys become hero directions, the pause and
// the free camera, and each frame runs one step of play. The level's whole
// state lives in the pimpl, which the application loads before the first frame.
#pragma once

#include <cstdint>
#include <memory>

#include "game/frame/BaseScreen.hpp"

class GameplayScreen_pimpl;

class GameplayScreen : public BaseScreen {
public:
    // Titleset and level from 0; loads nothing.
    GameplayScreen(std::uint32_t titleset, std::uint32_t level);
    // Gives back the pause the pause key took from the game clock, then releases the level.
    ~GameplayScreen() override;
    GameplayScreen(const GameplayScreen&) = delete;
    GameplayScreen& operator=(const GameplayScreen&) = delete;

    // Every key and mouse event is the screen's.
    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t key) override;
    bool OnChar(wchar_t ch) override;
    bool OnMouseMove(const common::VEC2& pos) override;
    bool OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action) override;
    bool OnMouseWheel(const common::VEC2& pos, float lines) override;

    void Draw3D() override;
    void Draw2D() override;
    ScreenCommand Update(bool active) override;
    void OnResize() override;

    GameplayScreen_pimpl* GetPimpl() const { return m_Pimpl.get(); }

private:
    std::unique_ptr<GameplayScreen_pimpl> m_Pimpl;
};
