/*
 * Packs glyph bitmaps into pages from left to right along shelves and remembers by code point
 * where each one went. Add asks PageFor for a page, which consults Fits, then copies the coverage
 * in and widens the page's dirty rectangle. Find returns null until Add has stored the code point.
 */
#include "GlyphAtlas.hpp"

#include <algorithm>
#include <cstring>

#include "ImageFilter.hpp"

namespace d3dx {

const ATLAS_GLYPH* GlyphAtlas::Find(std::uint32_t codePoint) const
{
    // The direct table stays empty until the first low code point is added, so the size check also
    // covers a fresh atlas.
    if (codePoint < DIRECT_CODE_POINTS)
        return codePoint < m_Direct.size() ? m_Direct[codePoint] : nullptr;
    const auto found = m_Glyphs.find(codePoint);
    return found == m_Glyphs.end() ? nullptr : &found->second;
}

bool GlyphAtlas::Fits(const ATLAS_PAGE& page, UINT width, UINT height) const
{
    if (page.shelfX + width + PADDING <= page.width && page.shelfY + height + PADDING <= page.height)
        return true;
    // A glyph that misses the current shelf may still start a new one below its tallest glyph.
    const UINT nextShelf = page.shelfY + page.shelfHeight + PADDING;
    return PADDING + width + PADDING <= page.width && nextShelf + height + PADDING <= page.height;
}

UINT GlyphAtlas::PageFor(UINT width, UINT height)
{
    // Only the newest page is tried; space left in earlier pages is not revisited.
    if (!m_Pages.empty() && Fits(m_Pages.back(), width, height))
        return static_cast<UINT>(m_Pages.size() - 1);
    ATLAS_PAGE page;
    // With 256-texel pages, a glyph 300 wide needs 302 with its borders and gets a page 512 wide.
    page.width = std::max(m_PageSize, NextPowerOfTwo(width + 2 * PADDING));
    page.height = std::max(m_PageSize, NextPowerOfTwo(height + 2 * PADDING));
    page.coverage.assign(static_cast<std::size_t>(page.width) * page.height, 0);
    page.shelfX = PADDING;
    page.shelfY = PADDING;
    m_Pages.push_back(std::move(page));
    return static_cast<UINT>(m_Pages.size() - 1);
}

const ATLAS_GLYPH& GlyphAtlas::Add(std::uint32_t codePoint, const GLYPH_BITMAP& bitmap)
{
    ATLAS_GLYPH glyph;
    glyph.advance = bitmap.advance;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    if (bitmap.width > 0 && bitmap.height > 0) {
        glyph.page = PageFor(bitmap.width, bitmap.height);
        ATLAS_PAGE& page = m_Pages[glyph.page];
        // Width alone decides: a glyph too tall for this shelf would not fit lower either, so
        // PageFor would have opened another page.
        if (page.shelfX + bitmap.width + PADDING > page.width) {
            page.shelfY += page.shelfHeight + PADDING;
            page.shelfX = PADDING;
            page.shelfHeight = 0;
        }
        glyph.x = page.shelfX;
        glyph.y = page.shelfY;
        page.shelfX += bitmap.width + PADDING;
        page.shelfHeight = std::max(page.shelfHeight, bitmap.height);
        for (UINT row = 0; row < bitmap.height; ++row)
            std::memcpy(page.coverage.data() + static_cast<std::size_t>(glyph.y + row) * page.width + glyph.x,
                        bitmap.coverage.data() + static_cast<std::size_t>(row) * bitmap.width, bitmap.width);
        const RECT placed{static_cast<LONG>(glyph.x), static_cast<LONG>(glyph.y),
                          static_cast<LONG>(glyph.x + bitmap.width), static_cast<LONG>(glyph.y + bitmap.height)};
        RECT& dirty = page.dirty;
        // An empty rectangle is replaced, since a union with its zeros would stretch to the page
        // corner.
        if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) {
            dirty = placed;
        } else {
            dirty.left = std::min(dirty.left, placed.left);
            dirty.top = std::min(dirty.top, placed.top);
            dirty.right = std::max(dirty.right, placed.right);
            dirty.bottom = std::max(dirty.bottom, placed.bottom);
        }
    }
    // The map's elements stay where they are as it grows.
    const ATLAS_GLYPH& added = m_Glyphs.emplace(codePoint, glyph).first->second;
    if (codePoint < DIRECT_CODE_POINTS) {
        if (m_Direct.empty())
            m_Direct.resize(DIRECT_CODE_POINTS, nullptr);
        m_Direct[codePoint] = &added;
    }
    return added;
}

} // namespace d3dx
