// The switch Ctrl+Shift+P toggles: touching an enemy does not harm the hero.
#pragma once

extern bool g_Invincible;
