// A level's fog: Direct3D's fixed-function table fog, described in a braced
// block of the level data:
//   { [Mode = NONE|EXP|EXP2|LINEAR] [Color = 0xAARRGGBB] [Start = F] [End = F] [Density = F] }
#pragma once

#include <cstdint>

namespace common {
class Tokenizer;
} // namespace common

struct FOG_DESC {
    // From the block's "{" to the token after its "}", starting from the
    // defaults; throws at the offending token.
    void Parse(common::Tokenizer& tokenizer);
    // The device's fog states; mode none only switches fog off.
    void Apply() const;

    // A D3DFOGMODE value.
    std::uint32_t Mode = 0;
    std::uint32_t Color = 0xDEADC0DE;
    // Linear fog.
    float Start = 3.0f;
    float End = 10.0f;
    // Exponential fog.
    float Density = 0.2f;
};
