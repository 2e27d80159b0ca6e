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
    config.ReadFromString(L"Section { Key = \"" + text + L"\" List = { 1, 2 } }");
}

const std::wstring KEY = L"Section/Key";
const std::wstring CONVERSION_ERROR = L"Cannot read configuration data from path: \"Section/Key\". Conversion error.";

// Runs the read and gives the error text, or the empty text when it succeeded.
std::wstring ErrorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const common::Error& e) {
        return TextOf(e);
    }
    return std::wstring();
}

struct UNSIGNED_CASE {
    const wchar_t* Text;
    bool Converts;
    std::uint32_t Value;
};

TEST(ReadConfigUnsigned, DecimalDigitsOnly)
{
    const UNSIGNED_CASE cases[] = {
        {L"42", true, 42},           {L"0", true, 0},       {L"4294967295", true, 4294967295u},
        {L"4294967296", false, 0},   {L"-1", false, 0},     {L"+1", false, 0},
        {L"0x10", false, 0},         {L"1.5", false, 0},    {L" 1", false, 0},
        {L"", false, 0},             {L"12abc", false, 0},
    };
    for (const UNSIGNED_CASE& c : cases) {
        common::Config config;
        MakeConfig(config, c.Text);
        std::uint32_t value = 777;
        const std::wstring error = ErrorOf([&] { ReadConfigUnsigned(config, KEY, value); });
        if (c.Converts) {
            EXPECT_EQ(error, L"") << c.Text;
            EXPECT_EQ(value, c.Value) << c.Text;
        } else {
            EXPECT_EQ(error, CONVERSION_ERROR) << c.Text;
            EXPECT_EQ(value, 777u) << "destination changed by " << c.Text;
        }
    }
}

struct FLOAT_CASE {
    const wchar_t* Text;
    bool Converts;
    float Value;
};

TEST(ReadConfigFloat, DecimalNumbers)
{
    const FLOAT_CASE cases[] = {
        {L"2.5", true, 2.5f},  {L"-0.25", true, -0.25f}, {L"5.", true, 5.0f},  {L".5", true, 0.5f},
        {L"1e3", true, 1000.0f}, {L" 3", true, 3.0f},    {L"fast", false, 0},  {L"3 ", false, 0},
        {L"1,5", false, 0},    {L"", false, 0},          {L"0x10", false, 0},
    };
    for (const FLOAT_CASE& c : cases) {
        common::Config config;
        MakeConfig(config, c.Text);
        float value = 7.0f;
        const std::wstring error = ErrorOf([&] { ReadConfigFloat(config, KEY, value); });
        if (c.Converts) {
            EXPECT_EQ(error, L"") << c.Text;
            EXPECT_FLOAT_EQ(value, c.Value) << c.Text;
        } else {
            EXPECT_EQ(error, CONVERSION_ERROR) << c.Text;
            EXPECT_EQ(value, 7.0f) << c.Text;
        }
    }
}

struct COLOR_CASE {
    const wchar_t* Text;
    bool Converts;
    std::uint32_t Value;
};

TEST(ReadConfigColor, NamesDigitsAndComponents)
{
    const COLOR_CASE cases[] = {
        {L"white", true, 0xFFFFFFFF},      {L"FFFFFF", true, 0xFFFFFFFF},     {L"1, 1, 1", true, 0xFFFFFFFF},
        {L"Red", true, 0xFFFF0000},        {L"8000FF00", true, 0x8000FF00},   {L"0.5, 1, 0, 0", true, 0x80FF0000},
        {L"beige", false, 0},              {L"FFFFF", false, 0},              {L"#FFFFFF", false, 0},
        {L"1, 1", false, 0},               {L"1, x, 1", false, 0},
    };
    for (const COLOR_CASE& c : cases) {
        common::Config config;
        MakeConfig(config, c.Text);
        std::uint32_t value = 0x12345678;
        const std::wstring error = ErrorOf([&] { ReadConfigColor(config, KEY, value); });
        if (c.Converts) {
            EXPECT_EQ(error, L"") << c.Text;
            EXPECT_EQ(value, c.Value) << c.Text;
        } else {
            EXPECT_EQ(error, CONVERSION_ERROR) << c.Text;
            EXPECT_EQ(value, 0x12345678u) << c.Text;
        }
    }
}

TEST(ReadConfigBool, TheTwelveWords)
{
    const std::pair<const wchar_t*, bool> words[] = {{L"true", true},   {L"True", true}, {L"T", true},
                                                     {L"1", true},      {L"FALSE", false}, {L"f", false},
                                                     {L"0", false},     {L"False", false}};
    for (const auto& [text, expected] : words) {
        common::Config config;
        MakeConfig(config, text);
        bool value = !expected;
        EXPECT_EQ(ErrorOf([&] { ReadConfigBool(config, KEY, value); }), L"") << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const wchar_t* text : {L"yes", L"tRUE", L"", L" true"}) {
        common::Config config;
        MakeConfig(config, text);
        bool value = true;
        EXPECT_EQ(ErrorOf([&] { ReadConfigBool(config, KEY, value); }), CONVERSION_ERROR) << text;
        EXPECT_TRUE(value);
    }
}

TEST(ReadConfigPair, SplitAtTheFirstComma)
{
    common::Config config;
    MakeConfig(config, L"1.5,2");
    common::VEC2 pair{9, 9};
    ReadConfigPair(config, KEY, pair);
    EXPECT_EQ(pair, (common::VEC2{1.5f, 2.0f}));

    MakeConfig(config, L"-10, 20.5");
    ReadConfigPair(config, KEY, pair);
    EXPECT_EQ(pair, (common::VEC2{-10.0f, 20.5f}));

    for (const wchar_t* text : {L"1.5", L"1.5,2,3", L"a,2", L",2", L"1,", L"1 ,2"}) {
        MakeConfig(config, text);
        pair = common::VEC2{9, 9};
        EXPECT_EQ(ErrorOf([&] { ReadConfigPair(config, KEY, pair); }), CONVERSION_ERROR) << text;
        EXPECT_EQ(pair, (common::VEC2{9, 9})) << "half a pair kept from " << text;
    }
}

TEST(ReadConfigRect, FourNumbers)
{
    common::Config config;
    MakeConfig(config, L"10, 20.5, 300, 400");
    common::RECTF rect{1, 1, 1, 1};
    ReadConfigRect(config, KEY, rect);
    EXPECT_EQ(rect, (common::RECTF{10.0f, 20.5f, 300.0f, 400.0f}));

    for (const wchar_t* text : {L"1,2,3", L"1,2,3,4,5", L"1,2,x,4", L"", L"1,2,3,"}) {
        MakeConfig(config, text);
        rect = common::RECTF{1, 1, 1, 1};
        EXPECT_EQ(ErrorOf([&] { ReadConfigRect(config, KEY, rect); }), CONVERSION_ERROR) << text;
        EXPECT_EQ(rect, (common::RECTF{1, 1, 1, 1})) << "part of a rectangle kept from " << text;
    }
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
        for (const wchar_t* key : {L"Section/Missing", L"Section/List", L"Section", L"Other/Key"}) {
            EXPECT_EQ(ErrorOf([&] { readers[i](key); }), std::wstring(L"Cannot read element data from path: ") + key)
                << "reader " << i;
        }
    }
}

TEST(ReadConfigString, TakesTheTextAsWritten)
{
    common::Config config;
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
