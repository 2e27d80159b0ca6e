// The automated player at the keyboard of a running level: it reads the level
// as the screen shows it (the walls, the teleport pair, the hero, the enemies
// and the items, the camera heading) and tells which arrow key to press now.
#pragma once

#include <cstdint>

#include "tests/game/gameplay/player/AutoPlanner.hpp"
#include "tests/game/gameplay/player/PLAY_SNAPSHOT.hpp"

class GameplayScreen_pimpl;

namespace playertest {

class AutoPlayer {
public:
    // Only reads the level.
    explicit AutoPlayer(const GameplayScreen_pimpl& level) : m_Level(level) {}

    // The arrow key to press (and release) before the next frame step, or 0.
    std::uint32_t ChooseKey();

    static PLAY_SNAPSHOT ReadSnapshot(const GameplayScreen_pimpl& level);

private:
    const GameplayScreen_pimpl& m_Level;
    AutoPlanner m_Planner;
};

} // namespace playertest
