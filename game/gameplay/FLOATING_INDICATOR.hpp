// An item sprite rising and fading from where an item was picked up.
#pragma once

#include <cstdint>

struct FLOATING_INDICATOR {
    // Frame of the "ItemSprites" sprite.
    std::uint32_t Frame = 0;
    // 2D point where it appeared.
    float X = 0.0f;
    float Y = 0.0f;
    // Seconds since it appeared.
    float Age = 0.0f;
};
