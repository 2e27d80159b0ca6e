// The program's one window, its message loop and the frame step: time, the two
// clocks, the application's frame function and the present. Window messages
// become the events of the frame and input objects (FrameObjects.hpp). The 2D
// space in which screens and the mouse work is g_VirtualHeight units high and,
// in the mode in use, as wide as the back buffer's aspect ratio makes it.
#pragma once

#include <cstdint>
#include <string>

#include <d3d9.h>
#include <windows.h>

#include "game/frame/DisplaySettings.hpp"

// The window's title, "No title" until start-up sets it.
extern std::wstring g_WindowTitle;

namespace frame {

using FrameCallback = void (*)();

// 2D modes: back-buffer pixels; a fixed virtual height with the width of the
// aspect ratio (the mode in use); the virtual size stretched over the back buffer.
enum Mode2D : std::int32_t { MODE_2D_PIXELS = 0, MODE_2D_FIXED_HEIGHT = 1, MODE_2D_STRETCH = 2 };

extern HWND g_Wnd;
extern HICON g_Icon;
extern HCURSOR g_Cursor;
extern std::wstring g_ClassName;

extern float g_VirtualWidth;
extern float g_VirtualHeight;
extern Mode2D g_2DMode;
extern float g_AspectRatio;
// 2D units to back-buffer pixels, and back.
extern float g_2DScaleX;
extern float g_2DScaleY;
extern float g_2DInvScaleX;
extern float g_2DInvScaleY;
// Left-handed orthographic projection of the 2D space, y growing downwards.
extern D3DMATRIX g_2DMatrix;

// Above 0 while the window is active.
extern std::int32_t g_ActiveCount;
extern bool g_Activated;
// Framework pauses: menu loop, moving or sizing the window, device resets.
extern std::int32_t g_PauseCount;
extern bool g_Minimized;
extern bool g_Maximized;
// Render continuously; off while minimised, when the loop waits for messages.
extern bool g_ActiveRendering;
// Mouse moves report the movement from the window centre, where the cursor is
// kept. Switched by screens through SaveCursorPos, CenterCursor and RestoreCursorPos.
extern bool g_RelativeMouse;
// Client coordinates.
extern POINT g_SavedCursorPos;
extern POINT g_CursorCenter;
// The move caused by putting the cursor back to the centre.
extern bool g_SkipMouseMove;
// A Direct3D cursor is in use, so the window hides the system cursor.
extern bool g_D3dCursor;
extern UINT g_WheelScrollLines;

extern FrameCallback g_FrameCallback;

// The frame step's clock, in seconds of the common clock.
extern float g_LastFrameTime;
extern bool g_FrameClockStarted;
extern float g_SmoothedDelta;

// Statistics; the engine and the canvas add to the draw calls and triangles.
extern std::uint32_t g_FpsFrames;
extern float g_FpsTime;
extern float g_Fps;
extern std::uint32_t g_FrameNumber;
extern std::uint32_t g_DrawCalls;
extern std::uint32_t g_Triangles;
extern std::uint32_t g_LastDrawCalls;
extern std::uint32_t g_LastTriangles;

// Opens the window and the device, runs the message loop with the frame
// callback as the frame function, and returns the exit code once the window
// has closed; -1 after an error, which is reported.
int Run(HICON icon, HCURSOR cursor, float virtualWidth, float virtualHeight, FrameCallback frameCallback);
// Posts the close message to the window.
void Exit();
// True when the window is active and the key is held now.
bool IsKeyDown(int virtualKey);

float Get2DWidth();
float Get2DHeight();
// From the current back-buffer size.
void Setup2DProjection();

void CenterCursor();
void SaveCursorPos();
void RestoreCursorPos();
// Asks for a repaint, which runs one frame step, while active rendering is off.
void Invalidate();
// So that the next frame step does not see the time that passed while nothing ran.
void ResetLastFrameTime();

// Popup in full screen; otherwise a fixed-size window with a caption.
DWORD GetWindowStyle(const DisplaySettings& settings);
// Registers the window class and creates the window for the current settings.
void CreateMainWindow();
// The device objects, the device, OnDestroy, the Direct3D object and the
// window, in that order.
void ShutDown();

int MessageLoop();
void ProcessFrame();
// Steps 3 to 6 of the frame step: time, the clocks and the frames per second.
// Returns the time of this step.
float AdvanceClocks();
LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// OnPause when the pause count leaves 0, OnResume when it returns to it.
void PauseFramework();
void ResumeFramework();

} // namespace frame
