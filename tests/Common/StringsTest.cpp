/*
 * Pins the text, path, number and file-magic helpers with tables of inputs and exact results. Many
 * helpers come in two forms, one that changes its argument or fills an output and one that returns
 * the result; where both are tested, they run on the same rows so they can't drift apart. Outputs
 * are usually preloaded with a marker such as "old", 77 or 42.0, which shows whether a call
 * replaced, partly filled or left alone the caller's variable. The parsers differ in exactly this
 * on failure, so the value checks matter as much as the result codes.
 */
#include "Common/Strings.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

using namespace common;

namespace {

// Makes text printable in trace labels; anything outside ASCII becomes '?', so labels of different
// cases may look alike.
std::string Narrow(const std::wstring& text)
{
    std::string result;
    for (const wchar_t ch : text)
        result += ch < 128 ? static_cast<char>(ch) : '?';
    return result;
}

} // namespace

TEST(StringsTest, TrimAndCase)
{
    // Spaces, tabs, carriage returns and line feeds go from both ends, while those between words
    // stay. Text of nothing but blanks becomes empty.
    const struct {
        std::wstring text;
        std::wstring trimmed;
    } trims[] = {
        {L"  a b \t\r\n", L"a b"}, {L" \t ", L""}, {L"", L""}, {L"x", L"x"}, {L"\nx y", L"x y"},
    };
    for (const auto& c : trims) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(Trimmed(c.text), c.trimmed);
        std::wstring inPlace = c.text;
        Trim(inPlace);
        EXPECT_EQ(inPlace, c.trimmed);
    }

    // Lowering reaches beyond ASCII, while digits and characters without case pass through.
    std::wstring text = L"MiXeD 12 \u00C4\U0001F600";
    ToLower(text);
    EXPECT_EQ(text, L"mixed 12 \u00E4\U0001F600");
    EXPECT_TRUE(EqualsNoCase(L"Config.CFG", L"config.cfg"));
    EXPECT_TRUE(EqualsNoCase(L"", L""));
    EXPECT_FALSE(EqualsNoCase(L"abc", L"abcd"));
    EXPECT_FALSE(EqualsNoCase(L"abc", L"abd"));
}

TEST(StringsTest, SmallTextOperations)
{
    EXPECT_EQ(CharToString(L'\u20AC'), L"\u20AC");
    // Both an even and an odd length are tried, as an odd one has a middle character that stays in
    // place.
    std::wstring text = L"abcd";
    Reverse(text);
    EXPECT_EQ(text, L"dcba");
    text = L"abc";
    Reverse(text);
    EXPECT_EQ(text, L"cba");

    EXPECT_TRUE(StartsWith(L"Config.cfg", L"Conf"));
    EXPECT_TRUE(StartsWith(L"abc", L""));
    EXPECT_TRUE(StartsWith(L"", L""));
    EXPECT_FALSE(StartsWith(L"Config", L"conf"));
    EXPECT_FALSE(StartsWith(L"ab", L"abc"));

    // The scan runs left to right and goes on behind each replacement. So "aaa" with "aa" to "b"
    // gives "ba", and "a" to "aa" ends instead of matching its own output again. An empty search
    // string matches nothing and leaves the text alone.
    const struct {
        std::wstring text, search, replacement, expected;
    } replaces[] = {
        {L"aaa", L"aa", L"b", L"ba"},
        {L"abc", L"", L"x", L"abc"},
        {L"aXa", L"a", L"aa", L"aaXaa"},
        {L"a.b.c", L".", L"\\", L"a\\b\\c"},
        {L"none", L"x", L"y", L"none"},
        {L"xx", L"x", L"", L""},
    };
    for (const auto& c : replaces) {
        SCOPED_TRACE(Narrow(c.text + L" / " + c.search));
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected);
    }
}

