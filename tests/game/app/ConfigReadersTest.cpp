/*
 * Puts one text after another into a small parsed tree, reads it back through each typed
 * configuration reader, and checks both the value and the error text. Tables of cases go to
 * CheckCases, which builds a new tree for each row, runs the reader under ErrorOf and compares the
 * outcome. Every table reads the same path, so one error constant serves them all. The tests
 * without a table cover paths that hold no single text, the plain string reader, and the element
 * parser that works without a tree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "game/app/ConfigReaders.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::TextOf;

// A tree with the text under Section/Key, written as a quoted string.
void MakeConfig(common::Config& config, const std::wstring& text)
{
    // The text goes between the quotes unescaped, so a case must not contain a quote itself. The
    // list beside Key provides a path that exists but holds no single value.
    config.ReadFromString(L"Section { Key = \"" + text + L"\" List = { 1, 2 } }");
}

const std::wstring KEY = L"Section/Key";
const std::wstring CONVERSION_ERROR = L"Cannot read configuration data from path: \"Section/Key\". Conversion error.";

// Runs the read and gives the error text, or the empty text when it succeeded.
std::wstring ErrorOf(const std::function<void()>& read)
{
    // Only common::Error is turned into text. Another kind of exception passes through and fails
    // the running test.
    try {
        read();
    } catch (const common::Error& e) {
        return TextOf(e);
    }
    return std::wstring();
}

// Value is compared only when Converts is true, so rows that must fail carry a filler such as 0 or
// {}.
template <typename T>
struct CASE {
    const wchar_t* Text;
    bool Converts;
    T Value;
};

// Reads every case's text with the reader into a destination that starts as
// untouched: a text that converts gives its value, any other the conversion
// error with the destination kept.
template <typename T, std::size_t N>
void CheckCases(const CASE<T> (&cases)[N], void (*reader)(const common::Config&, const std::wstring&, T&),
                T untouched)
{
    for (const CASE<T>& c : cases) {
        common::Config config;
        MakeConfig(config, c.Text);
        // Set anew for each row, so a value left by an earlier row cannot pass for this row's
        // result.
        T value = untouched;
        const std::wstring error = ErrorOf([&] { reader(config, KEY, value); });
        if (c.Converts) {
            EXPECT_EQ(error, L"") << c.Text;
            EXPECT_EQ(value, c.Value) << c.Text;
        } else {
            EXPECT_EQ(error, CONVERSION_ERROR) << c.Text;
            EXPECT_EQ(value, untouched) << "destination changed by " << c.Text;
        }
    }
}

TEST(ReadConfigUnsigned, DecimalDigitsOnly)
{
    // 4294967295 is the largest value 32 bits hold; one more must be refused, not wrapped to 0.
    // The starting value 777 is no row's result, so a partial read of 12 from "12abc" would show
    // as a changed destination.
    const CASE<std::uint32_t> cases[] = {
        {L"42", true, 42},           {L"0", true, 0},       {L"4294967295", true, 4294967295u},
        {L"4294967296", false, 0},   {L"-1", false, 0},     {L"+1", false, 0},
        {L"0x10", false, 0},         {L"1.5", false, 0},    {L" 1", false, 0},
        {L"", false, 0},             {L"12abc", false, 0},
    };
    CheckCases(cases, ReadConfigUnsigned, 777u);
}

TEST(ReadConfigFloat, DecimalNumbers)
{
    // Space is taken before the number but not after it, and a comma is no decimal point.
    // Hexadecimal is refused, although the C library's strtof would accept it.
    const CASE<float> cases[] = {
        {L"2.5", true, 2.5f},  {L"-0.25", true, -0.25f}, {L"5.", true, 5.0f},  {L".5", true, 0.5f},
        {L"1e3", true, 1000.0f}, {L" 3", true, 3.0f},    {L"fast", false, 0},  {L"3 ", false, 0},
        {L"1,5", false, 0},    {L"", false, 0},          {L"0x10", false, 0},
    };
    CheckCases(cases, ReadConfigFloat, 7.0f);
}

TEST(ReadConfigColor, NamesDigitsAndComponents)
{
    // With four components the first is alpha: "0.5, 1, 0, 0" gives alpha 0x80 and full red, so
    // 0x80FF0000. Six digits or three components leave alpha at 0xFF.
    const CASE<std::uint32_t> cases[] = {
        {L"white", true, 0xFFFFFFFF},      {L"FFFFFF", true, 0xFFFFFFFF},     {L"1, 1, 1", true, 0xFFFFFFFF},
        {L"Red", true, 0xFFFF0000},        {L"8000FF00", true, 0x8000FF00},   {L"0.5, 1, 0, 0", true, 0x80FF0000},
        {L"beige", false, 0},              {L"FFFFF", false, 0},              {L"#FFFFFF", false, 0},
        {L"1, 1", false, 0},               {L"1, x, 1", false, 0},
    };
    CheckCases(cases, ReadConfigColor, 0x12345678u);
}

TEST(ReadConfigBool, TheTwelveWords)
{
    // Case is not simply ignored: "tRUE" is refused while three other spellings of the word pass.
    const CASE<bool> cases[] = {
        {L"true", true, true},   {L"True", true, true},   {L"TRUE", true, true},   {L"t", true, true},
        {L"T", true, true},      {L"1", true, true},      {L"false", true, false}, {L"False", true, false},
        {L"FALSE", true, false}, {L"f", true, false},     {L"F", true, false},     {L"0", true, false},
        {L"yes", false, false},  {L"tRUE", false, false}, {L"", false, false},     {L" true", false, false},
    };
    // From both values, so that every word is seen to be written.
    CheckCases(cases, ReadConfigBool, false);
    // The refused words need both runs too: a reader that cleared the destination before failing
    // would go unnoticed when it starts as false.
    CheckCases(cases, ReadConfigBool, true);
}

TEST(ReadConfigPair, SplitAtTheFirstComma)
{
    // For "1.5,2,3" the second part is "2,3", which is no number. "-10, 20.5" passes because a
    // number may follow a space, and "1 ,2" fails because a space may not follow the number.
    const CASE<common::VEC2> cases[] = {
        {L"1.5,2", true, {1.5f, 2.0f}},   {L"-10, 20.5", true, {-10.0f, 20.5f}}, {L"1.5", false, {}},
        {L"1.5,2,3", false, {}},          {L"a,2", false, {}},                   {L",2", false, {}},
        {L"1,", false, {}},               {L"1 ,2", false, {}},
    };
    CheckCases(cases, ReadConfigPair, common::VEC2{9, 9});
}

TEST(ReadConfigRect, FourNumbers)
{
    // Exactly four parts are needed; the comma at the end of "1,2,3," leaves the fourth one empty.
    // The parts follow the float rules, so 1e2 reads as 100 and .5 as 0.5.
    const CASE<common::RECTF> cases[] = {
        {L"10, 20.5, 300, 400", true, {10.0f, 20.5f, 300.0f, 400.0f}},
        {L"-1,0,1e2,.5", true, {-1.0f, 0.0f, 100.0f, 0.5f}},
        {L"1,2,3", false, {}},
        {L"1,2,3,4,5", false, {}},
        {L"1,2,x,4", false, {}},
        {L"", false, {}},
        {L"1,2,3,", false, {}},
    };
    CheckCases(cases, ReadConfigRect, common::RECTF{1, 1, 1, 1});
}

TEST(ConfigReaders, MissingKeyOrListGivesTheConfigurationError)
{
    common::Config config;
    MakeConfig(config, L"1");
    std::wstring s;
    std::uint32_t u = 0;
    float f = 0;
    bool b = false;
    common::VEC2 p{};
    common::RECTF r{};
    // The lambdas hide the different destination types, so one loop can drive all the readers.
    const std::vector<std::function<void(const std::wstring&)>> readers = {
        [&](const std::wstring& k) { ReadConfigString(config, k, s); },
        [&](const std::wstring& k) { ReadConfigUnsigned(config, k, u); },
        [&](const std::wstring& k) { ReadConfigFloat(config, k, f); },
        [&](const std::wstring& k) { ReadConfigColor(config, k, u); },
        [&](const std::wstring& k) { ReadConfigBool(config, k, b); },
        [&](const std::wstring& k) { ReadConfigPair(config, k, p); },
        [&](const std::wstring& k) { ReadConfigRect(config, k, r); },
    };
    for (std::size_t i = 0; i < readers.size(); ++i) {
        // A missing key, a list, a section and a key in a missing section must all give the same
        // message, which differs from the conversion error because no text was there to convert.
        for (const wchar_t* key : {L"Section/Missing", L"Section/List", L"Section", L"Other/Key"}) {
            EXPECT_EQ(ErrorOf([&] { readers[i](key); }), std::wstring(L"Cannot read element data from path: ") + key)
                << "reader " << i;
        }
    }
}

TEST(ReadConfigString, TakesTheTextAsWritten)
{
    common::Config config;
    // Quoted spaces and commas belong to the text, while an unquoted number or identifier comes
    // back as its own spelling.
    config.ReadFromString(L"A = \" spaced, text \" B = 12 C = ident");
    std::wstring text;
    ReadConfigString(config, L"A", text);
    EXPECT_EQ(text, L" spaced, text ");
    ReadConfigString(config, L"B", text);
    EXPECT_EQ(text, L"12");
    ReadConfigString(config, L"C", text);
    EXPECT_EQ(text, L"ident");
}

TEST(ParseFloatElement, NumberOrConversionError)
{
    EXPECT_FLOAT_EQ(ParseFloatElement(L"0.75"), 0.75f);
    EXPECT_FLOAT_EQ(ParseFloatElement(L"-3"), -3.0f);
    // The failure line is reached only when the parse returns normally. The parser knows no path,
    // so its message names the text instead, and trailing space is refused here as well.
    for (const wchar_t* text : {L"x", L"", L"1.5f", L"1 "}) {
        try {
            ParseFloatElement(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const common::Error& e) {
            EXPECT_EQ(apptest::MessagesOf(e), std::vector<std::wstring>{std::wstring(L"String conversion error: ") + text});
        }
    }
}

} // namespace
