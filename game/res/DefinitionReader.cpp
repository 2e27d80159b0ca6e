/*
 * Reads single tokens of a definition, and an optional setting built from them. The tokenizer
 * holds the shared position: a reader checks the current token and takes its value before stepping
 * on, so calls must follow the order of the text.
 */
#include "game/res/DefinitionReader.hpp"

#include "Common/Tokenizer.hpp"

namespace res {

std::wstring ReadString(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_STRING);
    std::wstring text = tokenizer.GetString();
    tokenizer.Next();
    return text;
}

std::uint32_t ReadUnsigned(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_INTEGER);
    const std::uint32_t value = tokenizer.GetUnsigned();
    tokenizer.Next();
    return value;
}

std::int32_t ReadInt(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_INTEGER);
    const std::int32_t value = tokenizer.GetInt();
    tokenizer.Next();
    return value;
}

void ReadSymbol(common::Tokenizer& tokenizer, wchar_t symbol)
{
    tokenizer.ExpectSymbol(symbol);
    tokenizer.Next();
}

bool ReadKeyword(common::Tokenizer& tokenizer, const wchar_t* keyword)
{
    if (tokenizer.GetKind() != common::TOKEN_IDENTIFIER || tokenizer.GetString() != keyword)
        return false;
    tokenizer.Next();
    return true;
}

// Once the keyword matches, the equals sign and number are required: "CacheSize = 64" gives 64,
// while another token gives absent and stays current.
std::uint32_t ReadOptionalUnsigned(common::Tokenizer& tokenizer, const wchar_t* keyword, std::uint32_t absent)
{
    if (!ReadKeyword(tokenizer, keyword))
        return absent;
    ReadSymbol(tokenizer, L'=');
    return ReadUnsigned(tokenizer);
}

} // namespace res