TEST(StringsTest, ConvertLineEndings)
{
    // Modes 1 to 3 select an ending; a mode outside that range gives an empty string.
    EXPECT_EQ(GetLineEnding(1), L"\r\n");
    EXPECT_EQ(GetLineEnding(2), L"\n");
    EXPECT_EQ(GetLineEnding(3), L"\r");
    EXPECT_EQ(GetLineEnding(0), L"");
    EXPECT_EQ(GetLineEnding(4), L"");

    // "\r\n" counts as one ending, but "\n\r" is two, and "\r\r\n" is a lone return followed by a
    // pair. Mode 0 returns the text unchanged rather than stripping its endings.
    const struct {
        std::wstring text;
        int mode;
        std::wstring expected;
    } cases[] = {
        {L"a\r\nb\rc\n", 2, L"a\nb\nc\n"},
        {L"a\r\nb\rc\n", 1, L"a\r\nb\r\nc\r\n"},
        {L"a\r\nb\rc\n", 3, L"a\rb\rc\r"},
        {L"a\r\nb\rc\n", 0, L"a\r\nb\rc\n"},
        {L"\n\r", 1, L"\r\n\r\n"},
        {L"\r\r\n", 2, L"\n\n"},
        {L"", 1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ConvertLineEndings(c.text, c.mode), c.expected);
    }
}

TEST(StringsTest, NextToken)
{
    // Collects tokens until the call returns false, then checks that the position stopped exactly
    // at the end of the text. With any set, each character of the separator string splits on its
    // own; otherwise the whole string must match.
    const auto collect = [](const std::wstring& text, const std::wstring& separator, bool any) {
        std::vector<std::wstring> tokens;
        std::wstring token;
        std::size_t pos = 0;
        while (any ? NextTokenAny(text, separator, token, pos) : NextToken(text, separator, token, pos))
            tokens.push_back(token);
        EXPECT_EQ(pos, text.size());
        return tokens;
    };
    using Tokens = std::vector<std::wstring>;
    // Separators at the start or next to each other yield empty tokens, but one at the very end
    // doesn't: "::a" gives two tokens and "a::" only one.
    EXPECT_EQ(collect(L"a::b::::c", L"::", false), (Tokens{L"a", L"b", L"", L"c"}));
    EXPECT_EQ(collect(L"a::", L"::", false), (Tokens{L"a"}));
    EXPECT_EQ(collect(L"::a", L"::", false), (Tokens{L"", L"a"}));
    EXPECT_EQ(collect(L"abc", L"x", false), (Tokens{L"abc"}));
    EXPECT_EQ(collect(L"", L"x", false), Tokens{});
    EXPECT_EQ(collect(L"a,b;c", L",;", true), (Tokens{L"a", L"b", L"c"}));
    EXPECT_EQ(collect(L",a;", L",;", true), (Tokens{L"", L"a"}));
    EXPECT_EQ(collect(L"a,;b", L",;", true), (Tokens{L"a", L"", L"b"}));

    std::wstring token = L"kept";
    std::size_t pos = 0;
    // An empty separator returns false even though text remains, so false alone doesn't mean that
    // the text was used up.
    EXPECT_FALSE(NextToken(L"abc", L"", token, pos));
    EXPECT_FALSE(NextTokenAny(L"abc", L"", token, pos));
    // A position past the end is refused too, and neither the token nor the position is touched.
    pos = 7;
    EXPECT_FALSE(NextToken(L"abc", L",", token, pos));
    EXPECT_FALSE(NextTokenAny(L"abc", L",", token, pos));
    EXPECT_EQ(token, L"kept");
    EXPECT_EQ(pos, 7u);

    // Starting at 1 skips the 'x'; the separator fills positions 3 and 4, so the next search
    // begins at 5.
    pos = 1;
    ASSERT_TRUE(NextToken(L"xab--cd", L"--", token, pos));
    EXPECT_EQ(token, L"ab");
    EXPECT_EQ(pos, 5u);
}

