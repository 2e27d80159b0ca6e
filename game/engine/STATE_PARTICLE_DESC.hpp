// A simulated particle system as the data describes it, its keys in this order:
//   { TextureName = "name" BlendMode = WORD MaxParticleCount = N
//     StartVel = V | StartVelMin = V StartVelMax = V
//     StartColor = C | StartColorMin = C StartColorMax = C
//     StartSize = S | StartSizeMin = S StartSizeMax = S
//     LifeTime = S | LifeTimeMin = S LifeTimeMax = S
//     VelPerSec = V ColorPerSec = C SizePerSec = S }
// with V three numbers x, y, z and C four numbers a, r, g, b, each separated by ",".
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"
#include "game/engine/BlendMode.hpp"

namespace common {
class Tokenizer;
} // namespace common

struct STATE_PARTICLE_DESC {
    // From the block's "{" to the token after its "}"; throws at the offending
    // token. The pool must fit the engine's particle buffer.
    void Parse(common::Tokenizer& tokenizer);

    std::wstring TextureName;
    std::uint32_t BlendMode = BLEND_NONE;
    // The size of the pool.
    std::uint32_t MaxParticleCount = 0;
    common::VEC3 StartVelMin{}, StartVelMax{};
    common::COLORF StartColorMin{}, StartColorMax{};
    float StartSizeMin = 0.0f, StartSizeMax = 0.0f;
    // Seconds.
    float LifeTimeMin = 0.0f, LifeTimeMax = 0.0f;
    // The changes per second of velocity, colour and size.
    common::VEC3 VelPerSec{};
    common::COLORF ColorPerSec{};
    float SizePerSec = 0.0f;
};
