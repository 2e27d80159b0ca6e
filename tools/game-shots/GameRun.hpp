// The game run headless as start-up and frame::Run run it, but one frame step
// at a time on the layer's test clock, so that the same steps give the same
// pictures: the program folder's game data, constants and main configuration
// (1024 x 768 in a window, with a back buffer that can be read), the
// application and the canvas as the frame objects, then the window and the
// device. Input goes in as SDL events that the layer turns into window
// messages. The per-user and all-users folders are made empty in a work folder
// of the run's own, so nothing of a player's is read or written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "Common/MathTypes.hpp"

class Application;
namespace gfx2d {
class Canvas;
} // namespace gfx2d

class GameRun {
public:
    // Throws common::Error when the game does not start.
    GameRun(const std::filesystem::path& programDir, const std::filesystem::path& workDir);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    Application& App() const { return *m_App; }

    // One frame step after that many milliseconds of the test clock; throws
    // when the game has stopped on an error.
    void Step(unsigned ms = FRAME_MS);
    void StepFor(float seconds);
    // Frame steps until the condition holds; throws, naming what was awaited,
    // when it has not within the seconds of the test clock.
    void StepUntil(const std::function<bool()>& condition, const wchar_t* awaited, float seconds = 30.0f);

    // A key pressed and let go.
    void Tap(SDL_Scancode scancode, SDL_Keycode sym);
    void Type(const char* utf8);
    // A left click in the middle of the rectangle of the 2D space, after a
    // move there so that the control under it is hovered.
    void Click(const common::RECTF& rect);

    // The next frame step's picture, before it is presented, as a PNG.
    void Shoot(const std::filesystem::path& pngFile);

private:
    static constexpr unsigned FRAME_MS = 20;

    static void OnFrame();
    static Uint32 WindowId();
    static void Push(SDL_Event& event);
    static void Pump();

    std::filesystem::path m_Shot;
    std::unique_ptr<gfx2d::Canvas> m_Canvas;
    std::unique_ptr<Application> m_App;
};
