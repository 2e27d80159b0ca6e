// UTF-16LE, the encoding of every text in files and streams. Wide strings hold
// 32-bit characters, so a character beyond U+FFFF becomes a surrogate pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

inline bool IsHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The character of a high and a low surrogate.
inline wchar_t JoinSurrogates(std::uint32_t high, std::uint32_t low)
{
    return static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
}

// Puts the code units of one character into units; gives their number (1 or 2).
// A value beyond U+10FFFF has no UTF-16 form and becomes U+FFFD.
unsigned EncodeUtf16(wchar_t c, std::uint16_t units[2]);

// Appends the characters as UTF-16LE bytes, low byte first.
void AppendUtf16Le(std::string& bytes, const wchar_t* text, std::size_t count);

// Appends count code units read from UTF-16LE bytes, one per wide character;
// JoinSurrogatePairs turns them into characters afterwards.
void AppendUtf16LeUnits(std::wstring& units, const unsigned char* bytes, std::size_t count);

// Joins each high surrogate followed by a low surrogate into one character, in
// place; a lone surrogate stays as its code unit.
void JoinSurrogatePairs(std::wstring& text);

} // namespace common
