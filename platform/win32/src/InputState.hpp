// The layer's keyboard and mouse state. The asynchronous table follows SDL's
// events the moment they enter SDL's queue (pushed ones included); the message
// table follows the key and button messages as they are made from those events.
#pragma once

#include <array>
#include <mutex>

#include <windows.h>

union SDL_Event;

namespace win32 {

class InputState {
public:
    // Called by the SDL event watch; never throws.
    static void Watch(const SDL_Event& event) noexcept;

    static SHORT AsyncKeyState(int vk);
    static SHORT KeyState(int vk);
    // Updates the message table for one key or button; returns whether it was held.
    static bool SetKey(int vk, bool down);
    static bool IsDown(int vk);

    // Cursor position in screen coordinates.
    static POINT CursorPos();
    static void SetCursorPos(POINT pt);

    static HWND Capture();
    static HWND SetCapture(HWND hWnd);

    // MK_* flags from the message table.
    static WPARAM MouseKeyFlags();

private:
    static void SetAsync(int vk, bool down);

    static std::mutex s_Lock;
    static std::array<BYTE, 256> s_Async;
    static std::array<BYTE, 256> s_Keys;
    static POINT s_Cursor;
    static HWND s_Capture;
};

} // namespace win32
