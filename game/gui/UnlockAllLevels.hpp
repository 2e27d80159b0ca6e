// The switch that opens every titleset and level on the new-game screen
// (Ctrl+Shift+L); the application toggles it, the screen reads it on each use.
#pragma once

extern bool g_UnlockAllLevels;
