/*
 * Builds the game's global objects, window and device by hand and then advances them one frame at
 * a time under the caller's control. Step moves the test clock, processes one frame and drains the
 * message queue; the waiting and shooting methods are built on it. Input methods queue SDL events
 * and pump them at once, so the game has handled them before the next frame. The frame callback is
 * static and finds its run through s_Run, which is why two runs must not overlap.
 */
#include "tools/game-shots/GameRun.hpp"

#include <cstdlib>
#include <utility>

#include <win32_layer.h>
#include <win32_window_layer.h>
#include <windows.h>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Random.hpp"
#include "Common/Timer.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "game/application/Application.hpp"
#include "game/application/StartUp.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tools/headless/BackBufferPng.hpp"

namespace {

const wchar_t* const SOURCE = L"GameRun";

// The run that the frame callback serves; there is one at a time.
GameRun* s_Run = nullptr;

// Over the shipped defaults: the game's size in a window, and a back buffer
// that can be read back.
const std::pair<const wchar_t*, const wchar_t*> DISPLAY[] = {
    {L"Display/BackBufferWidth", L"1024"},
    {L"Display/BackBufferHeight", L"768"},
    {L"Display/FullScreen", L"false"},
    {L"Display/LockableBackBuffer", L"true"},
};

// The clock's start; the seed stands for the one start-up takes from the calendar.
constexpr LONGLONG START_COUNTER = 1000000;
constexpr std::uint32_t RANDOM_SEED = 20260101u;

void SetVariable(const char* name, const std::filesystem::path& value)
{
    // The folder is made before the variable names it; the last argument of setenv replaces a
    // value the process inherited.
    std::filesystem::create_directories(value);
    setenv(name, value.c_str(), 1);
}

} // namespace

GameRun::GameRun(const std::filesystem::path& programDir, const std::filesystem::path& workDir)
{
    // Everything in workDir is deleted, so that an earlier run leaves no profile or score behind.
    // Pass a folder that holds nothing worth keeping.
    std::filesystem::remove_all(workDir);
    SetVariable("HOME", workDir);
    SetVariable("XDG_CONFIG_HOME", workDir / "config");
    SetVariable("XDG_DATA_HOME", workDir / "data");
    SetVariable("XDG_CACHE_HOME", workDir / "cache");
    // The test counter is switched on before the timer is initialised, so the timer does not start
    // from the real clock.
    Win32Layer_SetTestPerformanceCounter(true, START_COUNTER);
    common::InitTimer();
    common::g_RandomSeed = RANDOM_SEED;

    g_Paths.SetProgramFolder(programDir.wstring() + L"/");
    OpenGameData();
    LoadConstants();
    MainConfig::Instance().Load();
    for (const auto& [path, text] : DISPLAY)
        MainConfig::Instance().GetConfig().MustSetValue(path, text);

    m_Canvas = std::make_unique<gfx2d::Canvas>();
    gfx2d::g_Canvas = m_Canvas.get();
    m_App = std::make_unique<Application>();
    g_App = m_App.get();
    frame::AddFrameObject(m_Canvas.get());
    frame::AddFrameObject(m_App.get());
    frame::AddInputObject(m_App.get());
    s_Run = this;

    // The steps of frame::Run before its message loop.
    frame::g_ClassName = L"TidewickGameShots";
    frame::g_VirtualWidth = 800.0f;
    frame::g_VirtualHeight = 600.0f;
    frame::g_2DMode = frame::MODE_2D_FIXED_HEIGHT;
    frame::g_FrameCallback = OnFrame;
    frame::LoadDisplaySettings();
    frame::Setup2DProjection();
    frame::CreateDirect3D();
    frame::CreateMainWindow();
    frame::CreateDevice();
    frame::Broadcast(&frame::IFrameObject::OnCreate, L"Error in OnCreate", frame::CreatedFlag::Create);
    frame::PrepareDevice();
    Pump();
}

