/*
 * Converts between UTF-8 and wide strings that hold one code point per element. Decoding walks the
 * bytes with SequenceAt, which checks one sequence and tells how far to move on in either case;
 * encoding tests each element with IsScalarValue and writes one to four bytes. Both append to the
 * caller's string and leave what they have written there on failure.
 */
#include "UnicodeText.hpp"

namespace win32 {

namespace {

bool IsScalarValue(std::uint32_t cp)
{
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// Length of the well-formed sequence at text[i], or 0 when it is ill-formed; sets
// bad to the length of its maximal ill-formed part then (at least 1).
std::size_t SequenceAt(std::string_view text, std::size_t i, std::uint32_t& cp, std::size_t& bad)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Covers the cases where the lead byte alone is at fault, and keeps the decoding loop moving.
    bad = 1;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t length;
    // Range allowed for the second byte. Some leads narrow it: E0 and F0 raise the lower end to
    // shut out overlong forms, ED lowers the upper end to shut out surrogates, and F4 lowers it to
    // stay within U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // Stray continuation bytes, C0 and C1 (which could only begin overlong forms) and
        // everything from F5 up.
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size())
            return 0;
        const unsigned char b = byte(i + k);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
            return 0;
        // Each further byte adds six bits. E2 82 AC starts with 2, then gives 0x82 and finally
        // 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        // The bytes so far are a valid beginning, so they are replaced together. E2 82 41 stops at
        // the third byte with bad at 2, giving one U+FFFD and then "A".
        bad = k + 1;
    }
    return length;
}

} // namespace

bool EncodeUtf8(std::wstring_view text, std::string& out)
{
    for (const WCHAR ch : text) {
        // Unsigned, so a negative element becomes a huge value and is refused.
        const std::uint32_t cp = static_cast<std::uint32_t>(ch);
        if (!IsScalarValue(cp))
            return false;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Four, six and six bits: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return true;
}

bool DecodeUtf8(std::string_view text, std::wstring& out, bool strict)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t length = SequenceAt(text, i, cp, bad);
        if (length == 0) {
            if (strict)
                return false;
            out += static_cast<WCHAR>(0xFFFD);
            i += bad;
        } else {
            out += static_cast<WCHAR>(cp);
            i += length;
        }
    }
    return true;
}

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring out;
    // Without strict the decoder cannot fail, so its result needs no check.
    DecodeUtf8(text, out, false);
    return out;
}

} // namespace win32
