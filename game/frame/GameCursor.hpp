// The system cursor's visibility as the game sees it: menu-like screens show
// it, gameplay, the intro and a model turned with the mouse hide it. The
// system's show count moves only when the flag changes.
#pragma once

extern bool g_CursorShown;
void ShowGameCursor();
void HideGameCursor();
