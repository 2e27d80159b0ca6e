/*
 * Checks the text builder behind the error messages: each value given with % replaces the next '#'
 * from the left, and str returns the text reached so far. Copies and assignments refer to one
 * shared text and fill position, so a value given to one formatter shows in all of them.
 */
#include "Common/Formatter.hpp"

#include <gtest/gtest.h>

using common::Formatter;

TEST(FormatterTest, FillsPlaceholdersInOrder)
{
    EXPECT_EQ((Formatter(L"Cannot write # bytes to file.") % 12u).str(), L"Cannot write 12 bytes to file.");
    EXPECT_EQ((Formatter(L"Stream read error: #/# bytes read.") % 3u % 8u).str(),
              L"Stream read error: 3/8 bytes read.");
    EXPECT_EQ((Formatter(L"Tokenizer(row=#, col=#, char=#) #") % 3u % 7u % 41u % L"Expected: String").str(),
              L"Tokenizer(row=3, col=7, char=41) Expected: String");
}

TEST(FormatterTest, ValueKinds)
{
    const std::wstring name = L"Config.cfg";
    // An unsigned char counts as a number while a wchar_t is inserted as a character. Floats keep
    // six significant digits, so 1234567 becomes 1.23457e+06.
    const struct {
        Formatter formatter;
        std::wstring expected;
    } cases[] = {
        {Formatter(L"[#]") % -5, L"[-5]"},
        {Formatter(L"[#]") % static_cast<std::int32_t>(-2147483647 - 1), L"[-2147483648]"},
        {Formatter(L"[#]") % 0xFFFFFFFFu, L"[4294967295]"},
        {Formatter(L"[#]") % 0u, L"[0]"},
        {Formatter(L"[#|#]") % true % false, L"[true|false]"},
        {Formatter(L"[#]") % L'x', L"[x]"},
        {Formatter(L"[#]") % L"chars", L"[chars]"},
        {Formatter(L"[#]") % name, L"[Config.cfg]"},
        {Formatter(L"[#]") % static_cast<unsigned char>(200), L"[200]"},
        {Formatter(L"[#]") % static_cast<unsigned char>(0), L"[0]"},
        {Formatter(L"[#]") % 1.5f, L"[1.5]"},
        {Formatter(L"[#]") % 0.1f, L"[0.1]"},
        {Formatter(L"[#]") % 1234567.0f, L"[1.23457e+06]"},
        {Formatter(L"[#]") % -0.25f, L"[-0.25]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.formatter.str(), c.expected);
}

TEST(FormatterTest, PlaceholderEdgeCases)
{
    // Values without a placeholder left are dropped, and placeholders without a value stay as '#'.
    // Neither is an error.
    EXPECT_EQ((Formatter(L"No placeholder.") % 1u % L"x" % true).str(), L"No placeholder.");
    EXPECT_EQ((Formatter(L"##") % L"a" % L"b").str(), L"ab");
    EXPECT_EQ((Formatter(L"##") % L"a").str(), L"a#");
    EXPECT_EQ((Formatter(L"#") % L"a" % L"extra" % 5u).str(), L"a");
    EXPECT_EQ((Formatter(L"<#>") % L"").str(), L"<>");
    EXPECT_EQ(Formatter(L"").str(), L"");
    EXPECT_EQ((Formatter(L"") % 1u).str(), L"");
    // A '#' brought in by a value is never filled later.
    EXPECT_EQ((Formatter(L"# and #") % L"x#y" % L"z").str(), L"x#y and z");
    // The search goes on behind the inserted text, so the third value finds no placeholder
    // although the text reads "##".
    EXPECT_EQ((Formatter(L"##") % L"#" % L"#" % L"!").str(), L"##");
}

TEST(FormatterTest, CopiesShareOneText)
{
    Formatter original(L"#, #, #");
    // The operator changes the shared text itself, so original moves on too.
    Formatter copy = original % 1u;
    EXPECT_EQ(original.str(), L"1, #, #");
    copy % 2u;
    EXPECT_EQ(original.str(), L"1, 2, #");

    {
        Formatter assigned(L"other #");
        assigned = copy;
        assigned % 3u;
        // Self-assignment must not release the shared text that it is about to keep.
        assigned = assigned;
        EXPECT_EQ(assigned.str(), L"1, 2, 3");
    }
    EXPECT_EQ(original.str(), L"1, 2, 3");
    EXPECT_EQ(copy.str(), L"1, 2, 3");

    // The state outlives the formatter it was made by.
    Formatter survivor(L"");
    {
        Formatter temporary(L"left #");
        survivor = temporary;
    }
    // The temporary is gone here, and its text lives on through survivor alone.
    survivor % L"alone";
    EXPECT_EQ(survivor.str(), L"left alone");
}

TEST(FormatterTest, StrIsACopy)
{
    Formatter f(L"# #");
    // The returned string is detached from the shared text, so the next value leaves it unchanged.
    std::wstring before = (f % L"a").str();
    f % L"b";
    EXPECT_EQ(before, L"a #");
    EXPECT_EQ(f.str(), L"a b");
}