GameRun::~GameRun()
{
    // Closing the window shuts the framework down, which deletes the screens.
    if (frame::g_Wnd != nullptr)
        SendMessageW(frame::g_Wnd, WM_CLOSE, 0, 0);
    // Drains what closing the window left in the queue. The class is unregistered afterwards,
    // since Windows refuses that while a window of the class exists.
    Pump();
    UnregisterClassW(frame::g_ClassName.c_str(), nullptr);
    frame::g_FrameCallback = nullptr;
    s_Run = nullptr;
    g_App = nullptr;
    m_App.reset();
    gfx2d::g_Canvas = nullptr;
    m_Canvas.reset();
    delete g_Vfs;
    g_Vfs = nullptr;
    Win32Layer_SetTestPerformanceCounter(false, 0);
}

void GameRun::OnFrame()
{
    g_App->OnFrame();
    if (!s_Run->m_Shot.empty()) {
        // The path is taken out and cleared before saving, because a moved-from path has no
        // guaranteed value. Shoot reads the empty m_Shot as the sign that the callback ran.
        const std::filesystem::path shot = std::move(s_Run->m_Shot);
        s_Run->m_Shot.clear();
        headless::SaveBackBufferPng(frame::Dev, shot, 1);
    }
}

void GameRun::Step(unsigned ms)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Multiplying before dividing keeps the fraction: at 10,000,000 ticks a second, 20 ms become
    // 200,000 ticks.
    Win32Layer_AdvanceTestPerformanceCounter(frequency.QuadPart * ms / 1000);
    frame::ProcessFrame();
    Pump();
    if (frame::g_Wnd == nullptr)
        throw common::Error(L"The game stopped; its error report is " + g_Paths.GetUserFile(L"Errors.log"), SOURCE,
                            __LINE__);
}

void GameRun::StepFor(float seconds)
{
    // Time is rounded up to whole steps: 1.5 seconds take 75 steps of 20 ms, and 0.05 seconds take
    // 3.
    for (unsigned ms = 0; ms < seconds * 1000.0f; ms += FRAME_MS)
        Step();
}

void GameRun::StepUntil(const std::function<bool()>& condition, const wchar_t* awaited, float seconds)
{
    for (unsigned ms = 0; ms < seconds * 1000.0f; ms += FRAME_MS) {
        // Checked before each step, so a condition that already holds costs no frame. The check
        // after the loop covers the result of the last step.
        if (condition())
            return;
        Step();
    }
    if (!condition())
        throw common::Error(std::wstring(L"The game never reached ") + awaited + L".", SOURCE, __LINE__);
}

Uint32 GameRun::WindowId()
{
    return SDL_GetWindowID(Win32Layer_ShareSdlWindow(frame::g_Wnd).get());
}

void GameRun::Push(SDL_Event& event)
{
    // SDL returns 0 for an event dropped by a filter and a negative number for an error, so both
    // end in the exception.
    if (SDL_PushEvent(&event) != 1)
        throw common::Error(L"SDL refused an input event.", SOURCE, __LINE__);
}

void GameRun::Tap(SDL_Scancode scancode, SDL_Keycode sym)
{
    // Press and release are both queued before the pump, so no frame step falls between them.
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        Push(e);
    }
    Pump();
}

void GameRun::Type(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    // Text longer than the event's fixed buffer is cut to fit with its terminator, so long input
    // needs several calls.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    Push(e);
    Pump();
}

void GameRun::Click(const common::RECTF& rect)
{
    // The middle of the rectangle is scaled from the 2D space to window pixels: at a scale of
    // 1.28, edges 100 and 300 give 200 and then 256.
    const int x = static_cast<int>((rect.left + rect.right) * 0.5f * frame::g_2DScaleX);
    const int y = static_cast<int>((rect.top + rect.bottom) * 0.5f * frame::g_2DScaleY);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = WindowId();
    move.motion.x = x;
    move.motion.y = y;
    Push(move);
    Pump();
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    Pump();
}

void GameRun::Shoot(const std::filesystem::path& pngFile)
{
    m_Shot = pngFile;
    Step();
    // A path still set means the step passed without calling the frame callback, so no file was
    // written.
    if (!m_Shot.empty())
        throw common::Error(L"No frame was drawn for " + pngFile.wstring(), SOURCE, __LINE__);
}

void GameRun::Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
