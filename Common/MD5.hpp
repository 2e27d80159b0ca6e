// Hashes for lookups by name: MD5 digests of byte buffers and of names in the
// ANSI code page, their order, and a 32-bit string hash for hash maps.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MD5_Calc.hpp"

namespace common {

void MD5(const void* data, std::uint32_t bytes, MD5_DIGEST& digest);
// The digest of the text in the ANSI code page, without a terminator; characters
// the code page lacks hash as its replacement character. False, and the digest
// untouched, when the text cannot be converted.
bool MD5OfString(const std::wstring& text, MD5_DIGEST& digest);
// Byte-wise order of the 16 bytes as unsigned values.
bool DigestLess(const MD5_DIGEST& a, const MD5_DIGEST& b);

// Jenkins' one-at-a-time hash over the UTF-16 code units of the text.
std::uint32_t HashString(const std::wstring& text);

} // namespace common
