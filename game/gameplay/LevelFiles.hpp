// The names of a level's three files in the game data; titleset and level
// numbers from 0.
#pragma once

#include <cstdint>
#include <string>

// "Titleset#\Titleset.dat".
std::wstring GetTitlesetFileName(std::uint32_t titleset);
// "Titleset#\Level##.dat".
std::wstring GetLevelFileName(std::uint32_t titleset, std::uint32_t level);
// "Titleset#\Level##.map".
std::wstring GetMapFileName(std::uint32_t titleset, std::uint32_t level);
