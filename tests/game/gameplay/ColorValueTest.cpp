// Colour values of the titleset file: every accepted form and the refused ones.
#include <string>

#include <gtest/gtest.h>

#include "Common/Tokenizer.hpp"
#include "game/gameplay/ColorValue.hpp"
#include "tests/game/engine/DescTestSupport.hpp"

namespace {

// Runs the colour reader on small token texts and compares the packed ARGB result, then checks the
// refused texts for one common message at the token's own column.
TEST(ColorValueTest, IntegerAndTextForms)
{
    // Components are scaled to 255 and rounded, so 0.5 becomes 0x80 and 0.8 becomes 0xCC. With
    // four components alpha comes first; three components or six hex digits get alpha 0xFF.
    const struct {
        const wchar_t* Text;
        std::uint32_t Color;
    } cases[] = {
        {L"0xFF204060", 0xFF204060}, {L"4278190335", 0xFF0000FF},     {L"\"0.5, 0.8, 1\"", 0xFF80CCFF},
        {L"\"0, 1, 0, 0\"", 0x00FF0000}, {L"\"white\"", 0xFFFFFFFF}, {L"\"80112233\"", 0x80112233},
        {L"\"112233\"", 0xFF112233},
    };
    for (const auto& c : cases) {
        std::uint32_t color = 0;
        enginetest::ParseBlock(c.Text, [&](common::Tokenizer& t) { color = ReadColorValue(t); });
        EXPECT_EQ(color, c.Color) << std::wstring(c.Text).size();
    }
    common::COLORF colorF{};
    enginetest::ParseBlock(L"0x80FF0033", [&](common::Tokenizer& t) { colorF = ReadColorValueF(t); });
    EXPECT_FLOAT_EQ(colorF.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colorF.r, 1.0f);
    EXPECT_FLOAT_EQ(colorF.g, 0.0f);
    EXPECT_FLOAT_EQ(colorF.b, 0.2f);
}

TEST(ColorValueTest, AnythingElseIsInvalid)
{
    // Among these are a list of two components, an unquoted name and a number above 32 bits.
    for (const wchar_t* text : {L"\"beige\"", L"\"1, 1\"", L"1.5", L"white", L"'w'", L"0x1FFFFFFFF", L"{"}) {
        const enginetest::PARSE_FAILURE failure = enginetest::ParseFailure(text, [](common::Tokenizer& t) {
            ReadColorValue(t);
        });
        EXPECT_EQ(failure.Message, L"Invalid color.") << std::wstring(text).size();
        EXPECT_EQ(failure.Column, 1u);
    }
}

} // namespace
