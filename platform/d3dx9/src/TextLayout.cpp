/*
 * Lays text out line by line: the text is split, the block's top is fixed from the number of
 * lines, then each line is measured, aligned and turned into quads that are clipped as they are
 * made. The lookup is asked twice for a drawable character, for the line's width and again for its
 * place, so both answers must agree or the alignment is off. The split lines are views into the
 * caller's text and own nothing.
 */
#include "TextLayout.hpp"

#include <algorithm>

namespace d3dx {

namespace {

bool IsBreak(wchar_t c)
{
    return c == L'\n' || c == L'\r';
}

std::vector<std::wstring_view> SplitLines(std::wstring_view text, bool singleLine)
{
    std::vector<std::wstring_view> lines;
    if (singleLine) {
        lines.push_back(text);
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i]))
            continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the second half of a "\r\n" pair, which would otherwise add an empty line.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    // What follows the last break is a line even when empty: "a\n" gives "a" and "", and so two
    // line heights.
    lines.push_back(text.substr(start));
    return lines;
}

// Rounds down below zero too, where plain division rounds towards zero: -3 gives -(4 / 2) = -2,
// not -1. Negative values come from text larger than its rectangle.
LONG FloorHalf(LONG value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// Cuts a quad to the clip rectangle, texels in step; false when nothing is left.
bool Clip(TEXT_QUAD& q, const RECT& clip)
{
    const float left = std::max(q.left, static_cast<float>(clip.left));
    const float top = std::max(q.top, static_cast<float>(clip.top));
    const float right = std::min(q.right, static_cast<float>(clip.right));
    const float bottom = std::min(q.bottom, static_cast<float>(clip.bottom));
    if (left >= right || top >= bottom)
        return false;
    // Quads show one texel per pixel, so a quad from 10 cut at 13 starts 3 texels later. The old
    // edges are needed here and are replaced afterwards.
    q.texLeft += left - q.left;
    q.texTop += top - q.top;
    q.texRight -= q.right - right;
    q.texBottom -= q.bottom - bottom;
    q.left = left, q.top = top, q.right = right, q.bottom = bottom;
    return true;
}

} // namespace

TEXT_LAYOUT LayoutText(std::wstring_view text, const RECT* rect, DWORD format, int ascent, int descent,
                       const GlyphLookup& glyphOf)
{
    TEXT_LAYOUT layout;
    if (text.empty())
        return layout;
    const RECT area = rect ? *rect : RECT{};
    // Drops the other bits as well, so alignment and DT_SINGLELINE have no effect and the empty
    // area is not clipped against.
    if (!rect)
        format = DT_NOCLIP;
    const std::vector<std::wstring_view> lines = SplitLines(text, (format & DT_SINGLELINE) != 0);
    layout.quads.reserve(text.size());
    const LONG lineHeight = ascent + descent;
    const LONG blockHeight = lineHeight * static_cast<LONG>(lines.size());

    LONG top = area.top;
    if (format & DT_VCENTER)
        top = area.top + FloorHalf(area.bottom - area.top - blockHeight);
    else if (format & DT_BOTTOM)
        top = area.bottom - blockHeight;
    // With a rectangle 100 high and a block of 20, DT_VCENTER gives 40 + 20 = 60 and DT_BOTTOM
    // gives 100.
    layout.height = (format & (DT_VCENTER | DT_BOTTOM)) ? top + blockHeight - area.top : blockHeight;

    for (std::wstring_view line : lines) {
        LONG width = 0;
        for (wchar_t c : line)
            if (c >= L' ')
                if (const ATLAS_GLYPH* g = glyphOf(static_cast<std::uint32_t>(c)))
                    width += g->advance;
        LONG pen = area.left;
        if (format & DT_CENTER)
            pen = area.left + FloorHalf(area.right - area.left - width);
        else if (format & DT_RIGHT)
            pen = area.right - width;
        const LONG baseline = top + ascent;
        for (wchar_t c : line) {
            if (c < L' ')
                continue;
            const ATLAS_GLYPH* g = glyphOf(static_cast<std::uint32_t>(c));
            if (!g)
                continue;
            // A glyph without texels adds no quad but still moves the pen.
            if (g->width > 0 && g->height > 0) {
                TEXT_QUAD q;
                q.left = static_cast<float>(pen + g->left);
                q.top = static_cast<float>(baseline - g->top);
                q.right = q.left + g->width;
                q.bottom = q.top + g->height;
                q.texLeft = static_cast<float>(g->x);
                q.texTop = static_cast<float>(g->y);
                q.texRight = q.texLeft + g->width;
                q.texBottom = q.texTop + g->height;
                q.page = g->page;
                if ((format & DT_NOCLIP) || Clip(q, area))
                    layout.quads.push_back(q);
            }
            pen += g->advance;
        }
        top += lineHeight;
    }
    return layout;
}

} // namespace d3dx
