// A level's text map "Titleset#\Level##.map": Height lines of 2 x Width - 1
// characters, a cell's character at every even column and a space between
// cells. The first line is the row of greatest y.
//   '.' point   '*' attack   ' ' empty   '#' wall   'S' hero start
//   '@' teleport (none or two)   an obstacle character: blocked, obstacle on it
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/Direction.hpp"

// No item on the cell.
constexpr std::uint32_t MAP_NO_ITEM = 0xFFFFFFFF;

struct MAP_DESC_CELL {
    // The map's character.
    wchar_t Character = L' ';
    bool Blocked = false;
    // An ItemType value or MAP_NO_ITEM.
    std::uint32_t Item = MAP_NO_ITEM;
};

// A cell with what stands on it, in reading order.
struct MAP_DESC_PLACE {
    std::uint32_t X;
    std::uint32_t Y;
    // The item kind, or the obstacle's character.
    std::uint32_t What;
};

struct MAP_DESC_TELEPORT {
    std::uint32_t X;
    std::uint32_t Y;
    // The first of +X, -X, +Z, -Z a unit can leave the cell in.
    Direction Exit;
};

struct MAP_DESC {
    // Reads the map text for that grid; obstacleCharacters holds the titleset's
    // obstacle characters. Throws the map's messages, with 1-based line and cell
    // numbers; never reads past the end of the text.
    void Parse(const std::wstring& text, std::uint32_t width, std::uint32_t height,
               const std::wstring& obstacleCharacters);
    // The file from g_Vfs; an error gets a line naming the file.
    void Load(const std::wstring& fileName, std::uint32_t width, std::uint32_t height,
              const std::wstring& obstacleCharacters);

    const MAP_DESC_CELL& GetCell(std::uint32_t x, std::uint32_t y) const { return Cells[y * Width + x]; }
    // Inside the grid and not blocked.
    bool IsFree(std::int64_t x, std::int64_t y) const;

    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // Row after row: index y x Width + x.
    std::vector<MAP_DESC_CELL> Cells;
    // Points and attacks.
    std::vector<MAP_DESC_PLACE> Items;
    // Obstacle characters.
    std::vector<MAP_DESC_PLACE> Obstacles;
    std::uint32_t HeroStartX = 0;
    std::uint32_t HeroStartY = 0;
    // None or two, the first in reading order is teleport 1.
    std::vector<MAP_DESC_TELEPORT> Teleports;
    // The '.' cells.
    std::uint32_t PointsTotal = 0;
};