TEST(StringsTest, NaturalCompare)
{
    // Runs of digits compare as numbers, so 2 comes before 10, and spaces are ignored. Equal
    // numbers with different leading zeros are still told apart, with the longer run first, so
    // "007" sorts before "7". The result is exactly -1, 0 or 1, and swapping the arguments flips
    // its sign.
    const struct {
        bool ignoreCase;
        std::wstring a, b;
        int expected;
    } cases[] = {
        {false, L"item2", L"item10", -1},
        {false, L"item10", L"item2", 1},
        {false, L"a b", L"ab", 0},
        {false, L"ab", L"a  b", 0},
        {false, L"007", L"7", -1},
        {false, L"7", L"007", 1},
        {false, L"x12y", L"x12z", -1},
        {false, L"a1b2", L"a1b10", -1},
        {false, L"10", L"9", 1},
        {false, L"12", L"13", -1},
        {false, L"123", L"123", 0},
        {false, L"abc", L"ABC", 1},
        {true, L"abc", L"ABC", 0},
        {true, L"Item2", L"item10", -1},
        {false, L"", L"", 0},
        {false, L"", L"a", -1},
        {false, L"a", L"", 1},
        {false, L"ab", L"abc", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.a + L" <> " + c.b));
        EXPECT_EQ(NaturalCompare(c.ignoreCase, c.a, c.b), c.expected);
    }

    // No two names compare equal, "file02" and "file2" included, so the sorted order is fully
    // determined although std::sort isn't stable.
    std::vector<std::wstring> names = {L"file100", L"file10", L"file2", L"file20", L"file1", L"file02"};
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return NaturalCompare(false, a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::wstring>{L"file1", L"file02", L"file2", L"file10", L"file20", L"file100"}));
}

TEST(StringsTest, CodePageConversions)
{
    // The process's ANSI code page is expected to behave as 1252: both must give 0x80 for the euro
    // sign and 0x99 for the trade mark sign.
    for (const unsigned codePage : {static_cast<unsigned>(CP_ACP), 1252u}) {
        SCOPED_TRACE(codePage);
        std::string ansi = "old";
        EXPECT_TRUE(WideToAnsi(L"caf\u00E9 \u20AC\u2122", ansi, codePage));
        EXPECT_EQ(ansi, "caf\xE9 \x80\x99");

        ansi = "old";
        // Converting empty text succeeds and clears the output, which sets it apart from a
        // failure.
        EXPECT_TRUE(WideToAnsi(L"", ansi, codePage));
        EXPECT_EQ(ansi, "");

        // A character the code page lacks becomes its default character.
        ansi = "old";
        EXPECT_TRUE(WideToAnsi(L"a\u4E2Db", ansi, codePage));
        EXPECT_EQ(ansi, "a?b");
    }

    std::wstring wide = L"old";
    EXPECT_TRUE(AnsiToWide(std::string("caf\xE9 \x80\x99"), wide));
    EXPECT_EQ(wide, L"caf\u00E9 \u20AC\u2122");
    wide = L"old";
    EXPECT_TRUE(AnsiToWide(std::string(), wide));
    EXPECT_EQ(wide, L"");

    EXPECT_EQ(AnsiToWide("zlib \xE9"), L"zlib \u00E9");
    // The cast picks the pointer overload, which treats null as empty text.
    EXPECT_EQ(AnsiToWide(static_cast<const char*>(nullptr)), L"");

    // Every printable byte goes to a character and back unchanged.
    std::string all;
    // The five bytes left out have no character assigned in code page 1252.
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        if (byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
            all += static_cast<char>(byte);
    ASSERT_TRUE(AnsiToWide(all, wide));
    // Each byte must become exactly one character.
    EXPECT_EQ(wide.size(), all.size());
    std::string back;
    ASSERT_TRUE(WideToAnsi(wide, back, CP_ACP));
    EXPECT_EQ(back, all);
}

TEST(StringsTest, PathPieces)
{
    // A path is absolute with a leading separator or a colon in second place, so "C:a" counts and
    // "a\\b:c" doesn't. The directory runs up to and including the last backslash, slash or colon.
    const struct {
        std::wstring path;
        bool absolute;
        std::wstring directory;
    } paths[] = {
        {L"", false, L""},
        {L"\\a", true, L"\\"},
        {L"/a/b", true, L"/a/"},
        {L"C:\\a", true, L"C:\\"},
        {L"C:a", true, L"C:"},
        {L"a:", true, L"a:"},
        {L"a\\b:c", false, L"a\\b:"},
        {L"abc", false, L""},
        {L"a\\b/c", false, L"a\\b/"},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute);
        EXPECT_EQ(GetDirectory(c.path), c.directory);
    }

    // Either kind of slash counts as a separator already present, but a colon doesn't, so "C:"
    // gains a backslash. Empty text becomes a lone backslash.
    const struct {
        std::wstring path, withSeparator;
    } separators[] = {{L"", L"\\"}, {L"a", L"a\\"}, {L"a\\", L"a\\"}, {L"a/", L"a/"}, {L"C:", L"C:\\"}};
    for (const auto& c : separators) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(WithSeparator(c.path), c.withSeparator);
        std::wstring inPlace = c.path;
        AppendSeparator(inPlace);
        EXPECT_EQ(inPlace, c.withSeparator);
    }
}

