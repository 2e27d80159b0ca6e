// The shared pseudo-random generator of the rendering and the gameplay: one
// linear congruential state, seeded from the clock before main.
#pragma once

#include <bit>
#include <cstdint>

namespace common {

extern std::uint32_t g_RandomSeed;

// Next value in [0, 1), with 23 random bits.
inline float Random()
{
    g_RandomSeed = g_RandomSeed * 196314165u + 907633515u;
    // A float in [1, 2) whose mantissa is the state's low 23 bits.
    return std::bit_cast<float>(0x3F800000u | (g_RandomSeed & 0x7FFFFFu)) - 1.0f;
}

} // namespace common
