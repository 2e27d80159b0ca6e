#include <map>

#include <gtest/gtest.h>

#include "TextLayout.hpp"

namespace {

constexpr int ASCENT = 10;
constexpr int DESCENT = 3;

// Every glyph: 10 pixels of advance, an 8 x 8 box one pixel right of the pen
// whose top is 8 above the baseline; a space has no box.
class FakeGlyphs {
public:
    const d3dx::ATLAS_GLYPH* operator()(std::uint32_t codePoint)
    {
        auto [it, added] = m_Glyphs.try_emplace(codePoint);
        if (added) {
            d3dx::ATLAS_GLYPH& g = it->second;
            g.advance = 10;
            if (codePoint != L' ') {
                g.left = 1;
                g.top = 8;
                g.width = 8;
                g.height = 8;
                g.x = 10 * static_cast<UINT>(m_Glyphs.size());
                g.y = 20;
            }
        }
        return &it->second;
    }

private:
    std::map<std::uint32_t, d3dx::ATLAS_GLYPH> m_Glyphs;
};

d3dx::TEXT_LAYOUT Layout(const wchar_t* text, RECT rect, DWORD format)
{
    FakeGlyphs glyphs;
    return d3dx::LayoutText(text, &rect, format, ASCENT, DESCENT,
                            [&glyphs](std::uint32_t c) { return glyphs(c); });
}

struct BOX {
    float left, top, right, bottom;
};

BOX Bounds(const d3dx::TEXT_LAYOUT& layout)
{
    BOX box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const d3dx::TEXT_QUAD& q : layout.quads) {
        box.left = std::min(box.left, q.left);
        box.top = std::min(box.top, q.top);
        box.right = std::max(box.right, q.right);
        box.bottom = std::max(box.bottom, q.bottom);
    }
    return box;
}

} // namespace

// "abc" is 30 pixels wide, its boxes 1 to 29 from the pen; one line is 13 high
// with the boxes 2 to 10 below its top.
TEST(TextLayout, FormatBitsPlaceTheText)
{
    const RECT rect{100, 50, 200, 90};
    struct ALIGN_CASE {
        const char* name;
        DWORD format;
        BOX box;
        INT height;
    };
    const ALIGN_CASE cases[] = {
        {"left top", DT_LEFT | DT_TOP, {101, 52, 129, 60}, 13},
        {"centre", DT_CENTER, {136, 52, 164, 60}, 13},
        {"right", DT_RIGHT, {171, 52, 199, 60}, 13},
        // (40 - 13) / 2 = 13 below the top: the return is that offset plus the line.
        {"vertical centre", DT_VCENTER | DT_SINGLELINE, {101, 65, 129, 73}, 26},
        {"bottom", DT_BOTTOM | DT_SINGLELINE, {101, 79, 129, 87}, 40},
        {"the canvas's 0x125", 0x125, {136, 65, 164, 73}, 26},
    };
    for (const ALIGN_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const d3dx::TEXT_LAYOUT layout = Layout(L"abc", rect, c.format);
        ASSERT_EQ(layout.quads.size(), 3u);
        const BOX box = Bounds(layout);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_GE(box.left, rect.left);
        EXPECT_LE(box.right, rect.right);
        EXPECT_GE(box.top, rect.top);
        EXPECT_LE(box.bottom, rect.bottom);
    }
}

TEST(TextLayout, QuadsShowTheirGlyphsTexels)
{
    const d3dx::TEXT_LAYOUT layout = Layout(L"ab", RECT{0, 0, 100, 100}, DT_NOCLIP);
    ASSERT_EQ(layout.quads.size(), 2u);
    EXPECT_EQ(layout.quads[0].texLeft, 10.0f);
    EXPECT_EQ(layout.quads[0].texRight, 18.0f);
    EXPECT_EQ(layout.quads[1].texLeft, 20.0f);
    EXPECT_EQ(layout.quads[1].texTop, 20.0f);
    EXPECT_EQ(layout.quads[1].texBottom, 28.0f);
    EXPECT_EQ(layout.quads[1].left, 11.0f);
}

TEST(TextLayout, LinesBreakUnlessSingleLine)
{
    const RECT rect{0, 0, 200, 100};
    const d3dx::TEXT_LAYOUT lines = Layout(L"ab\ncd\r\nef\rg", rect, DT_LEFT);
    ASSERT_EQ(lines.quads.size(), 7u);
    EXPECT_EQ(lines.height, 4 * 13);
    EXPECT_EQ(lines.quads[2].left, 1.0f);
    EXPECT_EQ(lines.quads[2].top, 13.0f + 2);
    EXPECT_EQ(lines.quads[6].top, 39.0f + 2);
    // Each line is centred on its own.
    const d3dx::TEXT_LAYOUT centred = Layout(L"abcd\nab", rect, DT_CENTER);
    EXPECT_EQ(centred.quads[0].left, 80.0f + 1);
    EXPECT_EQ(centred.quads[4].left, 90.0f + 1);
    // One line: the breaks draw nothing and take no room.
    const d3dx::TEXT_LAYOUT single = Layout(L"ab\ncd", rect, DT_SINGLELINE);
    ASSERT_EQ(single.quads.size(), 4u);
    EXPECT_EQ(single.height, 13);
    EXPECT_EQ(single.quads[2].left, 21.0f);
    EXPECT_EQ(single.quads[2].top, 2.0f);
}

