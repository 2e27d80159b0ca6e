// The one lexical scanner of the text data files: white space, comments,
// symbols, identifiers, numbers, character and string constants. The grammar of
// each file is its reader's; readers only step through the tokens below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Common/TokenizerError.hpp"

namespace common {

enum TOKEN_KIND {
    TOKEN_END_OF_DATA = 0,
    TOKEN_END_OF_LINE = 1,
    TOKEN_SYMBOL = 2,
    TOKEN_INTEGER = 3,
    TOKEN_FLOAT = 4,
    TOKEN_CHARACTER = 5,
    TOKEN_IDENTIFIER = 6,
    // No keywords are defined: identifiers are compared by the readers.
    TOKEN_KEYWORD = 7,
    TOKEN_STRING = 8,
};

class Tokenizer_pimpl;

class Tokenizer {
public:
    // A line feed outside strings and comments gives an End of line token.
    static constexpr unsigned FLAG_END_OF_LINE = 0x1;
    // A raw CR or LF may stand inside a string constant.
    static constexpr unsigned FLAG_LINE_BREAKS_IN_STRINGS = 0x2;

    // Reads the first character; the current token is End of data until the
    // first Next. The text is read in place and must outlive the tokenizer;
    // a temporary is taken over.
    Tokenizer(const std::wstring& text, unsigned flags);
    Tokenizer(std::wstring&& text, unsigned flags);
    ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Scans the next token; throws TokenizerError at its start on a lexical fault.
    void Next();
    TOKEN_KIND GetKind() const;
    const std::wstring& GetString() const;

    // None of these moves to the next token.
    void Expect(TOKEN_KIND kind) const;
    void ExpectEither(TOKEN_KIND first, TOKEN_KIND second) const;
    // True when the current token is a Symbol with that character.
    bool IsSymbol(wchar_t symbol) const;
    void ExpectSymbol(wchar_t symbol) const;
    void ExpectIdentifier(const std::wstring& name) const;

    // A number token of either kind.
    float GetFloat() const;
    // The integer forms convert any token whose text converts, whatever its kind.
    unsigned char GetByte() const;
    std::uint32_t GetUnsigned() const;
    std::int32_t GetInt() const;

    // Throws at the start of the current token.
    [[noreturn]] void ThrowError(const std::wstring& message) const;
    [[noreturn]] void ThrowUnknownError() const;

    // "Unknown" for a number outside TOKEN_KIND.
    static const wchar_t* GetKindName(unsigned kind);

private:
    std::unique_ptr<Tokenizer_pimpl> m_Pimpl;
};

// Integer text with the C prefixes: "0x" for base 16, a leading 0 for base 8,
// else base 10. The result codes are those of ParseUnsigned and ParseInt.
int ParseCUnsigned(std::uint32_t& out, const std::wstring& text);
int ParseCByte(unsigned char& out, const std::wstring& text);
// The same after an optional '+' or '-'.
int ParseCInt(std::int32_t& out, const std::wstring& text);

// The text as the body of a string constant, without the quotes: the inverse of
// the tokenizer's escapes.
std::wstring EscapeString(const std::wstring& text);

} // namespace common
