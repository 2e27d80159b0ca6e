// The boolean words of the engine's description texts.
#pragma once

#include <string>

namespace common {
class Tokenizer;
} // namespace common

// "0", "f", "F", "false", "False", "FALSE" and "1", "t", "T", "true", "True",
// "TRUE"; anything else throws "String conversion error: <text>".
bool StringToBool(const std::wstring& text);
// An identifier token converted as StringToBool does, failing at the token;
// moves past it.
bool ReadBoolWord(common::Tokenizer& tokenizer);
