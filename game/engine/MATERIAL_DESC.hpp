// A material as the data files describe it, in a braced block:
//   { Texture = "name" | Color = 0xAARRGGBB
//     [Lighting = BOOL] [TwoSided = BOOL] [AlphaThreshold = 0-255] [BlendMode = WORD] }
#pragma once

#include <cstdint>
#include <string>

#include "game/engine/BlendMode.hpp"

namespace common {
class Tokenizer;
} // namespace common

struct MATERIAL_DESC {
    MATERIAL_DESC() = default;
    // Reads the block the tokenizer stands on.
    explicit MATERIAL_DESC(common::Tokenizer& tokenizer);

    // From the block's "{" to the token after its "}"; throws at the offending token.
    void Parse(common::Tokenizer& tokenizer);

    // Empty for a colour material.
    std::wstring TextureName;
    // White for a texture material.
    std::uint32_t Color = 0xFFFFFFFF;
    bool Lighting = true;
    bool TwoSided = false;
    // 0: no alpha test.
    std::uint8_t AlphaThreshold = 0;
    std::uint32_t BlendMode = BLEND_NONE;
};
