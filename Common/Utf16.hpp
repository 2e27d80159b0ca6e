// UTF-16LE, the encoding of every text in files and streams. Wide strings hold
// 32-bit characters, so a character beyond U+FFFF becomes a surrogate pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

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
