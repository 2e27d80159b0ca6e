/*
 * Converts colours between packed 32-bit values and float components, and reads both from text.
 * The two ParseColor overloads branch on a comma: text with one goes to ParseColorComponents,
 * other text to ParsePackedColor, which tries the name table before hexadecimal digits. Conversion
 * happens only when the parsed form differs from the requested one, so component text reaches a
 * COLORF unclamped, while the packed overload clamps and rounds it.
 */
#include "Common/MathColor.hpp"

#include <algorithm>

#include "Common/MathVector.hpp"
#include "Common/Strings.hpp"

namespace common {

const HTML_COLOR g_HtmlColors[16] = {
    {L"black", 0xFF000000}, {L"gray", 0xFF808080},   {L"silver", 0xFFC0C0C0}, {L"white", 0xFFFFFFFF},
    {L"fuchsia", 0xFFFF00FF}, {L"red", 0xFFFF0000},  {L"orange", 0xFFFFA500}, {L"yellow", 0xFFFFFF00},
    {L"lime", 0xFF00FF00},  {L"aqua", 0xFF00FFFF},   {L"blue", 0xFF0000FF},   {L"purple", 0xFF800080},
    {L"maroon", 0xFF800000}, {L"olive", 0xFF808000}, {L"green", 0xFF008000},  {L"teal", 0xFF008080},
};

namespace {

float ByteToFloat(std::uint32_t argb, int shift)
{
    return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
}

std::uint32_t FloatToByte(float value, int shift)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. A value of
    // 1 gives 255.5, cut to 255, so no bit spills into the neighbouring byte.
    return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f) << shift;
}

// A colour name or hexadecimal digits; the forms that are not components.
bool ParsePackedColor(const std::wstring& text, std::uint32_t& out)
{
    std::wstring lower = text;
    ToLower(lower);
    for (const HTML_COLOR& color : g_HtmlColors) {
        if (lower == color.name) {
            out = color.value;
            return true;
        }
    }
    if (text.size() != 6 && text.size() != 8)
        return false;
    std::uint32_t value = 0;
    if (ParseUnsigned(value, text, 16) != 0)
        return false;
    // Six digits leave the top byte zero, which would mean fully transparent, so alpha becomes FF:
    // 80FF00 gives 0xFF80FF00. Eight digits keep their own alpha, even 00.
    out = text.size() == 6 ? value | 0xFF000000 : value;
    return true;
}

} // namespace

COLORF ARGBToColorF(std::uint32_t argb)
{
    return {ByteToFloat(argb, 16), ByteToFloat(argb, 8), ByteToFloat(argb, 0), ByteToFloat(argb, 24)};
}

std::uint32_t ColorFToARGB(const COLORF& color)
{
    return FloatToByte(color.a, 24) | FloatToByte(color.r, 16) | FloatToByte(color.g, 8) | FloatToByte(color.b, 0);
}

bool ParseColorComponents(const std::wstring& text, COLORF& out)
{
    const std::size_t c1 = text.find(L',');
    if (c1 == std::wstring::npos)
        return false;
    const std::size_t c2 = text.find(L',', c1 + 1);
    if (c2 == std::wstring::npos)
        return false;
    const std::size_t c3 = text.find(L',', c2 + 1);
    float v[4];
    // These two parts are red and green or alpha and red; only the presence of a third comma
    // settles which.
    bool ok = ParseFloat(text.substr(0, c1), v[0]) && ParseFloat(text.substr(c1 + 1, c2 - c1 - 1), v[1]);
    if (c3 == std::wstring::npos) {
        ok = ok && ParseFloat(text.substr(c2 + 1), v[2]);
        if (ok)
            out = {v[0], v[1], v[2], 1.0f};
    } else {
        ok = ok && ParseFloat(text.substr(c2 + 1, c3 - c2 - 1), v[2]) && ParseFloat(text.substr(c3 + 1), v[3]);
        // Four parts come alpha first, but COLORF stores alpha last: "0.5, 1, 0, 0" becomes r 1, g
        // 0, b 0, a 0.5.
        if (ok)
            out = {v[1], v[2], v[3], v[0]};
    }
    return ok;
}

bool ParseColor(const std::wstring& text, std::uint32_t& out)
{
    if (text.find(L',') != std::wstring::npos) {
        COLORF color;
        if (!ParseColorComponents(text, color))
            return false;
        out = ColorFToARGB(color);
        return true;
    }
    return ParsePackedColor(text, out);
}

bool ParseColor(const std::wstring& text, COLORF& out)
{
    if (text.find(L',') != std::wstring::npos)
        return ParseColorComponents(text, out);
    std::uint32_t argb = 0;
    if (!ParsePackedColor(text, argb))
        return false;
    out = ARGBToColorF(argb);
    return true;
}

} // namespace common
