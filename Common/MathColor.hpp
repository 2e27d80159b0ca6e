// Colours as floats (COLORF) and packed 0xAARRGGBB values (the Direct3D order),
// and their text forms: "r, g, b" or "a, r, g, b" components, a colour name, or
// six or eight hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"

namespace common {

struct HTML_COLOR {
    const wchar_t* name;
    std::uint32_t value;
};

// The sixteen names the colour text accepts, lower case.
extern const HTML_COLOR g_HtmlColors[16];

// Each byte divided by 255.
COLORF ARGBToColorF(std::uint32_t argb);
// Each component clamped to [0, 1], scaled to 255 and rounded.
std::uint32_t ColorFToARGB(const COLORF& color);

// "r, g, b" (alpha 1) or "a, r, g, b"; false on fewer than two commas or a part
// that is not a number (out untouched).
bool ParseColorComponents(const std::wstring& text, COLORF& out);
// Components, a name of g_HtmlColors (any case), RRGGBB (alpha FF) or AARRGGBB;
// false otherwise (out untouched).
bool ParseColor(const std::wstring& text, std::uint32_t& out);
bool ParseColor(const std::wstring& text, COLORF& out);

} // namespace common
