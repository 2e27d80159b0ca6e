// Small grids for the level state, drawn as a map draws them.
#pragma once

#include <string>
#include <vector>

#include "game/gameplay/GameplayScreen_pimpl.hpp"

namespace gameplaytest {

// The rows of a grid as a map draws them, the top (greatest y) first:
// '#' blocked, 'S' the start, anything else free.
inline void SetGrid(GameplayScreen_pimpl& state, const std::vector<std::string>& rows)
{
    state.Height = static_cast<std::uint32_t>(rows.size());
    state.Width = static_cast<std::uint32_t>(rows.front().size());
    state.Cells.assign(static_cast<std::size_t>(state.Width) * state.Height, MAP_CELL{});
    for (std::uint32_t r = 0; r < state.Height; ++r)
        for (std::uint32_t x = 0; x < state.Width; ++x) {
            const std::uint32_t y = state.Height - 1 - r;
            const char c = rows[r][x];
            state.GetCell(x, y).Blocked = c == '#';
            if (c == 'S') {
                state.HeroStartX = x;
                state.HeroStartY = y;
            }
        }
}

} // namespace gameplaytest
