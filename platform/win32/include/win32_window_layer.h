// Calls of the layer's own that Windows does not have: what the Direct3D layer
// needs of a window.
#pragma once

#include <memory>

#include "windef.h"

struct SDL_Window;

// Starts SDL video (once); false when it cannot start.
bool Win32Layer_StartVideo();
// Shares the SDL window behind a window. A shared SDL window outlives
// DestroyWindow (hidden) until the last share is dropped, so an OpenGL context
// made on it stays usable while the objects of a device are released. Null for
// a handle that is no window.
std::shared_ptr<SDL_Window> Win32Layer_ShareSdlWindow(HWND hWnd);
// How often the window has lost activation so far (0 for a handle that is no window).
unsigned Win32Layer_GetDeactivationCount(HWND hWnd);
