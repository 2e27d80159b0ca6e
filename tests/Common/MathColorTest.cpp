/*
 * Checks colours in three forms: text, packed 32-bit ARGB and four floats, mostly by tables of
 * inputs with known results. ParseColor turns text into either of the other two, and ColorFToARGB
 * and ARGBToColorF link those. COLORF lists r, g, b, a, while the packed form has alpha in its top
 * byte. Refused text must leave the caller's output as it was.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "Common/MathColor.hpp"

using namespace common;

TEST(MathColor, ColorFToARGBClampsAndRounds)
{
    struct CASE {
        COLORF color;
        std::uint32_t argb;
    };
    // Each component is clamped to [0, 1], scaled by 255 and rounded to nearest: 0.5 gives 127.5
    // and so 0x80, 0.6 / 255 rounds up to 1 and 0.49 / 255 down to 0.
    const CASE cases[] = {
        {{1.5f, -0.2f, 0.5f, 1.0f}, 0xFFFF0080},
        {{0, 0, 0, 0}, 0x00000000},
        {{1, 1, 1, 1}, 0xFFFFFFFF},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699},
        {{1.0f / 255, 0.6f / 255, 0.49f / 255, 0.5f}, 0x80010100},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(ColorFToARGB(c.color), c.argb) << std::hex << c.argb;
}

TEST(MathColor, PackedColoursSurviveTheFloatForm)
{
    const COLORF c = ARGBToColorF(0x80FF3300);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 51.0f / 255);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    // A byte n becomes n / 255 and must come back as n; 0x7F808001 tries both sides of the middle
    // and the smallest step.
    for (std::uint32_t argb : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x80FF3300u, 0x7F808001u})
        EXPECT_EQ(ColorFToARGB(ARGBToColorF(argb)), argb) << std::hex << argb;
}

TEST(MathColor, ParseColorToPacked)
{
    struct CASE {
        const wchar_t* text;
        std::uint32_t argb;
    };
    // Six hex digits or three components mean opaque. With eight digits or four components alpha
    // comes first, so "0, 0.2, 0.4, 0.6" packs to 0x00336699.
    const CASE cases[] = {
        {L"Red", 0xFFFF0000},        {L"TEAL", 0xFF008080},      {L"orange", 0xFFFFA500},
        {L"00FF00", 0xFF00FF00},     {L"ff8800", 0xFFFF8800},    {L"8000FF00", 0x8000FF00},
        {L"0.5, 1, 0, 0", 0x80FF0000}, {L"1,0,0", 0xFFFF0000},   {L"0, 0.2, 0.4, 0.6", 0x00336699},
        {L"2, -1, 0.5", 0xFFFF0080},
    };
    for (const CASE& c : cases) {
        std::uint32_t argb = 0x01020304;
        EXPECT_TRUE(ParseColor(c.text, argb)) << c.text;
        EXPECT_EQ(argb, c.argb) << c.text;
    }
}

TEST(MathColor, ParseColorRejectsOtherText)
{
    const wchar_t* cases[] = {
        L"",         L"pink",       L"00FF0",     L"1234567",   L"123456789", L"#00FF00",   L"0x00FF00",
        L"GG0000",   L"+FF000",     L"1,2",       L"1,x,0",     L"1,2,3,4,5", L"1,2,3,",    L" 00FF00",
    };
    for (const wchar_t* text : cases) {
        // A marker value, so that a partial write before the refusal would show.
        std::uint32_t argb = 0x01020304;
        EXPECT_FALSE(ParseColor(text, argb)) << text;
        EXPECT_EQ(argb, 0x01020304u) << text;
        COLORF color = {9, 9, 9, 9};
        EXPECT_FALSE(ParseColor(text, color)) << text;
        EXPECT_EQ(color, (COLORF{9, 9, 9, 9})) << text;
    }
}

TEST(MathColor, ParseColorToFloats)
{
    COLORF c = {};
    EXPECT_TRUE(ParseColor(L"0.25,0.5,0.75", c));
    EXPECT_EQ(c, (COLORF{0.25f, 0.5f, 0.75f, 1.0f}));
    // The float form keeps components outside [0, 1]; only packing clamps.
    EXPECT_TRUE(ParseColor(L"0.5, 2, 0, -1", c));
    // Alpha is read first but stored last.
    EXPECT_EQ(c, (COLORF{2.0f, 0.0f, -1.0f, 0.5f}));
    EXPECT_TRUE(ParseColor(L"Blue", c));
    EXPECT_EQ(c, (COLORF{0, 0, 1, 1}));
    EXPECT_TRUE(ParseColor(L"80FF0000", c));
    EXPECT_EQ(c, ARGBToColorF(0x80FF0000));
    EXPECT_TRUE(ParseColorComponents(L"1, 0, 0", c));
    EXPECT_EQ(c, (COLORF{1, 0, 0, 1}));
    // A colour name is text for ParseColor; the component parser takes number lists.
    EXPECT_FALSE(ParseColorComponents(L"red", c));
}

TEST(MathColor, NameTableInOrder)
{
    EXPECT_STREQ(g_HtmlColors[0].name, L"black");
    EXPECT_EQ(g_HtmlColors[0].value, 0xFF000000u);
    EXPECT_STREQ(g_HtmlColors[6].name, L"orange");
    EXPECT_STREQ(g_HtmlColors[15].name, L"teal");
    EXPECT_EQ(g_HtmlColors[15].value, 0xFF008080u);
    // Looking up each name must give its own entry's value, so table and parser cannot drift
    // apart.
    for (const HTML_COLOR& color : g_HtmlColors) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(ParseColor(color.name, argb)) << color.name;
        EXPECT_EQ(argb, color.value) << color.name;
    }
}
