/*
 * Converts between wide characters and UTF-16LE bytes. Encoding splits a character into one or two
 * units and stores each low byte first. Decoding takes two steps, bytes to units and then units to
 * characters, so a pair split between two appended blocks can still be joined at the end.
 */
#include "Common/Utf16.hpp"

namespace common {

unsigned EncodeUtf16(wchar_t c, std::uint16_t units[2])
{
    const std::uint32_t value = static_cast<std::uint32_t>(c);
    // A surrogate value standing alone also passes here as one unit, unchanged.
    if (value <= 0xFFFF) {
        units[0] = static_cast<std::uint16_t>(value);
        return 1;
    }
    if (value > 0x10FFFF) {
        units[0] = 0xFFFD;
        return 1;
    }
    // The 20 bits left are split ten and ten: U+1F600 gives v = 0xF600, hence 0xD83D and 0xDE00.
    const std::uint32_t v = value - 0x10000;
    units[0] = static_cast<std::uint16_t>(0xD800 + (v >> 10));
    units[1] = static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF));
    return 2;
}

void AppendUtf16Le(std::string& bytes, const wchar_t* text, std::size_t count)
{
    bytes.reserve(bytes.size() + 2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t units[2];
        const unsigned n = EncodeUtf16(text[i], units);
        for (unsigned k = 0; k < n; ++k) {
            bytes += static_cast<char>(units[k] & 0xFF);
            bytes += static_cast<char>(units[k] >> 8);
        }
    }
}

void AppendUtf16LeUnits(std::wstring& units, const unsigned char* bytes, std::size_t count)
{
    units.reserve(units.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        units += static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

void JoinSurrogatePairs(std::wstring& text)
{
    // out never runs ahead of i, so writing in place cannot overwrite a character still to be
    // read.
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            text[out++] = JoinSurrogates(c, text[i + 1]);
            ++i;
        } else {
            text[out++] = c;
        }
    }
    text.resize(out);
}

} // namespace common
