// Windows key codes and scan codes for SDL keys.
#pragma once

#include <SDL.h>

namespace win32 {

// The virtual-key code of a key (0 when Windows has none). Letters and digits
// follow the keyboard layout as on Windows; the numeric keypad gives digits only
// with Num Lock on.
int VirtualKeyOf(const SDL_Keysym& key);
// The left or right variant of VK_SHIFT, VK_CONTROL or VK_MENU; other keys as given.
int SidedVirtualKeyOf(const SDL_Keysym& key, int vk);
// The PC (set 1) scan code, with 0x100 added for extended keys.
int ScanCodeOf(SDL_Scancode scancode);
// The mouse button's virtual-key code (0 when Windows has none).
int VirtualKeyOfButton(Uint8 button);

} // namespace win32
