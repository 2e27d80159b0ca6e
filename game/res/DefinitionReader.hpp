// The pieces the resource types' factories read their definitions with: each
// expects the token it needs, converts it and moves on to the next token.
#pragma once

#include <cstdint>
#include <string>

namespace common {
class Tokenizer;
} // namespace common

namespace res {

std::wstring ReadString(common::Tokenizer& tokenizer);
// An integer number token.
std::uint32_t ReadUnsigned(common::Tokenizer& tokenizer);
std::int32_t ReadInt(common::Tokenizer& tokenizer);
void ReadSymbol(common::Tokenizer& tokenizer, wchar_t symbol);

// Whether the current token is that identifier, moving past it when it is. Any
// other token ends the optional parts, and the next expectation reports it.
bool ReadKeyword(common::Tokenizer& tokenizer, const wchar_t* keyword);
// keyword "=" unsigned, or the default when the keyword is not there.
std::uint32_t ReadOptionalUnsigned(common::Tokenizer& tokenizer, const wchar_t* keyword, std::uint32_t absent);

} // namespace res
