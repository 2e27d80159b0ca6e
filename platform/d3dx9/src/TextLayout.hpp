// Where DrawTextW puts each glyph for its format bits: the pure half of the
// font, in back-buffer pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <d3dx9.h>

#include "GlyphAtlas.hpp"

namespace d3dx {

// One glyph's rectangle in pixels and the page texels it shows (left, top,
// right, bottom in both), cut to the text rectangle unless DT_NOCLIP.
struct TEXT_QUAD {
    float left, top, right, bottom;
    float texLeft, texTop, texRight, texBottom;
    UINT page;
};

struct TEXT_LAYOUT {
    std::vector<TEXT_QUAD> quads;
    // What DrawTextW returns: the height of the lines, or with DT_VCENTER or
    // DT_BOTTOM the distance from the rectangle's top to the last line's bottom.
    INT height = 0;
};

// The glyph for a code point, null for one that draws nothing.
using GlyphLookup = std::function<const ATLAS_GLYPH*(std::uint32_t)>;

// Lines are ascent + descent high, the baseline ascent below a line's top.
// Without DT_SINGLELINE, "\r\n", "\n" and "\r" each end a line; other
// characters below U+0020 draw nothing and take no room. DT_CENTER and DT_RIGHT
// place each line in the rectangle's width; DT_VCENTER centres the block of all
// lines in its height (one line or many alike), DT_BOTTOM puts the block's
// bottom on the rectangle's. A null rectangle puts the text at (0, 0) left and
// top aligned, unclipped.
TEXT_LAYOUT LayoutText(std::wstring_view text, const RECT* rect, DWORD format, int ascent, int descent,
                       const GlyphLookup& glyphOf);

} // namespace d3dx
