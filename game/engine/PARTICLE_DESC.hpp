// A parametric particle system as the data describes it, in a braced block:
//   { TextureName = "name" BlendMode = WORD Count = N Period = SECONDS
//     [Pos_|Color_ A|B|C _Number|_Random|_Const = ...] [Size_ B|C _...] [Phase_...] }
// Every particle's position and colour are (A t + B) t + C and its size B t + C,
// t the fraction of its phase, each coefficient K number * u + K random * R +
// K const with u the particle's place in the system and R one of its random
// numbers.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"
#include "game/engine/BlendMode.hpp"

namespace common {
class Tokenizer;
} // namespace common

struct PARTICLE_DESC {
    // The defaults of Reset.
    PARTICLE_DESC() = default;

    // Empty texture name, blend add, count 1, period 1 s, every term 0.
    void Reset();
    // Reset, then the block from its "{" to the token after its "}"; throws at
    // the offending token. The count must fit the engine's particle buffer and
    // the period must be positive.
    void Parse(common::Tokenizer& tokenizer);

    std::wstring TextureName;
    std::uint32_t BlendMode = BLEND_ADD;
    std::uint32_t Count = 1;
    // Seconds per cycle of the phase.
    float Period = 1.0f;
    common::VEC3 PosANumber{}, PosBNumber{}, PosCNumber{};
    common::VEC3 PosARandom{}, PosBRandom{}, PosCRandom{};
    common::VEC3 PosAConst{}, PosBConst{}, PosCConst{};
    common::COLORF ColorANumber{}, ColorBNumber{}, ColorCNumber{};
    common::COLORF ColorARandom{}, ColorBRandom{}, ColorCRandom{};
    common::COLORF ColorAConst{}, ColorBConst{}, ColorCConst{};
    float SizeBNumber = 0.0f, SizeCNumber = 0.0f;
    float SizeBRandom = 0.0f, SizeCRandom = 0.0f;
    float SizeBConst = 0.0f, SizeCConst = 0.0f;
    float PhaseNumber = 0.0f, PhaseRandom = 0.0f, PhaseConst = 0.0f;
};
