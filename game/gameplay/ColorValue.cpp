/*
 * Turns the tokenizer's current token, an integer or a string, into a packed or a floating-point
 * colour.
 */
#include "game/gameplay/ColorValue.hpp"

#include "Common/MathColor.hpp"
#include "Common/Tokenizer.hpp"

std::uint32_t ReadColorValue(common::Tokenizer& tokenizer)
{
    std::uint32_t color = 0;
    if (tokenizer.GetKind() == common::TOKEN_INTEGER) {
        if (common::ParseCUnsigned(color, tokenizer.GetString()) != 0)
            tokenizer.ThrowError(L"Invalid color.");
    } else if (tokenizer.GetKind() != common::TOKEN_STRING || !common::ParseColor(tokenizer.GetString(), color)) {
        tokenizer.ThrowError(L"Invalid color.");
    }
    // Stepping on waits until the colour is accepted, so an error is raised while the offending
    // token is still current.
    tokenizer.Next();
    return color;
}

common::COLORF ReadColorValueF(common::Tokenizer& tokenizer)
{
    return common::ARGBToColorF(ReadColorValue(tokenizer));
}
