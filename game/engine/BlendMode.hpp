// The four ways the engine blends a drawing over what lies behind it, shared
// by materials and particle systems.
#pragma once

#include <cstdint>

namespace common {
class Tokenizer;
} // namespace common

constexpr std::uint32_t BLEND_NONE = 0;
// Source over destination by the source alpha.
constexpr std::uint32_t BLEND_NORMAL = 1;
constexpr std::uint32_t BLEND_ADD = 2;
// Destination minus source.
constexpr std::uint32_t BLEND_SUB = 3;

// One of the identifiers "none", "normal", "add", "sub" in any case; moves past it.
std::uint32_t ParseBlendMode(common::Tokenizer& tokenizer);
// Alpha blending, its operation and factors; an unknown code only switches
// blending on. Depth writes are left alone.
void ApplyBlendMode(std::uint32_t blendMode);
