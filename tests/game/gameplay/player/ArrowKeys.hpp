// The arrow keys as the gameplay screen reads them: fixed, or relative to the
// camera heading while the camera turns with the hero.
#pragma once

#include <cstdint>

#include "game/gameplay/Direction.hpp"

namespace playertest {

// The direction an arrow key gives; none for another key.
Direction DirectionOfArrowKey(std::uint32_t vk, Direction heading, bool rotating);
// The arrow key that gives the direction.
std::uint32_t ArrowKeyFor(Direction wanted, Direction heading, bool rotating);

} // namespace playertest
