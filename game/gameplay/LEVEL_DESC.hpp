// A level as the menus describe it, read from its files without loading it.
#pragma once

#include <cstdint>
#include <string>

struct LEVEL_DESC {
    // Cells.
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // Whole seconds; 0: no limit.
    std::uint32_t Time = 0;
    // The '.' characters of the map text, wherever they stand.
    std::uint32_t Points = 0;
    std::uint32_t Enemies = 0;
};

// Reads the map and the level file through g_Vfs; a missing file or a token out
// of place throws common::Error.
LEVEL_DESC ReadLevelDescription(std::uint32_t titleset, std::uint32_t level);
// The new-game screen's text of the level; a fault is logged and gives
// "ERROR (check log)".
std::wstring FormatLevelDescription(std::uint32_t titleset, std::uint32_t level);
