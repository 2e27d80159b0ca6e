/*
 * Checks glyph rendering and glyph packing directly, without a device. The font library matches a
 * family name, weight and slant to a font file, and a face opened from that match at one height
 * renders single characters into coverage bitmaps. The atlas tests use hand-made bitmaps instead,
 * so their page counts and positions can be worked out exactly and depend on no installed font.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "FontFace.hpp"
#include "GlyphAtlas.hpp"

namespace {

// Uses EXPECT because gtest's fatal ASSERT cannot stand in a function that returns a value. A null
// face is passed on, so callers check the result.
std::unique_ptr<d3dx::FontFace> OpenFace(const wchar_t* name, UINT weight, bool italic, INT height)
{
    const std::shared_ptr<d3dx::FontLibrary> library = d3dx::FontLibrary::Instance();
    EXPECT_NE(library, nullptr);
    d3dx::FONT_MATCH match;
    EXPECT_TRUE(library->Match(name, weight, italic, match));
    return d3dx::FontFace::Open(library, match, height);
}

// Adds up the coverage bytes as a measure of how much of a glyph is filled; a blank glyph gives 0.
unsigned Ink(const d3dx::GLYPH_BITMAP& glyph)
{
    unsigned sum = 0;
    for (BYTE c : glyph.coverage)
        sum += c;
    return sum;
}

} // namespace

TEST(FontFace, UnknownFamilyFallsBackToAFaceWithCentralEuropeanLetters)
{
    const std::shared_ptr<d3dx::FontLibrary> library = d3dx::FontLibrary::Instance();
    ASSERT_NE(library, nullptr);
    d3dx::FONT_MATCH match;
    ASSERT_TRUE(library->Match(L"No Such Family Anywhere", 400, false, match));
    EXPECT_FALSE(match.file.empty());
    std::unique_ptr<d3dx::FontFace> face = d3dx::FontFace::Open(library, match, -20);
    ASSERT_NE(face, nullptr);
    d3dx::GLYPH_BITMAP missing, letter;
    // A private-use code point serves as a character the face lacks. A letter whose bitmap equals
    // this one was not really found.
    ASSERT_TRUE(face->Render(0x10FFFD, missing));
    for (wchar_t c : std::wstring(L"ŘřŠšŽžŁłŐőĄąĘę")) {
        ASSERT_TRUE(face->Render(static_cast<std::uint32_t>(c), letter));
        EXPECT_GT(Ink(letter), 0u) << static_cast<int>(c);
        EXPECT_NE(letter.coverage, missing.coverage) << static_cast<int>(c);
    }
}

TEST(FontFace, NegativeHeightIsTheEmHeight)
{
    for (INT h : {12, 15, 32}) {
        SCOPED_TRACE(h);
        std::unique_ptr<d3dx::FontFace> face = OpenFace(L"DejaVu Sans", 400, false, -h);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->EmHeight(), h);
        // DejaVu Sans's ascent and descent are 0.928 and 0.236 of the em.
        EXPECT_NEAR(face->Ascent(), 0.928 * h, 1.0);
        EXPECT_NEAR(face->Descent(), 0.236 * h, 1.0);
        EXPECT_GT(face->AverageWidth(), 0);
        EXPECT_GE(face->MaxWidth(), face->AverageWidth());
    }
    // A positive height is the cell: ascent and descent together.
    std::unique_ptr<d3dx::FontFace> cell = OpenFace(L"DejaVu Sans", 400, false, 35);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell->Ascent() + cell->Descent(), 35, 1);
    // Height 0 gives no face here, whereas D3DXCreateFontW takes it as a request for the default
    // height.
    EXPECT_EQ(OpenFace(L"DejaVu Sans", 400, false, 0), nullptr);
}

TEST(FontFace, GlyphsSitOnTheBaselineAntialiased)
{
    std::unique_ptr<d3dx::FontFace> face = OpenFace(L"DejaVu Sans", 400, false, -24);
    ASSERT_NE(face, nullptr);
    d3dx::GLYPH_BITMAP h, g, space;
    ASSERT_TRUE(face->Render(L'H', h));
    ASSERT_TRUE(face->Render(L'g', g));
    ASSERT_TRUE(face->Render(L' ', space));
    EXPECT_GT(h.advance, 10);
    // top counts rows from the baseline up to the bitmap's first row, so a height equal to top
    // ends exactly on the baseline and a larger one reaches below it.
    EXPECT_EQ(static_cast<int>(h.height), h.top) << "H stands on the baseline";
    EXPECT_GT(static_cast<int>(g.height), g.top) << "g hangs below it";
    EXPECT_LE(h.top, face->Ascent());
    EXPECT_EQ(Ink(space), 0u);
    EXPECT_GT(space.advance, 0);
    const bool partial = std::any_of(g.coverage.begin(), g.coverage.end(), [](BYTE c) { return c > 0 && c < 255; });
    EXPECT_TRUE(partial) << "grey levels at the edges";
}

TEST(FontFace, BoldAndItalicChangeTheGlyphs)
{
    std::unique_ptr<d3dx::FontFace> regular = OpenFace(L"DejaVu Sans", 400, false, -30);
    std::unique_ptr<d3dx::FontFace> bold = OpenFace(L"DejaVu Sans", 700, false, -30);
    std::unique_ptr<d3dx::FontFace> italic = OpenFace(L"DejaVu Sans", 400, true, -30);
    ASSERT_TRUE(regular && bold && italic);
    d3dx::GLYPH_BITMAP r, b, i;
    ASSERT_TRUE(regular->Render(L'l', r));
    ASSERT_TRUE(bold->Render(L'l', b));
    ASSERT_TRUE(italic->Render(L'l', i));
    EXPECT_GT(Ink(b), Ink(r) * 5 / 4);
    // The slanted stem spreads over more columns.
    EXPECT_GT(i.width, r.width + 2);
}

TEST(GlyphAtlas, GlyphsArePackedWithoutOverlapAndPagesGrow)
{
    d3dx::GlyphAtlas atlas(64);
    d3dx::GLYPH_BITMAP bitmap;
    bitmap.advance = 12;
    bitmap.width = 10;
    bitmap.height = 14;
    // One byte for each pixel: 10 x 14 = 140.
    bitmap.coverage.assign(140, 200);
    for (std::uint32_t c = 0; c < 40; ++c)
        atlas.Add(c, bitmap);
    // Five across and four down fit in 64 x 64 with a border of one: the rest go to a second page.
    ASSERT_EQ(atlas.Pages().size(), 2u);
    std::vector<RECT> placed;
    for (std::uint32_t c = 0; c < 40; ++c) {
        const d3dx::ATLAS_GLYPH* g = atlas.Find(c);
        ASSERT_NE(g, nullptr);
        // Five glyphs need 5 * 11 + 1 = 56 columns and four rows need 4 * 15 + 1 = 61, while a
        // sixth or a fifth would pass 64. So characters 0 to 19 fill the first page.
        EXPECT_EQ(g->page, c < 20 ? 0u : 1u);
        EXPECT_GE(g->x, 1u);
        EXPECT_LE(g->x + g->width, 63u);
        EXPECT_LE(g->y + g->height, 63u);
        const RECT r{static_cast<LONG>(g->x), static_cast<LONG>(g->y), static_cast<LONG>(g->x + 10),
                     static_cast<LONG>(g->y + 14)};
        if (g->page == 0) {
            // Right and bottom are exclusive, so the strict comparison also demands a free column
            // or row between neighbours: a glyph ending at 11 allows the next at 12, not at 11.
            for (const RECT& other : placed)
                EXPECT_TRUE(r.right < other.left || other.right < r.left || r.bottom < other.top ||
                            other.bottom < r.top);
            placed.push_back(r);
        }
    }
    EXPECT_EQ(atlas.Find(100), nullptr);
    const d3dx::ATLAS_PAGE& first = atlas.Pages()[0];
    EXPECT_EQ(first.coverage[static_cast<std::size_t>(atlas.Find(7)->y) * 64 + atlas.Find(7)->x], 200);
    EXPECT_EQ(first.dirty.left, 1);
    EXPECT_EQ(first.dirty.top, 1);
    // Cleaning a page empties its dirty rectangle, so its right edge goes back to 0.
    atlas.MarkClean(0);
    EXPECT_EQ(atlas.Pages()[0].dirty.right, 0);
}

TEST(GlyphAtlas, GlyphLargerThanAPageGetsItsOwnAndEmptyGlyphsNone)
{
    d3dx::GlyphAtlas atlas(64);
    d3dx::GLYPH_BITMAP big;
    big.width = 100;
    big.height = 70;
    big.coverage.assign(7000, 1);
    const d3dx::ATLAS_GLYPH& g = atlas.Add(L'W', big);
    ASSERT_EQ(atlas.Pages().size(), 1u);
    // With its border the glyph needs 102 x 72, and doubling 64 once covers both sides.
    EXPECT_EQ(atlas.Pages()[0].width, 128u);
    EXPECT_EQ(atlas.Pages()[0].height, 128u);
    EXPECT_EQ(g.x + g.width, 101u);
    d3dx::GLYPH_BITMAP space;
    space.advance = 7;
    // A glyph without pixels keeps its advance but takes no room, so no page is added.
    EXPECT_EQ(atlas.Add(L' ', space).advance, 7);
    EXPECT_EQ(atlas.Pages().size(), 1u);
}
