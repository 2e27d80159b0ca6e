/*
 * Guards ShowCursor with a flag, because Windows counts its calls instead of setting a state.
 */
#include "game/frame/GameCursor.hpp"

#include <windows.h>

bool g_CursorShown = true;

void ShowGameCursor()
{
    if (!g_CursorShown) {
        g_CursorShown = true;
        ShowCursor(TRUE);
    }
}

void HideGameCursor()
{
    if (g_CursorShown) {
        g_CursorShown = false;
        ShowCursor(FALSE);
    }
}