TEST(StringsTest, GetAndRemoveExtension)
{
    // Only a dot behind the last separator counts, so "dir.x\\file" has no extension. For ".cfg"
    // the two functions don't complement each other: no extension is reported, yet removing it
    // leaves nothing.
    const struct {
        std::wstring path, extension, removed;
    } cases[] = {
        {L"file.cfg", L".cfg", L"file"},
        {L".cfg", L"", L""},
        {L"dir.x\\file", L"", L"dir.x\\file"},
        {L"dir.x/file", L"", L"dir.x/file"},
        {L"a/b.c.d", L".d", L"a/b.c"},
        {L"C:.x", L".x", L"C:"},
        {L"noext", L"", L"noext"},
        {L"a.b\\", L"", L"a.b\\"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(GetExtension(c.path), c.extension);
        EXPECT_EQ(RemoveExtension(c.path), c.removed);
    }
}

TEST(StringsTest, SplitPathRoot)
{
    // The three pieces joined give back the input. A network root takes in server and share with
    // the separator behind them, and the tail holds only a closing separator that isn't already
    // part of the root: "C:\\" is all root, while "C:\\x\\" ends in a tail.
    const struct {
        std::wstring path, root, middle, tail;
    } cases[] = {
        {L"", L"", L"", L""},
        {L"\\\\srv\\share\\d\\", L"\\\\srv\\share\\", L"d", L"\\"},
        {L"//srv/share/d/e", L"//srv/share/", L"d/e", L""},
        {L"\\\\srv\\share", L"\\\\srv\\share", L"", L""},
        {L"\\\\srv", L"\\\\srv", L"", L""},
        {L"\\a\\b", L"\\", L"a\\b", L""},
        {L"\\", L"\\", L"", L""},
        {L"C:\\x\\", L"C:\\", L"x", L"\\"},
        {L"C:\\", L"C:\\", L"", L""},
        {L"C:x\\y", L"C:", L"x\\y", L""},
        {L"C:", L"C:", L"", L""},
        {L"a\\b:c", L"", L"a\\b:c", L""},
        {L"a/b/", L"", L"a/b", L"/"},
        {L"a", L"", L"a", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        // The marker shows that all three outputs are set, the empty ones too.
        std::wstring root = L"x", middle = L"x", tail = L"x";
        SplitPathRoot(c.path, root, middle, tail);
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(middle, c.middle);
        EXPECT_EQ(tail, c.tail);
    }
}

TEST(StringsTest, NormalizePath)
{
    // A "." is dropped and ".." cancels the name before it; with no name left it stays, so two of
    // the three in "a\\b\\..\\..\\..\\c" cancel and one remains. The root and the closing
    // separator keep their slashes, as in "D:/y/", while pieces in between are joined with
    // backslashes. Empty pieces survive, and a root of just "C:" gets a separator.
    const struct {
        std::wstring path, expected;
    } cases[] = {
        {L"a\\.\\b\\..\\c", L"a\\c"},
        {L"D:/x/../y/", L"D:/y/"},
        {L"..\\a", L"..\\a"},
        {L"..\\..\\a", L"..\\..\\a"},
        {L"a\\\\b", L"a\\\\b"},
        {L"\\\\srv\\share\\d\\..", L"\\\\srv\\share\\"},
        {L".git\\x", L".git\\x"},
        {L"a/b/../../c", L"c"},
        {L"a\\b\\..\\..\\..\\c", L"..\\c"},
        {L"C:a\\..\\b", L"C:\\b"},
        {L"\\a\\.\\", L"\\a\\"},
        {L"x/./y", L"x\\y"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(NormalizePath(c.path), c.expected);
    }
}

TEST(StringsTest, CombinePath)
{
    // An absolute second path is returned exactly as given, with its dots left in. Otherwise the
    // two are joined with a separator and normalized: "D:\\d" and "..\\e" become "D:\\d\\..\\e"
    // and then "D:\\e". An empty base gains a separator too, so the result starts with a
    // backslash.
    const struct {
        std::wstring base, path, expected;
    } cases[] = {
        {L"", L"f", L"\\f"},
        {L"D:\\d", L"..\\e", L"D:\\e"},
        {L"base", L"D:\\x\\..", L"D:\\x\\.."},
        {L"base", L"\\abs\\.", L"\\abs\\."},
        {L"a/", L"b", L"a\\b"},
        {L"a\\b", L".\\c\\", L"a\\b\\c\\"},
        {L"Data", L"Titleset1\\Level05.dat", L"Data\\Titleset1\\Level05.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.base + L" + " + c.path));
        EXPECT_EQ(CombinePath(c.base, c.path), c.expected);
    }
}

TEST(StringsTest, IntegersToText)
{
    // Negative numbers get a minus sign and their magnitude in any radix, not their bit pattern:
    // -255 in octal is -377. INT_MIN is the hard case, since its magnitude doesn't fit a signed
    // 32-bit integer.
    const struct {
        std::int32_t value;
        std::uint32_t radix;
        std::wstring text;
    } signedCases[] = {
        {INT_MIN, 10, L"-2147483648"}, {INT_MAX, 10, L"2147483647"}, {255, 16, L"FF"}, {0, 10, L"0"},
        {-1, 16, L"-1"},               {INT_MAX, 36, L"ZIK0ZJ"},     {5, 2, L"101"},   {-255, 8, L"-377"},
        {INT_MIN, 16, L"-80000000"},
    };
    for (const auto& c : signedCases) {
        SCOPED_TRACE(Narrow(c.text));
        std::wstring out = L"old";
        ToString(out, c.value, c.radix);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(IntToText(c.value, c.radix), c.text);
    }

    // The largest value in radix 2 takes 32 digits, the longest text a 32-bit number can need. In
    // radix 3, 100 is 81 + 2 * 9 + 1, hence 10201.
    const struct {
        std::uint32_t value;
        std::uint32_t radix;
        std::wstring text;
    } unsignedCases[] = {
        {0xFFFFFFFFu, 16, L"FFFFFFFF"},
        {0xFFFFFFFFu, 2, L"11111111111111111111111111111111"},
        {0xFFFFFFFFu, 10, L"4294967295"},
        {0xFFFFFFFFu, 36, L"1Z141Z3"},
        {100, 3, L"10201"},
        {0, 16, L"0"},
        {0x1234ABCDu, 32, L"939AUD"},
    };
    for (const auto& c : unsignedCases) {
        SCOPED_TRACE(Narrow(c.text));
        std::wstring out = L"old";
        ToString(out, c.value, c.radix);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(UIntToText(c.value, c.radix), c.text);
    }

    // A byte is written as a number, not as the character with that code.
    const struct {
        unsigned char value;
        std::uint32_t radix;
        std::wstring text;
    } byteCases[] = {{0, 10, L"0"}, {255, 10, L"255"}, {255, 16, L"FF"}, {200, 2, L"11001000"}, {7, 10, L"7"}};
    for (const auto& c : byteCases) {
        SCOPED_TRACE(Narrow(c.text));
        std::wstring out = L"old";
        ToString(out, c.value, c.radix);
        EXPECT_EQ(out, c.text);
    }

    EXPECT_EQ(ToStringTwoDigits(0), L"00");
    EXPECT_EQ(ToStringTwoDigits(7), L"07");
    EXPECT_EQ(ToStringTwoDigits(10), L"10");
    // Two digits are a minimum width; longer numbers aren't cut.
    EXPECT_EQ(ToStringTwoDigits(123), L"123");
}

TEST(StringsTest, ParseUnsignedAndByte)
{
    // The result is 0 for success, -1 for a character that isn't a digit of the radix and -2 for
    // overflow. On failure the value keeps what was read before the offending digit: 429496729 *
    // 10 + 6 is 2^32, so 429496729 remains. Signs, blanks and prefixes aren't accepted; "0x10"
    // stops at the 'x' with 0.
    const struct {
        std::wstring text;
        std::uint32_t radix;
        int result;
        std::uint32_t value;
    } cases[] = {
        {L"FF", 16, 0, 255},
        {L"ff", 16, 0, 255},
        {L"4294967295", 10, 0, 4294967295u},
        {L"4294967296", 10, -2, 429496729},
        {L"FFFFFFFF0", 16, -2, 0xFFFFFFFFu},
        {L"-1", 10, -1, 0},
        {L"12a", 10, -1, 12},
        {L"19", 8, -1, 1},
        {L"0", 10, 0, 0},
        {L"z", 36, 0, 35},
        {L" 1", 10, -1, 0},
        {L"+1", 10, -1, 0},
        {L"0x10", 16, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        std::uint32_t value = 77;
        EXPECT_EQ(ParseUnsigned(value, c.text, c.radix), c.result);
        EXPECT_EQ(value, c.value);
    }
    // Empty text fails before the output is written, whereas a bad first character sets it to 0.
    std::uint32_t untouched = 77;
    EXPECT_EQ(ParseUnsigned(untouched, L"", 10), -1);
    EXPECT_EQ(untouched, 77u);

    // The same rules with a limit of 255: "256" stops at 25, and "100" in hex at 0x10 = 16, as one
    // more digit would make 256.
    const struct {
        std::wstring text;
        std::uint32_t radix;
        int result;
        unsigned char value;
    } byteCases[] = {
        {L"255", 10, 0, 255}, {L"256", 10, -2, 25}, {L"FF", 16, 0, 255}, {L"100", 16, -2, 16},
        {L"1 ", 10, -1, 1},   {L"z", 36, 0, 35},    {L"-1", 10, -1, 0},  {L"017", 8, 0, 15},
    };
    for (const auto& c : byteCases) {
        SCOPED_TRACE(Narrow(c.text));
        unsigned char value = 77;
        EXPECT_EQ(ParseByte(value, c.text, c.radix), c.result);
        EXPECT_EQ(value, c.value);
    }
    unsigned char byte = 77;
    EXPECT_EQ(ParseByte(byte, L"", 10), -1);
    EXPECT_EQ(byte, 77);
}

TEST(StringsTest, ParseInt)
{
    // The limit depends on the sign: 214748364 * 10 + 8 fits only as a negative number. The sign
    // is applied to partial results as well, so "-12x" leaves -12. A lone sign succeeds with 0,
    // but a second sign counts as a bad character.
    const struct {
        std::wstring text;
        std::uint32_t radix;
        int result;
        std::int32_t value;
    } cases[] = {
        {L"-2147483648", 10, 0, INT_MIN},
        {L"2147483647", 10, 0, INT_MAX},
        {L"+2147483647", 10, 0, INT_MAX},
        {L"2147483648", 10, -2, 214748364},
        {L"-2147483649", 10, -2, -214748364},
        {L"+7", 10, 0, 7},
        {L"-", 10, 0, 0},
        {L"+", 10, 0, 0},
        {L"-ff", 16, 0, -255},
        {L"-80000000", 16, 0, INT_MIN},
        {L"80000000", 16, -2, 0x8000000},
        {L"--1", 10, -1, 0},
        {L"-12x", 10, -1, -12},
        {L" 5", 10, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        std::int32_t value = 77;
        EXPECT_EQ(ParseInt(value, c.text, c.radix), c.result);
        EXPECT_EQ(value, c.value);
    }
    std::int32_t untouched = 77;
    EXPECT_EQ(ParseInt(untouched, L"", 10), -1);
    EXPECT_EQ(untouched, 77);
}

TEST(StringsTest, ParseDouble)
{
    // Leading spaces and tabs are skipped, digits may be missing on one side of the point, and 'd'
    // or 'D' works as an exponent mark like 'e', so "+3D-1" is 0.3.
    const struct {
        std::wstring text;
        double value;
    } good[] = {
        {L" -1.5e3", -1500.0}, {L"\t2", 2.0},       {L"5.", 5.0},       {L".5", 0.5},
        {L"1d5", 100000.0},    {L"+3D-1", 0.3},     {L"1E+2", 100.0},   {L"-0.25", -0.25},
        {L"007", 7.0},         {L"1e-3", 0.001},    {L"  \t 12.75", 12.75},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(Narrow(c.text));
        double value = 42.0;
        EXPECT_EQ(ParseDouble(c.text, value), 0);
        EXPECT_DOUBLE_EQ(value, c.value);
    }

    // The whole text must be a plain decimal number. Several of these, such as "0x10", "inf",
    // "nan" and "\n1", would pass the C library's strtod, so handing the text straight to it would
    // break this test.
    const std::wstring bad[] = {L"",    L"   ",  L"1e",   L"1e+", L"+",   L".",   L"1 ",   L"0x10", L"-",
                                L"e5",  L"1.2.3", L"inf", L"nan", L"1,5", L"+-1", L"1e5.", L"\n1",  L"1f"};
    for (const auto& text : bad) {
        SCOPED_TRACE(Narrow(text));
        double value = 42.0;
        EXPECT_EQ(ParseDouble(text, value), -1);
        // Unlike the integer parsers, a failure leaves no partial value behind.
        EXPECT_EQ(value, 42.0);
    }
}

TEST(StringsTest, DoubleToText)
{
    // Six significant digits with trailing zeros dropped, as printf's %g does: 100000 is still
    // written out, while 1000000 and 0.00001 switch to an exponent. Text made this way can't
    // always be parsed back to the same double.
    const struct {
        double value;
        std::wstring text;
    } cases[] = {
        {1.5, L"1.5"},       {0.1, L"0.1"},       {1e20, L"1e+20"},          {123456789.0, L"1.23457e+08"},
        {0.0, L"0"},         {-2.5, L"-2.5"},     {100000.0, L"100000"},     {1000000.0, L"1e+06"},
        {0.0001, L"0.0001"}, {0.00001, L"1e-05"}, {1.0 / 3.0, L"0.333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(DoubleToText(c.value), c.text);
        std::wstring out = L"old";
        ToString(out, c.value);
        EXPECT_EQ(out, c.text);
    }
    // Widening 0.1f gives about 0.1000000015, which six digits round back to 0.1.
    EXPECT_EQ(DoubleToText(static_cast<double>(0.1f)), L"0.1");
}

TEST(StringsTest, ParseBool)
{
    // The variable starts at the opposite value, so the check proves that it was written.
    for (const wchar_t* word : {L"0", L"f", L"F", L"false", L"False", L"FALSE"}) {
        bool value = true;
        EXPECT_TRUE(ParseBool(word, value));
        EXPECT_FALSE(value);
    }
    for (const wchar_t* word : {L"1", L"t", L"T", L"true", L"True", L"TRUE"}) {
        bool value = false;
        EXPECT_TRUE(ParseBool(word, value));
        EXPECT_TRUE(value);
    }
    // Only the listed spellings count: mixed case such as "tRUE", surrounding blanks and other
    // numbers are refused, and the caller's value stays as its default.
    for (const wchar_t* word : {L"", L"yes", L"TRUE ", L" true", L"tRUE", L"2", L"true1", L"fALSE"}) {
        SCOPED_TRACE(Narrow(word));
        bool value = true;
        EXPECT_FALSE(ParseBool(word, value));
        EXPECT_TRUE(value);
    }
}

TEST(StringsTest, NumericHelpers)
{
    // Zero has no set bit but gives 0 just like 1, so a caller that must tell them apart has to
    // test for zero first.
    const struct {
        std::uint32_t value, highest;
    } bits[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {256, 8}, {0x80000000u, 31}, {0xFFFFFFFFu, 31}};
    for (const auto& c : bits) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(HighestBitIndex(c.value), c.highest);
    }
    // Counts of 32 and above give a full mask. They need a case of their own, because shifting a
    // 32-bit value by 32 or more is undefined in C++.
    const struct {
        std::uint32_t count, mask;
    } masks[] = {{0, 0}, {1, 1}, {8, 255}, {31, 0x7FFFFFFFu}, {32, 0xFFFFFFFFu}, {100, 0xFFFFFFFFu}};
    for (const auto& c : masks) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(LowBitMask(c.count), c.mask);
    }

    EXPECT_EQ(Floor(2.7f), 2.0f);
    // Rounds down, not toward zero, which would give -2.
    EXPECT_EQ(Floor(-2.5f), -3.0f);
    EXPECT_EQ(Sqrt(16.0f), 4.0f);
    // NaN compares unequal even to itself, so isnan is needed here.
    EXPECT_TRUE(std::isnan(Sqrt(-1.0f)));
}

TEST(StringsTest, CompareMagic)
{
    const unsigned char archive[16] = {'Z', 'K', 'Q', 'V', 'F', 'S', '1', '0', 3, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_EQ(VFS_CompareMagic(archive, 8), 0);
    // Only the magic is compared, however long the buffer.
    EXPECT_EQ(VFS_CompareMagic(archive, sizeof archive), 0);
    // A length below 8 compares only that many bytes, and a length of 0 therefore matches
    // anything.
    EXPECT_EQ(VFS_CompareMagic("ZKQxxxxx", 3), 0);
    EXPECT_EQ(VFS_CompareMagic("", 0), 0);
    // The sign tells how the buffer's first differing byte compares with the magic's: '1' is above
    // '0', '!' is below it, and 'P' is below 'Z'.
    EXPECT_GT(VFS_CompareMagic("ZKQVFS11", 8), 0);
    EXPECT_LT(VFS_CompareMagic("ZKQVFS0!", 8), 0);
    EXPECT_LT(VFS_CompareMagic("PK\x03\x04xxxx", 8), 0);
}

TEST(StringsTest, Globals)
{
    EXPECT_TRUE(g_EmptyWString.empty());
    EXPECT_NE(g_CLocale, static_cast<locale_t>(0));
    // The address is compared, not the text: an unknown mode returns a reference to this one
    // shared object, so changing the global would change that result as well.
    EXPECT_EQ(&GetLineEnding(9), &g_EmptyWString);
}
