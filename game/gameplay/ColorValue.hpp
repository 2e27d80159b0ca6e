// Colours in the titleset file: an integer 0xAARRGGBB, or a string in any form
// common::ParseColor takes.
#pragma once

#include <cstdint>

#include "Common/MathTypes.hpp"

namespace common {
class Tokenizer;
} // namespace common

// Reads the current token as a colour and steps past it; anything else throws
// "Invalid color." at that token.
std::uint32_t ReadColorValue(common::Tokenizer& tokenizer);
// The same colour with each byte divided by 255.
common::COLORF ReadColorValueF(common::Tokenizer& tokenizer);
