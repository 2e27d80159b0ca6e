/*
 * Checks how command line text is split into arguments, how arguments are quoted back into text,
 * and how a parser reports them as options, plain arguments, end or error. Split registers no
 * options and reads raw arguments through NextArgument, while ParseGameOptions and
 * ParseShortOptions register theirs before the first call of Next. Both ways drain a fresh parser
 * into a vector, so a test row is just a text and the full sequence expected from it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/CommandLineParser.hpp"

using namespace common;

namespace {

// With no option registered, even /Debug comes back as a plain string. NextArgument returns true
// for an empty argument and false only at the end, so a pair of quotes yields one empty element
// and blank text yields none.
std::vector<std::wstring> Split(const wchar_t* text)
{
    auto parser = CommandLineParser::Create(text);
    std::vector<std::wstring> arguments;
    std::wstring argument;
    while (parser->NextArgument(argument))
        arguments.push_back(argument);
    return arguments;
}

struct RESULT {
    int code;
    int id;
    std::wstring value;
    bool operator==(const RESULT&) const = default;
};

// gtest prints results with this operator when a comparison fails. Each wide character is narrowed
// to one char, so only ASCII values print faithfully.
std::ostream& operator<<(std::ostream& os, const RESULT& r)
{
    return os << "{" << r.code << ", " << r.id << ", \"" << std::string(r.value.begin(), r.value.end()) << "\"}";
}

// Every result of Next up to and including the end or the first error.
std::vector<RESULT> Parse(CommandLineParser& parser)
{
    std::vector<RESULT> results;
    for (;;) {
        const int code = parser.Next();
        results.push_back({code, parser.GetId(), parser.GetValue()});
        // An error ends the run as well, so later text is not reported: -az -a stops at z and the
        // second a gives no result.
        if (code == CommandLineParser::RESULT_END || code == CommandLineParser::RESULT_ERROR)
            return results;
    }
}

// The options the game registers.
std::vector<RESULT> ParseGameOptions(const wchar_t* text)
{
    auto parser = CommandLineParser::Create(text);
    parser->AddOption(L"Debug", 1, false);
    parser->AddOption(L"UseCurrentDir", 2, false);
    parser->AddOption(L"ModelViewer", 1000, false);
    parser->AddOption(L"Mesh", 1001, true);
    parser->AddOption(L"Texture", 1002, true);
    return Parse(*parser);
}

// Short options a and b, x with a value, and a long option z with a value.
std::vector<RESULT> ParseShortOptions(const wchar_t* text)
{
    auto parser = CommandLineParser::Create(text);
    parser->AddShortOption(L'a', 10, false);
    parser->AddShortOption(L'b', 11, false);
    parser->AddShortOption(L'x', 20, true);
    // A one-letter name registered as a long option: /z and --z find it, but z inside a group such
    // as -az is an error.
    parser->AddOption(L"z", 30, true);
    return Parse(*parser);
}

const int OPT = CommandLineParser::RESULT_OPTION;
const int ARG = CommandLineParser::RESULT_ARGUMENT;
// End and error carry id 0 and an empty value, even right after an option that had both, as in
// --Mesh=box.
const RESULT END = {CommandLineParser::RESULT_END, 0, L""};
const RESULT ERR = {CommandLineParser::RESULT_ERROR, 0, L""};

} // namespace

TEST(CommandLineParser, SplitsByTheWindowsRules)
{
    struct CASE {
        const wchar_t* text;
        std::vector<std::wstring> arguments;
    };
    // Backslashes are special only in front of a quote: 2n of them give n and the quote toggles,
    // 2n+1 give n and a literal quote. In \\"a b" n is 1, so one backslash is kept, the quote
    // opens and the space stays inside. Even an empty pair of quotes makes an argument.
    const CASE cases[] = {
        {LR"(/Debug "--Mesh" a\"b)", {L"/Debug", L"--Mesh", L"a\"b"}},
        {LR"("x\\\\" y)", {LR"(x\\)", L"y"}},            // 4 backslashes, quote: 2 and the quote ends
        {LR"("x\\\" y")", {LR"(x\" y)"}},               // 3 backslashes, quote: 1 and a literal quote
        {LR"(a\\b c\)", {LR"(a\\b)", LR"(c\)"}},         // backslashes without a quote stay
        {LR"(\\"a b")", {LR"(\a b)"}},
        {LR"(\")", {L"\""}},
        {LR"("a\")", {L"a\""}},                           // unterminated after a literal quote
        {LR"(a"b c"d)", {L"ab cd"}},
        {LR"("a""b")", {L"ab"}},                          // a quote alone toggles, doubled ones too
        {LR"("""")", {L""}},
        {LR"("")", {L""}},
        {LR"(a "" b)", {L"a", L"", L"b"}},
        {LR"("unterminated quote)", {L"unterminated quote"}},
        {L"  leading   and trailing  ", {L"leading", L"and", L"trailing"}},
        {L"a\tb\nc\r\nd", {L"a", L"b", L"c", L"d"}},
        {L"\"tab\tinside\"", {L"tab\tinside"}},
        {L"", {}},
        {L"   ", {}},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Split(c.text), c.arguments) << std::string(c.text, c.text + std::wcslen(c.text));
}

TEST(CommandLineParser, QuotesArgumentsSoTheyComeBack)
{
    struct CASE {
        std::vector<std::wstring> arguments;
        const wchar_t* text;
    };
    const CASE cases[] = {
        {{L"plain", L"two words"}, LR"(plain "two words")"},
        {{L""}, LR"("")"},
        {{LR"(C:\dir\)"}, LR"(C:\dir\)"},
        {{LR"(C:\my dir\)"}, LR"("C:\my dir\\")"},
        {{L"say \"hi\""}, LR"("say \"hi\"")"},
        {{LR"(a\"b)"}, LR"("a\\\"b")"},
        {{}, L""},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(JoinCommandLine(c.arguments), c.text);
        EXPECT_EQ(Split(c.text), c.arguments);
    }
}

TEST(CommandLineParser, ArgvRoundTrip)
{
    const char* argv[] = {
        "/usr/games/tidewick", "plain", "", "with space", "tab\there", "quote\"inside", "trailing\\",
        "trailing space\\ ", "\\\\server\\share\\", "ends with quote\"", "\\\"", "a\\\\\"b", "\"", "   ",
        "--Mesh=x y", "zażółć gęślą jaźń", "\\\\\\",
    };
    const int argc = static_cast<int>(std::size(argv));
    const std::wstring line = BuildCommandLine(argc, const_cast<char**>(argv));
    const std::vector<std::wstring> expected = {
        L"plain", L"", L"with space", L"tab\there", L"quote\"inside", L"trailing\\", L"trailing space\\ ",
        L"\\\\server\\share\\", L"ends with quote\"", L"\\\"", L"a\\\\\"b", L"\"", L"   ", L"--Mesh=x y",
        L"zażółć gęślą jaźń", L"\\\\\\",
    };
    EXPECT_EQ(Split(line.c_str()), expected);
    // The program's own name is not part of the command line.
    EXPECT_EQ(BuildCommandLine(1, const_cast<char**>(argv)), L"");
}

TEST(CommandLineParser, GameOptions)
{
    struct CASE {
        const wchar_t* text;
        std::vector<RESULT> results;
    };
    // Only the first = separates name and value, so --Mesh=a=b gives a=b, and --Texture= gives an
    // empty value instead of an error. Without = the next argument is consumed, and if none is
    // left the result is an error. An option without a value refuses any =, even with nothing
    // after it.
    const CASE cases[] = {
        {LR"(/Debug "--Mesh" a\"b)", {{OPT, 1, L""}, {OPT, 1001, L"a\"b"}, END}},
        {L"--ModelViewer --Mesh box.mesh /Texture tex.dds /UseCurrentDir",
         {{OPT, 1000, L""}, {OPT, 1001, L"box.mesh"}, {OPT, 1002, L"tex.dds"}, {OPT, 2, L""}, END}},
        {L"--Mesh=box", {{OPT, 1001, L"box"}, END}},
        {L"/Mesh=box", {{OPT, 1001, L"box"}, END}},
        {L"--Mesh=a=b --Texture=", {{OPT, 1001, L"a=b"}, {OPT, 1002, L""}, END}},
        {L"--Mesh --Debug", {{OPT, 1001, L"--Debug"}, END}},  // the next argument, whatever it looks like
        {L"--Debug --Debug", {{OPT, 1, L""}, {OPT, 1, L""}, END}},
        {L"stray --Debug", {{ARG, 0, L"stray"}, {OPT, 1, L""}, END}},
        {L"\"\"", {{ARG, 0, L""}, END}},
        {L"", {END}},
        {L"  --Debug   ", {{OPT, 1, L""}, END}},
        {L"--Debug=1", {ERR}},
        {L"/Debug=", {ERR}},
        {L"--Mesh", {ERR}},
        {L"/Mesh", {ERR}},
        {L"--Debug --Texture", {{OPT, 1, L""}, ERR}},
        {L"-", {ERR}},
        {L"-D", {ERR}},
        {L"--", {ERR}},
        {L"/", {ERR}},
        {L"--debug", {ERR}},
        {L"/Unknown", {ERR}},
        {L"--Unknown=1", {ERR}},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(ParseGameOptions(c.text), c.results) << std::string(c.text, c.text + std::wcslen(c.text));
}

TEST(CommandLineParser, ShortOptionsAndGroups)
{
    struct CASE {
        const wchar_t* text;
        std::vector<RESULT> results;
    };
    // After one dash, letters are options until one takes a value; the rest of the group is then
    // that value. So -abxVALUE reports a, b and then x with VALUE, and in -xa the a is a value.
    // One leading = is dropped, so -x==v gives =v. With nothing left in the group x takes the next
    // argument, but -x= gives an empty value.
    const CASE cases[] = {
        {L"-a", {{OPT, 10, L""}, END}},
        {L"-ab -b", {{OPT, 10, L""}, {OPT, 11, L""}, {OPT, 11, L""}, END}},
        {L"-abx val rest", {{OPT, 10, L""}, {OPT, 11, L""}, {OPT, 20, L"val"}, {ARG, 0, L"rest"}, END}},
        {L"-abxVALUE", {{OPT, 10, L""}, {OPT, 11, L""}, {OPT, 20, L"VALUE"}, END}},
        {L"-bx=VALUE", {{OPT, 11, L""}, {OPT, 20, L"VALUE"}, END}},
        {L"-x==v", {{OPT, 20, L"=v"}, END}},
        {L"-xa", {{OPT, 20, L"a"}, END}},
        {L"-x= -a", {{OPT, 20, L""}, {OPT, 10, L""}, END}},
        {L"-x -a", {{OPT, 20, L"-a"}, END}},
        {L"-x", {ERR}},
        {L"-ax", {{OPT, 10, L""}, ERR}},
        {L"-az -a", {{OPT, 10, L""}, ERR}},
        {L"-q", {ERR}},
        {L"/a", {{OPT, 10, L""}, END}},
        {L"/x v", {{OPT, 20, L"v"}, END}},
        {L"/x=v", {{OPT, 20, L"v"}, END}},
        {L"/x", {ERR}},
        {L"/a=v", {ERR}},
        {L"/ab", {ERR}},       // no groups after a slash
        {L"/z=v", {{OPT, 30, L"v"}, END}},
        {L"/z v", {{OPT, 30, L"v"}, END}},
        {L"/q=v", {ERR}},
        {L"--z=v -a", {{OPT, 30, L"v"}, {OPT, 10, L""}, END}},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(ParseShortOptions(c.text), c.results) << std::string(c.text, c.text + std::wcslen(c.text));
}

TEST(CommandLineParser, LookupTakesTheFirstRecord)
{
    auto parser = CommandLineParser::Create(L"");
    EXPECT_EQ(parser->FindLongOption(L"Mesh"), nullptr);
    EXPECT_EQ(parser->FindShortOption(L'm'), nullptr);
    parser->AddOption(L"Mesh", 1001, true);
    // A second record under the same name does not replace the first, so the id stays 1001 and a
    // value is still expected.
    parser->AddOption(L"Mesh", 5, false);
    parser->AddShortOption(L'm', 7, false);
    parser->AddShortOption(L'm', 8, true);
    ASSERT_NE(parser->FindLongOption(L"Mesh"), nullptr);
    EXPECT_EQ(parser->FindLongOption(L"Mesh")->id, 1001);
    EXPECT_TRUE(parser->FindLongOption(L"Mesh")->takesValue);
    // Lookup compares case exactly, for long and short names alike.
    EXPECT_EQ(parser->FindLongOption(L"mesh"), nullptr);
    ASSERT_NE(parser->FindShortOption(L'm'), nullptr);
    EXPECT_EQ(parser->FindShortOption(L'm')->id, 7);
    EXPECT_EQ(parser->FindShortOption(L'M'), nullptr);
}
