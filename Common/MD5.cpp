/*
 * Offers one-call MD5 digests on top of MD5_Calc and a separate, non-cryptographic string hash.
 * MD5OfString hashes the converted bytes, so its result can depend on the system's ANSI code page;
 * HashString works on UTF-16 units and does not.
 */
#include "Common/MD5.hpp"

#include <cstring>

#include <windows.h>

#include "Common/Strings.hpp"

namespace common {

namespace {

std::uint32_t HashUnit(std::uint32_t h, std::uint32_t unit)
{
    h += unit;
    // The same as h + (h << 10), modulo 2^32.
    h *= 1025;
    return h ^ (h >> 6);
}

} // namespace

void MD5(const void* data, std::uint32_t bytes, MD5_DIGEST& digest)
{
    MD5_Calc calc;
    calc.Write(data, bytes);
    calc.Final(digest);
}

bool MD5OfString(const std::wstring& text, MD5_DIGEST& digest)
{
    std::string bytes;
    if (!WideToAnsi(text, bytes, CP_ACP))
        return false;
    MD5(bytes.data(), static_cast<std::uint32_t>(bytes.size()), digest);
    return true;
}

bool DigestLess(const MD5_DIGEST& a, const MD5_DIGEST& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) < 0;
}

std::uint32_t HashString(const std::wstring& text)
{
    std::uint32_t h = 0;
    for (wchar_t c : text) {
        const std::uint32_t unit = static_cast<std::uint32_t>(c);
        // Our wide characters are 32-bit: a character beyond the BMP counts as the
        // surrogate pair Windows would hold.
        if (unit > 0xFFFF && unit <= 0x10FFFF) {
            // U+1F600 leaves 0xF600 after the subtraction and is hashed as 0xD83D, then 0xDE00.
            h = HashUnit(h, 0xD800 + ((unit - 0x10000) >> 10));
            h = HashUnit(h, 0xDC00 + ((unit - 0x10000) & 0x3FF));
        } else {
            h = HashUnit(h, unit);
        }
    }
    // The closing mix: times 9 is h + (h << 3), and times 32769 is h + (h << 15).
    h *= 9;
    h ^= h >> 11;
    return h * 32769;
}

} // namespace common
