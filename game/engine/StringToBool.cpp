/*
 * Converts boolean words through common::ParseBool, from a string or a tokenizer's current token,
 * with one message text for both kinds of failure.
 */
#include "game/engine/StringToBool.hpp"

#include "Common/Error.hpp"
#include "Common/Strings.hpp"
#include "Common/Tokenizer.hpp"

namespace {

std::wstring ConversionMessage(const std::wstring& text)
{
    return L"String conversion error: " + text;
}

} // namespace

bool StringToBool(const std::wstring& text)
{
    bool value = false;
    if (!common::ParseBool(text, value))
        throw common::Error(ConversionMessage(text), L"StringToBool", __LINE__);
    return value;
}

bool ReadBoolWord(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_IDENTIFIER);
    bool value = false;
    if (!common::ParseBool(tokenizer.GetString(), value))
        tokenizer.ThrowError(ConversionMessage(tokenizer.GetString()));
    // Advances only after a successful conversion, so an error is raised while the tokenizer is
    // still at the offending word.
    tokenizer.Next();
    return value;
}
