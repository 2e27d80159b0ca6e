// The demo's application object: moves the clocks with the window as the
// game's does, clears the back buffer to a colour that follows the game clock,
// and quits on Esc.
#pragma once

#include <cstdint>

#include <d3d9.h>

#include "game/frame/IFrameObject.hpp"
#include "game/frame/IInputObject.hpp"

class DemoApplication : public frame::IFrameObject, public frame::IInputObject {
public:
    // After frameLimit frames (0: none) the demo presses Esc itself.
    explicit DemoApplication(std::uint32_t frameLimit);

    void OnRestore() override;
    void OnMinimize() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnResume() override;
    void OnPause() override;

    bool OnKeyDown(std::uint32_t key) override;

    void OnFrame();

    std::uint32_t GetFrames() const { return m_Frames; }
    // The colour of the game clock's time in seconds.
    static D3DCOLOR ColorAt(float seconds);

private:
    std::uint32_t m_FrameLimit;
    std::uint32_t m_Frames = 0;
};
