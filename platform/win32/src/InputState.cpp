/*
 * Holds two key tables, the cursor position and the capture window for the whole process, all
 * behind one mutex. SDL events passed to the watch change the asynchronous table and the cursor,
 * while the message table changes only through SetKey, so the two can disagree until a key's
 * message has been made. Both tables are updated by the same helpers, which keep the generic
 * modifier entries in step with the left and right ones.
 */
#include "InputState.hpp"

#include <SDL.h>

#include "InputKeys.hpp"

namespace win32 {

// Guards all the state below. It is not recursive, so SetAsync and the table helpers do not lock;
// their callers must already hold it.
std::mutex InputState::s_Lock;
std::array<BYTE, 256> InputState::s_Async{};
std::array<BYTE, 256> InputState::s_Keys{};
POINT InputState::s_Cursor{0, 0};
HWND InputState::s_Capture = nullptr;

namespace {

constexpr BYTE Held = 0x80;
constexpr BYTE Toggled = 0x01;

// The toggle bit flips only when a key goes from up to down, so auto-repeat leaves it alone.
// Starting at 0x00, a press gives 0x81, a repeat keeps 0x81, the release gives 0x01 and the next
// press 0x80. Codes outside 1 to 255, such as 0 for an unmapped key, are dropped.
void SetEntry(std::array<BYTE, 256>& table, int vk, bool down)
{
    if (vk <= 0 || vk > 255)
        return;
    BYTE& entry = table[static_cast<std::size_t>(vk)];
    if (down && !(entry & Held))
        entry ^= Toggled;
    entry = static_cast<BYTE>(down ? (entry | Held) : (entry & ~Held));
}

// The generic Shift, Ctrl and Alt entries are held while either side is.
void SetKeyWithSides(std::array<BYTE, 256>& table, int vk, bool down)
{
    SetEntry(table, vk, down);
    struct PAIR {
        int generic;
        int left;
        int right;
    };
    static constexpr PAIR Pairs[] = {
        {VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}, {VK_MENU, VK_LMENU, VK_RMENU}};
    // Runs after the side's own entry is updated, since it reads both sides back. With both Shift
    // keys down, releasing the left one leaves VK_RSHIFT held, so VK_SHIFT stays held too.
    for (const PAIR& p : Pairs)
        if (vk == p.left || vk == p.right)
            SetEntry(table, p.generic, ((table[p.left] | table[p.right]) & Held) != 0);
}

} // namespace

void InputState::SetAsync(int vk, bool down)
{
    SetKeyWithSides(s_Async, vk, down);
}

void InputState::Watch(const SDL_Event& event) noexcept
{
    try {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int vk = VirtualKeyOf(event.key.keysym);
            std::lock_guard lock(s_Lock);
            SetAsync(SidedVirtualKeyOf(event.key.keysym, vk), event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            std::lock_guard lock(s_Lock);
            SetAsync(VirtualKeyOfButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEMOTION: {
            SDL_Window* sdl = SDL_GetWindowFromID(event.motion.windowID);
            if (!sdl)
                break;
            int x = 0;
            int y = 0;
            // Motion events give coordinates relative to the window, so its position is added: a
            // window at (100, 50) and motion at (20, 30) put the cursor at (120, 80).
            SDL_GetWindowPosition(sdl, &x, &y);
            std::lock_guard lock(s_Lock);
            s_Cursor = POINT{x + event.motion.x, y + event.motion.y};
            break;
        }
        default:
            break;
        }
    } catch (...) {
        // The watch is called from inside SDL: nothing may escape, and a lost
        // update only leaves one key state stale.
    }
}

SHORT InputState::AsyncKeyState(int vk)
{
    if (vk <= 0 || vk > 255)
        return 0;
    std::lock_guard lock(s_Lock);
    return static_cast<SHORT>((s_Async[static_cast<std::size_t>(vk)] & Held) ? 0x8000 : 0);
}

SHORT InputState::KeyState(int vk)
{
    if (vk <= 0 || vk > 255)
        return 0;
    std::lock_guard lock(s_Lock);
    const BYTE entry = s_Keys[static_cast<std::size_t>(vk)];
    // 0xFF80 makes the SHORT negative, so a test for a value below 0 detects a held key. The low
    // bit carries the toggle state: 0xFF81 is held and toggled on, 1 is toggled on but released.
    return static_cast<SHORT>(((entry & Held) ? 0xFF80 : 0) | (entry & Toggled));
}

bool InputState::SetKey(int vk, bool down)
{
    if (vk <= 0 || vk > 255)
        return false;
    std::lock_guard lock(s_Lock);
    // Must be read before the update. A second press without a release between returns true, which
    // tells a repeat from a first press.
    const bool was = (s_Keys[static_cast<std::size_t>(vk)] & Held) != 0;
    SetKeyWithSides(s_Keys, vk, down);
    return was;
}

bool InputState::IsDown(int vk)
{
    if (vk <= 0 || vk > 255)
        return false;
    std::lock_guard lock(s_Lock);
    return (s_Keys[static_cast<std::size_t>(vk)] & Held) != 0;
}

POINT InputState::CursorPos()
{
    std::lock_guard lock(s_Lock);
    return s_Cursor;
}

void InputState::SetCursorPos(POINT pt)
{
    std::lock_guard lock(s_Lock);
    s_Cursor = pt;
}

HWND InputState::Capture()
{
    std::lock_guard lock(s_Lock);
    return s_Capture;
}

HWND InputState::SetCapture(HWND hWnd)
{
    std::lock_guard lock(s_Lock);
    const HWND previous = s_Capture;
    s_Capture = hWnd;
    return previous;
}

WPARAM InputState::MouseKeyFlags()
{
    struct FLAG {
        int vk;
        WPARAM flag;
    };
    // The generic Shift and Ctrl entries are enough because SetKeyWithSides holds them while
    // either side is down. The left button with Ctrl gives 0x0001 | 0x0008 = 0x0009.
    static constexpr FLAG Flags[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_SHIFT, MK_SHIFT},
                                     {VK_CONTROL, MK_CONTROL}, {VK_MBUTTON, MK_MBUTTON}, {VK_XBUTTON1, MK_XBUTTON1},
                                     {VK_XBUTTON2, MK_XBUTTON2}};
    std::lock_guard lock(s_Lock);
    WPARAM flags = 0;
    for (const FLAG& f : Flags)
        if (s_Keys[static_cast<std::size_t>(f.vk)] & Held)
            flags |= f.flag;
    return flags;
}

} // namespace win32
