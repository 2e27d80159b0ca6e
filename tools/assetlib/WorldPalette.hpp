// The colours of the six worlds, so that the floor, the obstacles, the
// backgrounds and the pictures of one world agree.
#pragma once

#include "tools/assetlib/Rgba.hpp"

namespace assetlib {

struct WORLD_PALETTE {
    RGBA Deep;    // far water
    RGBA Water;   // near water
    RGBA Floor;   // the sea floor's main colour
    RGBA FloorDark;
    RGBA Accent;  // the world's signature colour (kelp, coral, rust, gold, ice, ember)
    RGBA Accent2;
    RGBA Light;   // the light falling in
};

constexpr int WORLD_COUNT = 6;

// World 0 sunlit shallows, 1 coral reef, 2 shipwreck graveyard, 3 sunken
// ruins, 4 ice caves, 5 volcanic abyss.
const WORLD_PALETTE& WorldPalette(int world);

} // namespace assetlib
