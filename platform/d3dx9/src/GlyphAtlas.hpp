// Glyph coverage packed into pages (the font's textures), shelf after shelf,
// each glyph with a transparent border so filtering never picks up its
// neighbours. Pages are kept here and copied to their textures where they
// changed.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "FontFace.hpp"

namespace d3dx {

// A glyph placed in a page: its bitmap at (x, y), width x height texels.
struct ATLAS_GLYPH {
    int advance = 0;
    int left = 0;
    int top = 0;
    UINT width = 0;
    UINT height = 0;
    UINT page = 0;
    UINT x = 0;
    UINT y = 0;
};

struct ATLAS_PAGE {
    UINT width = 0;
    UINT height = 0;
    std::vector<BYTE> coverage;
    // The part not yet copied to the page's texture; empty when clean.
    RECT dirty{};
    UINT shelfX = 0;
    UINT shelfY = 0;
    UINT shelfHeight = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(UINT pageSize) : m_PageSize(pageSize) {}

    const ATLAS_GLYPH* Find(std::uint32_t codePoint) const;
    // Places the glyph; a glyph larger than a page gets a page of its own size.
    const ATLAS_GLYPH& Add(std::uint32_t codePoint, const GLYPH_BITMAP& bitmap);

    const std::vector<ATLAS_PAGE>& Pages() const { return m_Pages; }
    void MarkClean(UINT page) { m_Pages[page].dirty = RECT{}; }

private:
    static constexpr UINT PADDING = 1;
    // Code points below this are found by index: text looks each one up
    // several times a draw.
    static constexpr std::uint32_t DIRECT_CODE_POINTS = 0x800;

    bool Fits(const ATLAS_PAGE& page, UINT width, UINT height) const;
    UINT PageFor(UINT width, UINT height);

    UINT m_PageSize;
    std::vector<ATLAS_PAGE> m_Pages;
    std::unordered_map<std::uint32_t, ATLAS_GLYPH> m_Glyphs;
    std::vector<const ATLAS_GLYPH*> m_Direct;
};

} // namespace d3dx
