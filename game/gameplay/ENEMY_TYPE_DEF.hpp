// An enemy type as the enemy type file describes it, after its quoted name:
//   { AI = N Speed = F PointsForKill = N Mesh = "name" (Material { ... })* }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/engine/MATERIAL_DESC.hpp"

namespace common {
class Tokenizer;
} // namespace common

// Cells per second; faster enemies would cross several cells in one frame.
constexpr float MAX_ENEMY_SPEED = 20.0f;

struct ENEMY_TYPE_DEF {
    // Stores the name and reads the body from its "{" to the token after its
    // "}"; throws at the offending token.
    ENEMY_TYPE_DEF(const std::wstring& name, common::Tokenizer& tokenizer);

    std::wstring Name;
    // Behaviour number.
    std::uint32_t AI = 0;
    // Cells per second, above 0 and at most MAX_ENEMY_SPEED.
    float Speed = 0.0f;
    std::uint32_t PointsForKill = 0;
    std::wstring Mesh;
    // One per mesh part, in file order.
    std::vector<MATERIAL_DESC> Materials;
};