TEST(TextLayout, VerticalCentreCentresTheWholeBlockOfLines)
{
    // Three lines, 39 high, in 100: the block starts 30 down.
    const d3dx::TEXT_LAYOUT layout = Layout(L"a\nb\nc", RECT{0, 0, 50, 100}, DT_VCENTER);
    ASSERT_EQ(layout.quads.size(), 3u);
    EXPECT_EQ(layout.quads[0].top, 30.0f + 2);
    EXPECT_EQ(layout.quads[2].top, 56.0f + 2);
    EXPECT_EQ(layout.height, 69);
    // Taller than its rectangle, the block sticks out above and below alike.
    const d3dx::TEXT_LAYOUT tall = Layout(L"a\nb\nc", RECT{0, 0, 50, 9}, DT_VCENTER | DT_NOCLIP);
    EXPECT_EQ(tall.quads[0].top, -15.0f + 2);
}

TEST(TextLayout, WithoutNoClipGlyphsAreCutToTheRectangle)
{
    // 30 pixels of text centred in 16: 7 pixels stick out on each side.
    const RECT rect{0, 0, 16, 12};
    const d3dx::TEXT_LAYOUT clipped = Layout(L"abc", rect, DT_CENTER);
    ASSERT_EQ(clipped.quads.size(), 3u);
    EXPECT_EQ(clipped.quads[0].left, 0.0f);
    EXPECT_EQ(clipped.quads[0].right, 2.0f);
    EXPECT_EQ(clipped.quads[0].texLeft, 16.0f);
    EXPECT_EQ(clipped.quads[0].texRight, 18.0f);
    EXPECT_EQ(clipped.quads[1].left, 4.0f);
    EXPECT_EQ(clipped.quads[1].right, 12.0f);
    EXPECT_EQ(clipped.quads[2].left, 14.0f);
    EXPECT_EQ(clipped.quads[2].right, 16.0f);
    EXPECT_EQ(clipped.quads[2].texRight, 32.0f);
    // The boxes run 2 to 10 below the top, inside 12: kept whole.
    EXPECT_EQ(clipped.quads[1].bottom, 10.0f);
    for (const d3dx::TEXT_QUAD& q : clipped.quads) {
        EXPECT_GE(q.left, 0.0f);
        EXPECT_LE(q.right, 16.0f);
    }
    // Right-aligned, the first glyph falls wholly outside and is dropped.
    EXPECT_EQ(Layout(L"abc", rect, DT_RIGHT | DT_VCENTER).quads.size(), 2u);
    const d3dx::TEXT_LAYOUT low = Layout(L"a", RECT{0, 0, 16, 6}, DT_LEFT);
    ASSERT_EQ(low.quads.size(), 1u);
    EXPECT_EQ(low.quads[0].bottom, 6.0f);
    EXPECT_EQ(low.quads[0].texBottom, 24.0f);
    const d3dx::TEXT_LAYOUT loose = Layout(L"abc", rect, DT_CENTER | DT_NOCLIP);
    ASSERT_EQ(loose.quads.size(), 3u);
    EXPECT_EQ(loose.quads[0].left, -7.0f + 1);
}

TEST(TextLayout, EmptyTextAndSpacesAndNullRectangle)
{
    EXPECT_TRUE(Layout(L"", RECT{0, 0, 10, 10}, 0).quads.empty());
    EXPECT_EQ(Layout(L"", RECT{0, 0, 10, 10}, 0).height, 0);
    const d3dx::TEXT_LAYOUT spaced = Layout(L"a b", RECT{0, 0, 100, 100}, 0);
    ASSERT_EQ(spaced.quads.size(), 2u);
    EXPECT_EQ(spaced.quads[1].left, 21.0f);
    FakeGlyphs glyphs;
    const d3dx::TEXT_LAYOUT origin = d3dx::LayoutText(L"ab", nullptr, DT_CENTER | DT_VCENTER, ASCENT, DESCENT,
                                                      [&glyphs](std::uint32_t c) { return glyphs(c); });
    ASSERT_EQ(origin.quads.size(), 2u);
    EXPECT_EQ(origin.quads[0].left, 1.0f);
    EXPECT_EQ(origin.quads[0].top, 2.0f);
}
