// The material description block: every key and default, the blend words and
// the boolean words, and each failure at its token.
#include <string>

#include <gtest/gtest.h>

#include "Common/Error.hpp"
#include "game/engine/BlendMode.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "game/engine/StringToBool.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/engine/DescTestSupport.hpp"

namespace {

// Reads material blocks through the MATERIAL_DESC constructor that takes a tokenizer, and compares
// fields or errors. Parse returns the finished description, Failure the message and position of a
// rejected text. A block must open with Texture or Color; the remaining keys may follow in free
// order. The last test calls StringToBool directly, the conversion behind the boolean keys.
MATERIAL_DESC Parse(const std::wstring& text)
{
    MATERIAL_DESC desc;
    enginetest::ParseBlock(text, [&](common::Tokenizer& t) { desc = MATERIAL_DESC(t); });
    return desc;
}

enginetest::PARSE_FAILURE Failure(const std::wstring& text)
{
    // The object needs a name: MATERIAL_DESC(t); as a statement would declare a new variable t
    // instead of parsing.
    return enginetest::ParseFailure(text, [](common::Tokenizer& t) { MATERIAL_DESC desc(t); });
}

TEST(MaterialDescTest, ATextureBlockAloneIsLitOneSidedOpaqueAndWhite)
{
    const MATERIAL_DESC desc = Parse(L"{ Texture = \"Hero\" }");
    EXPECT_EQ(desc.TextureName, L"Hero");
    EXPECT_EQ(desc.Color, 0xFFFFFFFFu);
    EXPECT_TRUE(desc.Lighting);
    EXPECT_FALSE(desc.TwoSided);
    EXPECT_EQ(desc.AlphaThreshold, 0);
    EXPECT_EQ(desc.BlendMode, BLEND_NONE);
}

TEST(MaterialDescTest, EveryKeyIsReadAndALaterEntryWins)
{
    // Lighting and BlendMode stand twice, and the second entries give the results. The booleans
    // take short words such as T and F as well as the long ones.
    const MATERIAL_DESC desc = Parse(L"{ Color = 0x80402010 Lighting = false TwoSided = T AlphaThreshold = 0x7F\n"
                                     L"  BlendMode = normal BlendMode = ADD Lighting = F }");
    EXPECT_TRUE(desc.TextureName.empty());
    EXPECT_EQ(desc.Color, 0x80402010u);
    EXPECT_FALSE(desc.Lighting);
    EXPECT_TRUE(desc.TwoSided);
    EXPECT_EQ(desc.AlphaThreshold, 127);
    EXPECT_EQ(desc.BlendMode, BLEND_ADD);

    // Integers follow the C prefixes: 0x80402010 is hexadecimal, and 010 is 8, not 10. Padding a
    // number with zeros changes its value.
    EXPECT_EQ(Parse(L"{ Color = 010 }").Color, 8u) << "a leading 0 reads octal";
    // 255 is the largest threshold; 256 is refused in the failure table below.
    EXPECT_EQ(Parse(L"{ Texture = \"a\" AlphaThreshold = 255 }").AlphaThreshold, 255);
}

TEST(MaterialDescTest, BlendWordsInAnyCase)
{
    // Blend words ignore case, unlike the fog mode words and the keys, which have to match
    // exactly.
    const struct {
        const wchar_t* Word;
        std::uint32_t Mode;
    } cases[] = {{L"none", BLEND_NONE}, {L"Normal", BLEND_NORMAL}, {L"ADD", BLEND_ADD}, {L"sUb", BLEND_SUB}};
    for (const auto& c : cases)
        EXPECT_EQ(Parse(std::wstring(L"{ Color = 1 BlendMode = ") + c.Word + L" }").BlendMode, c.Mode) << c.Word;
}

TEST(MaterialDescTest, EachFailureAtItsToken)
{
    // The opening rule shows in the second and third texts: Lighting, and likewise the closing
    // brace, is refused at column 3 where Texture or Color must stand. TwoSided = 1 fails although
    // StringToBool knows "1", because the block asks for an identifier before the conversion is
    // tried. A quoted "add" fails for the same reason. The unclosed last text is reported at its
    // final character, column 11.
    const struct {
        const wchar_t* Text;
        std::uint32_t Row, Column;
        const wchar_t* Message;
    } cases[] = {
        {L"Texture = \"a\" }", 1, 1, L"Expected symbol: {"},
        {L"{ Lighting = false Texture = \"a\" }", 1, 3, L"Expected \"Texture\" or \"Color\"."},
        {L"{ }", 1, 3, L"Expected \"Texture\" or \"Color\"."},
        {L"{ Texture \"a\" }", 1, 11, L"Expected symbol: ="},
        {L"{ Texture = a }", 1, 13, L"Expected: String"},
        {L"{ Color = \"red\" }", 1, 11, L"Expected: Integer number"},
        {L"{ Color = 1\n  Shiny = true }", 2, 3, L"Invalid material parameter."},
        {L"{ Color = 1 BlendMode = mix }", 1, 25, L"Invalid blend mode."},
        {L"{ Color = 1 BlendMode = \"add\" }", 1, 25, L"Expected: Identifier"},
        {L"{ Color = 1 TwoSided = 1 }", 1, 24, L"Expected: Identifier"},
        {L"{ Color = 1 Lighting = yes }", 1, 24, L"String conversion error: yes"},
        {L"{ Color = 1 AlphaThreshold = 256 }", 1, 30, L"Cannot convert tstring to unsigned integer number."},
        {L"{ Color = 1 AlphaThreshold = 1.5 }", 1, 30, L"Expected: Integer number"},
        {L"{ Color = 1 7 }", 1, 13, L"Expected: Identifier"},
        {L"{ Color = 1", 1, 11, L"Expected: Identifier"},
    };
    for (const auto& c : cases) {
        const enginetest::PARSE_FAILURE failure = Failure(c.Text);
        EXPECT_EQ(failure.Message, c.Message) << c.Text;
        EXPECT_EQ(failure.Row, c.Row) << c.Text;
        EXPECT_EQ(failure.Column, c.Column) << c.Text;
    }
}

TEST(MaterialDescTest, StringToBoolTakesTheTwelveWordsOnly)
{
    // Three spellings of each word are accepted: lower case, capitalised and upper case. A mixture
    // such as fAlse is an error and does not fall back to false.
    for (const wchar_t* word : {L"0", L"f", L"F", L"false", L"False", L"FALSE"})
        EXPECT_FALSE(StringToBool(word)) << word;
    for (const wchar_t* word : {L"1", L"t", L"T", L"true", L"True", L"TRUE"})
        EXPECT_TRUE(StringToBool(word)) << word;
    // Comparing the whole list checks the wording and also that exactly one error was raised.
    for (const wchar_t* word : {L"fAlse", L"yes", L"", L"2"})
        EXPECT_EQ(gametest::ErrorMessages([&] { StringToBool(word); }),
                  std::vector<std::wstring>{std::wstring(L"String conversion error: ") + word})
            << word;
}

} // namespace
