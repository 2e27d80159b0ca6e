// The kinds of items, in the order that indexes the item resources and the
// ITEM_SIZE and ITEM_Y constants.
#pragma once

#include <cstdint>

enum ItemType : std::uint32_t {
    ITEM_POINT = 0,
    ITEM_EXTRA_POINT = 1,
    ITEM_SHIELD = 2,
    ITEM_ATTACK = 3,
    ITEM_SPEED = 4,
    ITEM_TIME = 5,
    ITEM_ARTIFACT = 6,
    ITEM_FREEZE = 7,
    ITEM_LIFE = 8,
};
