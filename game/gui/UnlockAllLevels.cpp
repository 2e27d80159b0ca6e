/*
 * Defines the one shared unlock flag, which starts off in each run.
 */
#include "game/gui/UnlockAllLevels.hpp"

bool g_UnlockAllLevels = false;
