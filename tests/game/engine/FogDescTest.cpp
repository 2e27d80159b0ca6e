// The fog description block: defaults, every key, the last entry winning and
// each failure at its token.
#include <string>

#include <gtest/gtest.h>

#include "game/engine/FOG_DESC.hpp"
#include "tests/game/engine/DescTestSupport.hpp"

namespace {

// Runs fog description blocks through FOG_DESC::Parse and compares the fields, or the reported
// error, with fixed values. Parse fills Mode and Start with values other than the defaults first,
// so reading 0 and 3.0 back from an empty block proves that the parser wrote them, not the
// constructor. Failing texts go through ParseFailure instead, which hands back the message with
// its row and column.
FOG_DESC Parse(const std::wstring& text)
{
    FOG_DESC fog;
    fog.Mode = 2;
    fog.Start = 99.0f;
    enginetest::ParseBlock(text, [&](common::Tokenizer& t) { fog.Parse(t); });
    return fog;
}

TEST(FogDescTest, AnEmptyBlockGivesTheDefaults)
{
    const FOG_DESC fog = Parse(L"{}");
    EXPECT_EQ(fog.Mode, 0u);
    EXPECT_EQ(fog.Color, 0xDEADC0DEu);
    EXPECT_EQ(fog.Start, 3.0f);
    EXPECT_EQ(fog.End, 10.0f);
    EXPECT_EQ(fog.Density, 0.2f);
}

TEST(FogDescTest, EveryKeyAndModeWord)
{
    // Mode stands twice, EXP (1) and then LINEAR (3), so 3 is expected. Start = 1 shows that an
    // integer is accepted for a float.
    const FOG_DESC fog = Parse(L"{ Mode = EXP Color = 0x11223344 Start = 1 End = 2.5 Density = 0.75 Mode = LINEAR }");
    EXPECT_EQ(fog.Mode, 3u);
    EXPECT_EQ(fog.Color, 0x11223344u);
    EXPECT_EQ(fog.Start, 1.0f);
    EXPECT_EQ(fog.End, 2.5f);
    EXPECT_EQ(fog.Density, 0.75f);

    // The numbers equal the D3DFOGMODE values, which lets Mode be compared with the device's table
    // fog state.
    const struct {
        const wchar_t* Word;
        std::uint32_t Mode;
    } words[] = {{L"NONE", 0}, {L"EXP", 1}, {L"EXP2", 2}, {L"LINEAR", 3}};
    for (const auto& w : words)
        EXPECT_EQ(Parse(std::wstring(L"{ Mode = ") + w.Word + L" }").Mode, w.Mode) << w.Word;
}

TEST(FogDescTest, EachFailureAtItsToken)
{
    // Rows and columns count from 1 and point at the start of the offending token: in "{ Mode =
    // linear }" the word begins at column 10. Keys and mode words are case-sensitive. A text that
    // stops too early is reported at its last character, so the 12 characters of "{ Mode = EXP"
    // fail at column 12.
    const struct {
        const wchar_t* Text;
        std::uint32_t Row, Column;
        const wchar_t* Message;
    } cases[] = {
        {L"Mode = EXP }", 1, 1, L"Expected symbol: {"},
        {L"{ Mode = linear }", 1, 10, L"Invalid fog mode: \"linear\"."},
        {L"{ Mode = \"LINEAR\" }", 1, 10, L"Expected: Identifier"},
        {L"{\n  mode = EXP }", 2, 3, L"Invalid Fog parameter: \"mode\"."},
        {L"{ Start 2 }", 1, 9, L"Expected symbol: ="},
        {L"{ Color = 1.5 }", 1, 11, L"Expected: Integer number"},
        {L"{ End = near }", 1, 9, L"Expected: Integer number or Float number"},
        {L"{ 3 }", 1, 3, L"Expected: Identifier"},
        {L"{ Mode = EXP", 1, 12, L"Expected: Identifier"},
    };
    for (const auto& c : cases) {
        const enginetest::PARSE_FAILURE failure =
            enginetest::ParseFailure(c.Text, [](common::Tokenizer& t) { FOG_DESC().Parse(t); });
        EXPECT_EQ(failure.Message, c.Message) << c.Text;
        EXPECT_EQ(failure.Row, c.Row) << c.Text;
        EXPECT_EQ(failure.Column, c.Column) << c.Text;
    }
}

} // namespace
