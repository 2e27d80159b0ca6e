// Reading one description block from a text, and where and why a reader failed.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Common/Tokenizer.hpp"
#include "Common/TokenizerError.hpp"

namespace enginetest {

struct PARSE_FAILURE {
    std::uint32_t Row = 0;
    std::uint32_t Column = 0;
    // The message after the position.
    std::wstring Message;
};

// Runs the reader on the text from its first token; the token after the block must be "next".
template <class Read>
void ParseBlock(const std::wstring& text, Read read)
{
    common::Tokenizer tokenizer(text + L" next", 0);
    tokenizer.Next();
    read(tokenizer);
    EXPECT_EQ(tokenizer.GetKind(), common::TOKEN_IDENTIFIER);
    EXPECT_EQ(tokenizer.GetString(), L"next");
}

// The reader must throw a tokenizer error.
template <class Read>
PARSE_FAILURE ParseFailure(const std::wstring& text, Read read)
{
    common::Tokenizer tokenizer(text, 0);
    try {
        tokenizer.Next();
        read(tokenizer);
    } catch (const common::TokenizerError& error) {
        const std::wstring& line = error.GetLines().front();
        const std::size_t end = line.find(L") ");
        return {error.GetRow(), error.GetColumn(), end == std::wstring::npos ? line : line.substr(end + 2)};
    }
    ADD_FAILURE() << "no tokenizer error";
    return {};
}

} // namespace enginetest
