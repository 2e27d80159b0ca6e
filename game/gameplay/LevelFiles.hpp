// The names of a level's three files in the game data; titleset and level
// numbers from 0. The level file's and the map's names are
// GameplayScreen_pimpl::GetLevelFileName and GetMapFileName, in LevelFiles.cpp.
#pragma once

#include <cstdint>
#include <string>

// "Titleset#\Titleset.dat".
std::wstring GetTitlesetFileName(std::uint32_t titleset);
