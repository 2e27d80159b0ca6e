/*
 * Defines the one flag the program shares, off at start.
 */
#include "game/gameplay/Invincible.hpp"

bool g_Invincible = false;
