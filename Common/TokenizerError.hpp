// The error of a lexical or grammar fault in a text, carrying where it was found.
#pragma once

#include <cstdint>
#include <string>

#include "Common/Error.hpp"

namespace common {

// Counts UTF-16 code units: the character index from 1 for the first one read,
// the row from 1, the column from 1 for the first character of a line.
struct TOKEN_POSITION {
    std::uint32_t CharIndex = 0;
    std::uint32_t Row = 1;
    std::uint32_t Column = 0;
};

class TokenizerError : public Error {
public:
    // The line reads "Tokenizer(row=#, col=#, char=#) " and the message.
    TokenizerError(const TOKEN_POSITION& position, const std::wstring& message);

    const TOKEN_POSITION& GetPosition() const { return m_Position; }
    std::uint32_t GetCharIndex() const { return m_Position.CharIndex; }
    std::uint32_t GetRow() const { return m_Position.Row; }
    std::uint32_t GetColumn() const { return m_Position.Column; }

private:
    TOKEN_POSITION m_Position;
};

} // namespace common
