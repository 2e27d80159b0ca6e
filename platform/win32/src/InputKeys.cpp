/*
 * Turns SDL's description of a key or mouse button into the numbers Windows programs expect,
 * keeping no state of its own. A key first becomes a generic virtual key; that result and the same
 * key record can then go through a second step that picks the left or right variant of Shift, Ctrl
 * and Alt. Scan codes come from the physical key position alone, so neither the layout nor Num
 * Lock changes them. An unmapped key or button gives 0, a value the tables in InputState ignore.
 */
#include "InputKeys.hpp"

#include <windows.h>

namespace win32 {
namespace {

// Finds the keypad key by a linear search of a small table and lets Num Lock choose the column.
// SDL_SCANCODE_KP_7 gives VK_NUMPAD7 with Num Lock on and VK_HOME with it off. Any other key gives
// 0, which tells VirtualKeyOf to go on looking.
int KeypadKey(SDL_Scancode sc, bool numLock)
{
    struct KEYPAD {
        SDL_Scancode scancode;
        int digit;
        int navigation;
    };
    // Holds just the keys whose meaning depends on Num Lock. The keypad's operators and Enter mean
    // the same either way, so VirtualKeyOf handles them in its switch.
    static constexpr KEYPAD Keys[] = {
        {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},
        {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},   {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},
        {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},   {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR},
        {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},
        {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},     {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR},
        {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    };
    for (const KEYPAD& k : Keys)
        if (k.scancode == sc)
            return numLock ? k.digit : k.navigation;
    return 0;
}

} // namespace

int VirtualKeyOf(const SDL_Keysym& key)
{
    // The keycode is tried before the scancode so that the layout decides letters. On a French
    // layout the key in the US Q position has the keycode SDLK_a and gives 'A'; testing the
    // position first would give 'Q'.
    const SDL_Keycode sym = key.sym;
    // Windows numbers letter keys by their uppercase ASCII codes while SDL uses lowercase ones, so
    // the offset is carried over: SDLK_c is 2 past SDLK_a and gives 'A' + 2, which is 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + (sym - SDLK_0);
    // Num Lock is read from the modifiers stored in the event, so the answer fits the moment of
    // the key press even if the lock has changed since.
    if (const int pad = KeypadKey(key.scancode, (key.mod & KMOD_NUM) != 0))
        return pad;
    // From here on the position decides, as on a US keyboard. This catches layouts whose keycodes
    // are not Latin letters or digits: a Cyrillic letter key still gives a letter code, and the
    // French number row, which types symbols unshifted, still gives digits.
    const SDL_Scancode sc = key.scancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 'A' + (sc - SDL_SCANCODE_A);
    // SDL places 0 after 9 in its scancodes, so this sum covers 1 to 9 and the 0 key needs its own
    // case in the switch below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + (sc - SDL_SCANCODE_1);
    // SDL numbers F1 to F12 and F13 to F24 as two separate runs. One sum over both would also
    // count the unrelated scancodes between them, so each run has its own base.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return VK_F1 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
        return VK_F13 + (sc - SDL_SCANCODE_F13);
    switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    // Both Enter keys share one virtual key. They differ in ScanCodeOf, where the main key gives
    // 0x1C and the keypad key 0x11C.
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    // The two sides of Ctrl, Shift and Alt are merged here into the generic code;
    // SidedVirtualKeyOf recovers the side from the scancode.
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    // Windows has no generic code for its logo keys, so their sides stay apart at this stage.
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    case SDL_SCANCODE_SLEEP: return VK_SLEEP;
    default: return 0;
    }
}

// Expects the result of VirtualKeyOf for the same key. With the right Ctrl key, VK_CONTROL becomes
// VK_RCONTROL, while a code such as 'A' or 0 passes through unchanged.
int SidedVirtualKeyOf(const SDL_Keysym& key, int vk)
{
    // Everything that is not one of these three keys counts as left, so the flag has meaning only
    // together with a modifier code in vk.
    const bool right = key.scancode == SDL_SCANCODE_RSHIFT || key.scancode == SDL_SCANCODE_RCTRL ||
                       key.scancode == SDL_SCANCODE_RALT;
    switch (vk) {
    case VK_SHIFT: return right ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return right ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return right ? VK_RMENU : VK_LMENU;
    default: return vk;
    }
}

int ScanCodeOf(SDL_Scancode sc)
{
    // The flag keeps apart keys that share a low byte: Home gives 0x147 and keypad 7 gives 0x47.
    // Shifted left by 16, the whole value fits a key message's lParam, with the scan code from bit
    // 16 and the extended flag at bit 24.
    constexpr int Extended = 0x100;
    // Letters in alphabetical order, then the digits 1 to 9 and 0.
    static constexpr BYTE Letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                         0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // Set 1 numbers keys row by row across the keyboard, not by alphabet, so letters need a table:
    // A is 0x1E but B is 0x30.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return Letters[sc - SDL_SCANCODE_A];
    // The number row is consecutive in both numberings, including 0 after 9: SDL_SCANCODE_1 gives
    // 0x02 and SDL_SCANCODE_0, nine further on, gives 0x0B.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return 0x02 + (sc - SDL_SCANCODE_1);
    // The run ends at F10 with 0x44. F11 and F12 have codes of their own in the switch, and F13 to
    // F24 fall through to 0.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return 0x3B + (sc - SDL_SCANCODE_F1);
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_PAUSE: return 0x45;
    case SDL_SCANCODE_KP_ENTER: return Extended | 0x1C;
    case SDL_SCANCODE_RCTRL: return Extended | 0x1D;
    case SDL_SCANCODE_KP_DIVIDE: return Extended | 0x35;
    case SDL_SCANCODE_PRINTSCREEN: return Extended | 0x37;
    case SDL_SCANCODE_RALT: return Extended | 0x38;
    case SDL_SCANCODE_HOME: return Extended | 0x47;
    case SDL_SCANCODE_UP: return Extended | 0x48;
    case SDL_SCANCODE_PAGEUP: return Extended | 0x49;
    case SDL_SCANCODE_LEFT: return Extended | 0x4B;
    case SDL_SCANCODE_RIGHT: return Extended | 0x4D;
    case SDL_SCANCODE_END: return Extended | 0x4F;
    case SDL_SCANCODE_DOWN: return Extended | 0x50;
    case SDL_SCANCODE_PAGEDOWN: return Extended | 0x51;
    case SDL_SCANCODE_INSERT: return Extended | 0x52;
    case SDL_SCANCODE_DELETE: return Extended | 0x53;
    case SDL_SCANCODE_LGUI: return Extended | 0x5B;
    case SDL_SCANCODE_RGUI: return Extended | 0x5C;
    case SDL_SCANCODE_APPLICATION: return Extended | 0x5D;
    default: return 0;
    }
}

// A switch is needed because the two numberings disagree on order: SDL counts the middle button
// before the right one, Windows the right before the middle.
int VirtualKeyOfButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    case SDL_BUTTON_X1: return VK_XBUTTON1;
    case SDL_BUTTON_X2: return VK_XBUTTON2;
    default: return 0;
    }
}

} // namespace win32
