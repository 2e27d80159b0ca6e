/*
 * Drives the tokenizer with tables of short texts and compares token kinds, texts, positions,
 * error messages and number conversions with fixed expectations. Most tests build a Tokenizer over
 * a text, call Next to move to a token and then query it; the current token stays put until the
 * next call. Scan collects a whole text for the table tests, while PositionOf and MessageOf turn
 * thrown errors into values that can be compared. The last test closes the loop by escaping a text
 * and reading it back.
 */
#include "Common/Tokenizer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;
using common::TOKEN_KIND;
using common::Tokenizer;

namespace {

// The defaulted comparison covers kind and text, which lets whole token vectors be compared with
// EXPECT_EQ. Position is not part of it and is checked separately.
struct TOKEN {
    TOKEN_KIND kind;
    std::wstring text;
    bool operator==(const TOKEN&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TOKEN. Without it
// a failed comparison would show raw bytes instead of a kind and a text.
void PrintTo(const TOKEN& t, std::ostream* os)
{
    for (const wchar_t* name = Tokenizer::GetKindName(t.kind); *name != 0; ++name)
        *os << static_cast<char>(*name);
    *os << " \"";
    for (const wchar_t c : t.text)
        *os << (c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\u" + std::to_string(unsigned(c)));
    *os << '"';
}

// Returns the tokens up to the end of data, leaving that last one out. Errors are not caught here;
// the test of lexical faults relies on them reaching it.
std::vector<TOKEN> Scan(const std::wstring& text, unsigned flags)
{
    Tokenizer t(text, flags);
    std::vector<TOKEN> tokens;
    // Next has to run before the first check, because a new tokenizer already reports END_OF_DATA
    // and the loop would otherwise stop at once.
    for (t.Next(); t.GetKind() != common::TOKEN_END_OF_DATA; t.Next())
        tokens.push_back({t.GetKind(), t.GetString()});
    return tokens;
}

// Positions are seen only through errors raised at the current token.
common::TOKEN_POSITION PositionOf(const Tokenizer& t)
{
    try {
        t.ThrowUnknownError();
    } catch (const common::TokenizerError& e) {
        // Only the exception is used up here. The tokenizer keeps its current token, so a caller
        // can ask for a position and then go on with Next.
        return e.GetPosition();
    }
}

// Takes row, column and character index in the order the tables list them. TOKEN_POSITION itself
// is initialised with the character index first, so the two orders must not be mixed.
void ExpectPosition(const common::TOKEN_POSITION& p, std::uint32_t row, std::uint32_t col, std::uint32_t ch)
{
    EXPECT_EQ(p.Row, row);
    EXPECT_EQ(p.Column, col);
    EXPECT_EQ(p.CharIndex, ch);
}

const TOKEN_KIND SYM = common::TOKEN_SYMBOL;
const TOKEN_KIND INT = common::TOKEN_INTEGER;
const TOKEN_KIND FLT = common::TOKEN_FLOAT;
const TOKEN_KIND CHR = common::TOKEN_CHARACTER;
const TOKEN_KIND IDN = common::TOKEN_IDENTIFIER;
const TOKEN_KIND STR = common::TOKEN_STRING;
const TOKEN_KIND EOL = common::TOKEN_END_OF_LINE;

// One text, the flags given to the constructor, and the tokens Scan should return, without the
// closing END_OF_DATA.
struct LEX_CASE {
    std::wstring input;
    unsigned flags;
    std::vector<TOKEN> tokens;
};

TEST(Tokenizer, LexesTheTokensOfEachKind)
{
    // The number rows show how kinds are chosen. 0x1E is an integer because the 0x prefix makes E
    // a digit, but -0x1E is a float, since after a sign the E counts as an exponent mark. A lone
    // sign is an integer token, and .5 splits into a symbol and 5. 1.2.3 is one float token here
    // and is refused only on conversion. The s suffix on one string keeps the text after its
    // embedded zero character.
    const LEX_CASE cases[] = {
        {L"", 0, {}},
        {L" \t\r\v\n // line\n /* block\n */ \xFFFE", 0, {}},
        {L"a/b", 0, {{IDN, L"a"}, {SYM, L"/"}, {IDN, L"b"}}},
        {L"a//b", 0, {{IDN, L"a"}}},
        {L"a/", 0, {{IDN, L"a"}, {SYM, L"/"}}},
        {L"a/**/b /*/ */c /***/d /* / * */e", 0, {{IDN, L"a"}, {IDN, L"b"}, {IDN, L"c"}, {IDN, L"d"}, {IDN, L"e"}}},
        {L"/* a /* b */ c", 0, {{IDN, L"c"}}},
        {L"Name = 12;", 0, {{IDN, L"Name"}, {SYM, L"="}, {INT, L"12"}, {SYM, L";"}}},
        {L"_a1 B_2 x9y", 0, {{IDN, L"_a1"}, {IDN, L"B_2"}, {IDN, L"x9y"}}},
        {L"!#$%&()*,.:;<=>?@[\\]^`{|}~", 0,
         {{SYM, L"!"}, {SYM, L"#"}, {SYM, L"$"}, {SYM, L"%"}, {SYM, L"&"}, {SYM, L"("}, {SYM, L")"},
          {SYM, L"*"}, {SYM, L","}, {SYM, L"."}, {SYM, L":"}, {SYM, L";"}, {SYM, L"<"}, {SYM, L"="},
          {SYM, L">"}, {SYM, L"?"}, {SYM, L"@"}, {SYM, L"["}, {SYM, L"\\"}, {SYM, L"]"}, {SYM, L"^"},
          {SYM, L"`"}, {SYM, L"{"}, {SYM, L"|"}, {SYM, L"}"}, {SYM, L"~"}}},
        {L"1e-5 2.5 1.2.3 5d 0x1E 0X1d 12abc + - -x .5 12_3 7,8", 0,
         {{FLT, L"1e-5"}, {FLT, L"2.5"}, {FLT, L"1.2.3"}, {FLT, L"5d"}, {INT, L"0x1E"}, {INT, L"0X1d"},
          {INT, L"12abc"}, {INT, L"+"}, {INT, L"-"}, {INT, L"-x"}, {SYM, L"."}, {INT, L"5"}, {INT, L"12"},
          {IDN, L"_3"}, {INT, L"7"}, {SYM, L","}, {INT, L"8"}}},
        {L"-0x1E +0x10", 0, {{FLT, L"-0x1E"}, {INT, L"+0x10"}}},
        {L"'a' '\\n' ''' '\\x41' '\n' '\"'", 0,
         {{CHR, L"a"}, {CHR, L"\n"}, {CHR, L"'"}, {CHR, L"A"}, {CHR, L"\n"}, {CHR, L"\""}}},
        {L"\"\" \"a b\" \"say \\\"hi\\\"\"", 0, {{STR, L""}, {STR, L"a b"}, {STR, L"say \"hi\""}}},
        {L"\"\\n\\t\\v\\b\\r\\f\\a\\0\\\"\\'\\?\\\\\\x41\\x7e\\xfF\"", 0,
         {{STR, L"\n\t\v\b\r\f\a\0\"'?\\A~\xFF"s}}},
        {L"\"// not /* a comment\" 'x'", 0, {{STR, L"// not /* a comment"}, {CHR, L"x"}}},
        {L"\"\x100\xFEFF\x7F\"", 0, {{STR, L"\x100\xFEFF\x7F"}}},
        {L"a\nb // c\nd /* \n */ e\r\n", Tokenizer::FLAG_END_OF_LINE,
         {{IDN, L"a"}, {EOL, L"\n"}, {IDN, L"b"}, {EOL, L"\n"}, {IDN, L"d"}, {IDN, L"e"}, {EOL, L"\n"}}},
        {L"\"a\r\nb\" \"\n\"", Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS, {{STR, L"a\r\nb"}, {STR, L"\n"}}},
        // Line continuations vanish anywhere, several in a row too.
        {L"\"ab\\\r\ncd\" \"ab\\\ncd\" \"a\\\n\\\r\nb\"", 0, {{STR, L"abcd"}, {STR, L"abcd"}, {STR, L"ab"}}},
        {L"ab\\\ncd 1\\\r\n2", 0, {{IDN, L"abcd"}, {INT, L"12"}}},
        {L"\\\rx \\ y\\", 0, {{SYM, L"\\"}, {IDN, L"x"}, {SYM, L"\\"}, {IDN, L"y"}, {SYM, L"\\"}}},
        {L"// comment \\\n still comment\nx", 0, {{IDN, L"x"}}},
        // An escaped backslash at the end of a line keeps the line break.
        {L"\"a\\\\\r\nb\"", Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS, {{STR, L"a\\\r\nb"}}},
        {L"\"\U0001F600x\U00010000\" '\U0010FFFF'", 0, {{STR, L"\U0001F600x\U00010000"}, {CHR, L"\U0010FFFF"}}},
    };
    // The loop variable must stay a reference into the array, because the row number in the
    // failure text comes from subtracting addresses.
    for (const LEX_CASE& c : cases)
        EXPECT_EQ(Scan(c.input, c.flags), c.tokens) << "input #" << (&c - cases);
}

// Before the first Next the tokenizer stands at row 1, column 0, character 0, so the first
// character read gets column 1 and index 1. Calling Next past the end is allowed and keeps giving
// END_OF_DATA.
TEST(Tokenizer, EndOfDataRepeatsAndStartsTheTokenizer)
{
    for (const std::wstring& text : {L""s, L"x"s, L"  // c"s}) {
        Tokenizer t(text, 0);
        EXPECT_EQ(t.GetKind(), common::TOKEN_END_OF_DATA);
        ExpectPosition(PositionOf(t), 1, 0, 0);
        // This text holds one token, which has to be consumed before the repeated end-of-data
        // checks below apply.
        if (text == L"x") {
            t.Next();
            EXPECT_EQ(t.GetKind(), common::TOKEN_IDENTIFIER);
        }
        for (int i = 0; i < 3; ++i) {
            t.Next();
            EXPECT_EQ(t.GetKind(), common::TOKEN_END_OF_DATA);
            EXPECT_EQ(t.GetString(), L"");
        }
    }
}

// Rows, columns and character indexes start at 1 and count UTF-16 units, so U+1F600 takes two. In
// the quoted row with it, the quote is 1, the pair 2 and 3, the closing quote 4, the space 5 and x
// 6.
TEST(Tokenizer, PositionsCountCodeUnitsRowsAndColumns)
{
    struct CASE {
        std::wstring text;
        // Counted from zero: index 1 means two calls of Next. In the end-of-data rows that second
        // call runs past the only token.
        int tokenIndex;
        std::uint32_t row, col, ch;
    };
    const CASE cases[] = {
        {L"ab", 0, 1, 1, 1},
        {L"ab\n  cd", 1, 2, 3, 6},
        {L"a\nb", 1, 2, 1, 3},
        // The CR of a continuation counts in the character index only.
        {L"\"a\\\nb\" x", 1, 2, 4, 8},
        {L"\"a\\\r\nb\" x", 1, 2, 4, 9},
        {L"\"\U0001F600\" x", 1, 1, 6, 6},
        // End of data reports the last character.
        {L"ab ", 1, 1, 3, 3},
        {L"ab\\\n", 1, 2, 0, 4},
    };
    for (const CASE& c : cases) {
        Tokenizer t(c.text, 0);
        for (int i = 0; i <= c.tokenIndex; ++i)
            t.Next();
        SCOPED_TRACE(&c - cases);
        ExpectPosition(PositionOf(t), c.row, c.col, c.ch);
    }
}

TEST(Tokenizer, LongTokensAndCommentsKeepTextsAndPositions)
{
    // Each token is checked with its text and its start; the last one is x.
    struct CASE {
        std::wstring text;
        std::vector<TOKEN> tokens;
        std::uint32_t row, col, ch;
    };
    const CASE cases[] = {
        {L"abc\\\ndef\\\r\nghi x", {{IDN, L"abcdefghi"}, {IDN, L"x"}}, 3, 5, 16},
        {L"1.5e\\\n-3 0x1E\\\nd x", {{FLT, L"1.5e-3"}, {INT, L"0x1Ed"}, {IDN, L"x"}}, 3, 3, 18},
        {L"\"abc\\tdef\\\\\U0001F600ghi\" x", {{STR, L"abc\tdef\\\U0001F600ghi"}, {IDN, L"x"}}, 1, 19, 19},
        {L"\"ab\xD83D\xDE00" L"cd\" x", {{STR, L"ab\U0001F600cd"}, {IDN, L"x"}}, 1, 10, 10},
        {L"// \U0001F600\U0001F600 ab\nx", {{IDN, L"x"}}, 2, 1, 12},
        {L"// ab \\\n cd\nx", {{IDN, L"x"}}, 3, 1, 13},
        {L"/* \U0001F600 * / \n ** */ x", {{IDN, L"x"}}, 2, 8, 19},
        {L"/* ab \\\r\n*\\\n/ x", {{IDN, L"x"}}, 3, 3, 15},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Scan(c.text, 0), c.tokens);
        // A second tokenizer walks to the last token, since Scan returns texts but no positions.
        Tokenizer t(c.text, 0);
        for (std::size_t i = 0; i < c.tokens.size(); ++i)
            t.Next();
        ExpectPosition(PositionOf(t), c.row, c.col, c.ch);
    }
}

TEST(Tokenizer, ContinuationInsideAStringAfterLongPadding)
{
    // A line continued inside a string, at shifting offsets of a long text: the
    // string joins its halves and the next token's position counts the new row.
    for (std::size_t pad = 4088; pad <= 4096; ++pad) {
        // The padding moves the string across the 4096th character. With pad 4092 the CR is
        // character 4096 and the LF 4097, so the pair is split exactly there. The next token c is
        // the ninth character after the padding, hence pad + 9 below, and stands at column 4 of
        // row 2 after b, the quote and a space.
        const std::wstring text = std::wstring(pad, L' ') + L"\"a\\\r\nb\" c";
        Tokenizer t(text, 0);
        t.Next();
        EXPECT_EQ(t.GetKind(), common::TOKEN_STRING) << pad;
        EXPECT_EQ(t.GetString(), L"ab") << pad;
        t.Next();
        ExpectPosition(PositionOf(t), 2, 4, static_cast<std::uint32_t>(pad + 9));
    }
}

struct ERROR_CASE {
    std::wstring input;
    unsigned flags;
    std::wstring message;
    std::uint32_t row, col, ch;
};

// An error is placed at the start of the token or comment it occurs in, not where reading stopped.
// For x, a line break, two spaces and an open string, that is row 2, column 3, character 5.
TEST(Tokenizer, LexicalFaultsThrowAtTheTokenStart)
{
    // Without FLAG_LINE_BREAKS_IN_STRINGS a CR or LF ends the string with the same message as the
    // end of the text. In '' the second quote is taken as the character, so it is the closing
    // quote that is missing. A \x escape cut off by the end of the text and one followed by a
    // non-hex character give different messages. Outside strings U+1F600 is reported by its first
    // surrogate, 0xD83D.
    const ERROR_CASE cases[] = {
        {L"\"abc", 0, L"Unexpected end of data inside string constant.", 1, 1, 1},
        {L"x\n  \"ab\ncd\"", 0, L"Unexpected end of data inside string constant.", 2, 3, 5},
        {L"\"a\rb\"", 0, L"Unexpected end of data inside string constant.", 1, 1, 1},
        {L"\"a\r\nb", Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS, L"Unexpected end of data inside string constant.", 1, 1, 1},
        {L"a\n\"x", 0, L"Unexpected end of data inside string constant.", 2, 1, 3},
        {L"'", 0, L"Unexpected end of data inside character constant.", 1, 1, 1},
        {L" 'a", 0, L"Unexpected end of data inside character constant.", 1, 2, 2},
        {L"'ab'", 0, L"End of character constant expected: '", 1, 1, 1},
        {L"''", 0, L"Unexpected end of data inside character constant.", 1, 1, 1},
        {L"a /* abc", 0, L"Unfinished comment /* */", 1, 3, 3},
        {L"/*/", 0, L"Unfinished comment /* */", 1, 1, 1},
        {L"/* *", 0, L"Unfinished comment /* */", 1, 1, 1},
        {L"a \xE9", 0, L"Unrecognized character (code=0xE9): '\xE9'.", 1, 3, 3},
        {L"\x100", 0, L"Unrecognized character (code=0x100): '\x100'.", 1, 1, 1},
        {L"\t\xFEFF", 0, L"Unrecognized character (code=0xFEFF): '\xFEFF'.", 1, 2, 2},
        {L"\x01", 0, L"Unrecognized character (code=0x1): '\x01'.", 1, 1, 1},
        {L"\U0001F600", 0, L"Unrecognized character (code=0xD83D): '\xD83D'.", 1, 1, 1},
        {L"\"\\", 0, L"Unexpected and of data inside escape sequence.", 1, 1, 1},
        {L"\"\\x", 0, L"Unexpected and of data inside escape sequence.", 1, 1, 1},
        {L"\"\\x4", 0, L"Unexpected and of data inside escape sequence.", 1, 1, 1},
        {L"'\\", 0, L"Unexpected and of data inside escape sequence.", 1, 1, 1},
        {L"\"\\x4\"", 0, L"Invalid hexadecimal escape sequence.", 1, 1, 1},
        {L"\"\\xg1\"", 0, L"Invalid hexadecimal escape sequence.", 1, 1, 1},
        {L"\"\\q\"", 0, L"Unknown escape sequence: \\q", 1, 1, 1},
        {L"'\\N'", 0, L"Unknown escape sequence: \\N", 1, 1, 1},
    };
    for (const ERROR_CASE& c : cases) {
        SCOPED_TRACE(&c - cases);
        try {
            Scan(c.input, c.flags);
            // Reached only when Scan returns normally; without it a row that no longer throws
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const common::TokenizerError& e) {
            ASSERT_EQ(e.GetLines().size(), 1u);
            const std::wstring& line = e.GetLines()[0];
            const std::wstring tail = L"Tokenizer(row=" + std::to_wstring(c.row) + L", col=" + std::to_wstring(c.col) +
                                      L", char=" + std::to_wstring(c.ch) + L") " + c.message;
            // The text up to the first "] " names the source and is skipped; everything after it
            // must match exactly.
            EXPECT_EQ(line.substr(line.find(L"] ") + 2), tail);
            ExpectPosition(e.GetPosition(), c.row, c.col, c.ch);
        }
    }
}

TEST(TokenizerError, LineNamesTheSourceAndCopiesKeepThePosition)
{
    // The values are character index 41, row 3 and column 7, while the formatted line prints row
    // and column first.
    const common::TOKEN_POSITION at{41, 3, 7};
    const common::TokenizerError error(at, L"Expected: String");
    const std::wstring line = error.GetLines().at(0);
    EXPECT_EQ(line.rfind(L"[Tokenizer,", 0), 0u);
    EXPECT_EQ(line.substr(line.find(L"] ")), L"] Tokenizer(row=3, col=7, char=41) Expected: String");

    const common::TokenizerError bare(at, L"");
    EXPECT_EQ(bare.GetLines().at(0).substr(bare.GetLines().at(0).find(L"] ")), L"] Tokenizer(row=3, col=7, char=41)");

    try {
        // Throwing copies the object. Catching it first as the base Error and then as its own type
        // shows that the lines survive both ways and the position survives in the copy.
        throw error;
    } catch (const common::Error& e) {
        EXPECT_EQ(e.GetLines(), error.GetLines());
    }
    try {
        throw error;
    } catch (const common::TokenizerError& e) {
        EXPECT_EQ(e.GetLines(), error.GetLines());
        ExpectPosition(e.GetPosition(), 3, 7, 41);
    }
}

// Runs f and returns the error text behind the position, or nullopt if nothing was thrown. Other
// exception types pass through and fail the test. The error must carry a message, since the cut is
// made at the ") " that separates it from the position.
template <typename F>
std::optional<std::wstring> MessageOf(F&& f)
{
    try {
        f();
    } catch (const common::TokenizerError& e) {
        const std::wstring& line = e.GetLines().at(0);
        // The search for ") " starts at "Tokenizer(" so that a bracket in the source prefix cannot
        // be taken for the end of the position.
        return line.substr(line.find(L") ", line.find(L"Tokenizer(")) + 2);
    }
    return std::nullopt;
}

// The expectation methods only test the current token and never advance, so one token serves a
// whole series of checks, failed ones included. Identifier names are case-sensitive: Name does not
// match name.
TEST(Tokenizer, ExpectationsNameWhatWasWanted)
{
    Tokenizer t(L"name", 0);
    t.Next();
    EXPECT_EQ(MessageOf([&] { t.Expect(common::TOKEN_IDENTIFIER); }), std::nullopt);
    EXPECT_EQ(MessageOf([&] { t.Expect(common::TOKEN_STRING); }), L"Expected: String");
    EXPECT_EQ(MessageOf([&] { t.ExpectEither(common::TOKEN_STRING, common::TOKEN_IDENTIFIER); }), std::nullopt);
    EXPECT_EQ(MessageOf([&] { t.ExpectEither(common::TOKEN_INTEGER, common::TOKEN_FLOAT); }),
              L"Expected: Integer number or Float number");
    EXPECT_EQ(MessageOf([&] { t.ExpectIdentifier(L"name"); }), std::nullopt);
    EXPECT_EQ(MessageOf([&] { t.ExpectIdentifier(L"Name"); }), L"Expected identifier: Name");
    EXPECT_EQ(MessageOf([&] { t.ExpectSymbol(L'='); }), L"Expected symbol: =");
    EXPECT_EQ(MessageOf([&] { t.ThrowError(L"Invalid blend mode."); }), L"Invalid blend mode.");
    EXPECT_EQ(MessageOf([&] { t.ThrowUnknownError(); }), L"Unknown error");
    EXPECT_EQ(t.GetString(), L"name");

    Tokenizer s(L"= \"=\"", 0);
    s.Next();
    EXPECT_EQ(MessageOf([&] { s.ExpectSymbol(L'='); }), std::nullopt);
    EXPECT_EQ(MessageOf([&] { s.ExpectSymbol(L';'); }), L"Expected symbol: ;");
    s.Next();
    // The current token is now the string "=", whose text matches but whose kind does not, so it
    // is refused as a symbol.
    EXPECT_EQ(MessageOf([&] { s.ExpectSymbol(L'='); }), L"Expected symbol: =");
}

TEST(Tokenizer, KindNames)
{
    const wchar_t* names[] = {L"End of data", L"End of line", L"Symbol", L"Integer number", L"Float number",
                              L"Character constant", L"Identifier", L"Keyword", L"String", L"Unknown"};
    // The array index is the numeric value of the kind, so reordering the kinds breaks this test.
    // Values beyond the named ones, up to the largest unsigned, give Unknown.
    for (unsigned kind = 0; kind < 10; ++kind)
        EXPECT_STREQ(Tokenizer::GetKindName(kind), names[kind]);
    EXPECT_STREQ(Tokenizer::GetKindName(0xFFFFFFFFu), L"Unknown");
}

enum GETTER { GET_UNSIGNED, GET_BYTE, GET_INT, GET_FLOAT };

// A null message means the conversion succeeds and value is compared; otherwise the message must
// match and value is ignored. A double holds every 32-bit signed or unsigned integer and every
// float exactly, so one field serves all getters.
struct CONVERSION_CASE {
    std::wstring input;
    GETTER getter;
    double value;
    const wchar_t* message;
};

const wchar_t* const NOT_UNSIGNED = L"Cannot convert tstring to unsigned integer number.";
const wchar_t* const NOT_SIGNED = L"Cannot convert tstring to signed integer number.";
const wchar_t* const NOT_FLOAT = L"Cannot convert tstring to float number.";

// A 0x prefix means hexadecimal and a leading 0 octal, also behind a sign: 017 is 15, -010 is -8,
// and 08 fails because 8 is no octal digit. GetByte reports values above 255 with the unsigned
// message. GetUnsigned refuses even a plus sign.
TEST(Tokenizer, ConvertsTokensByThePrefixRules)
{
    // GetUnsigned also converts a quoted string, while GetFloat checks the kind first and accepts
    // number tokens only. 0x10 passes that check as an integer and then fails to convert. In 1d5
    // the d works as an exponent mark, giving 100000. For GetInt a lone minus reads as 0 and a
    // lone plus is refused.
    const CONVERSION_CASE cases[] = {
        {L"0x1F", GET_UNSIGNED, 31, nullptr},
        {L"0X1f", GET_UNSIGNED, 31, nullptr},
        {L"017", GET_UNSIGNED, 15, nullptr},
        {L"0", GET_UNSIGNED, 0, nullptr},
        {L"4294967295", GET_UNSIGNED, 4294967295.0, nullptr},
        {L"0xFFFFFFFF", GET_UNSIGNED, 4294967295.0, nullptr},
        {L"\"12\"", GET_UNSIGNED, 12, nullptr},
        {L"08", GET_UNSIGNED, 0, NOT_UNSIGNED},
        {L"0x", GET_UNSIGNED, 0, NOT_UNSIGNED},
        {L"4294967296", GET_UNSIGNED, 0, NOT_UNSIGNED},
        {L"-1", GET_UNSIGNED, 0, NOT_UNSIGNED},
        {L"+1", GET_UNSIGNED, 0, NOT_UNSIGNED},
        {L"\"\"", GET_UNSIGNED, 0, NOT_UNSIGNED},
        {L"1.5", GET_UNSIGNED, 0, NOT_UNSIGNED},
        {L"255", GET_BYTE, 255, nullptr},
        {L"0xff", GET_BYTE, 255, nullptr},
        {L"0377", GET_BYTE, 255, nullptr},
        {L"256", GET_BYTE, 0, NOT_UNSIGNED},
        {L"0400", GET_BYTE, 0, NOT_UNSIGNED},
        {L"0x100", GET_BYTE, 0, NOT_UNSIGNED},
        {L"-2147483648", GET_INT, -2147483648.0, nullptr},
        {L"2147483647", GET_INT, 2147483647, nullptr},
        {L"+7", GET_INT, 7, nullptr},
        {L"-0x10", GET_INT, -16, nullptr},
        {L"+0x10", GET_INT, 16, nullptr},
        {L"+010", GET_INT, 8, nullptr},
        {L"-010", GET_INT, -8, nullptr},
        {L"0", GET_INT, 0, nullptr},
        {L"-0", GET_INT, 0, nullptr},
        {L"+0", GET_INT, 0, nullptr},
        {L"-", GET_INT, 0, nullptr},
        {L"+", GET_INT, 0, NOT_SIGNED},
        {L"2147483648", GET_INT, 0, NOT_SIGNED},
        {L"-2147483649", GET_INT, 0, NOT_SIGNED},
        {L"0x-5", GET_INT, 0, NOT_SIGNED},
        {L"+-5", GET_INT, 0, NOT_SIGNED},
        {L"-08", GET_INT, 0, NOT_SIGNED},
        {L"2.5", GET_FLOAT, 2.5, nullptr},
        {L"7", GET_FLOAT, 7, nullptr},
        {L"-1e-2", GET_FLOAT, -0.01f, nullptr},
        {L"1d5", GET_FLOAT, 100000, nullptr},
        {L"0x10", GET_FLOAT, 0, NOT_FLOAT},
        {L"1.2.3", GET_FLOAT, 0, NOT_FLOAT},
        {L"abc", GET_FLOAT, 0, L"Expected: Integer number or Float number"},
        {L"\"2.5\"", GET_FLOAT, 0, L"Expected: Integer number or Float number"},
    };
    for (const CONVERSION_CASE& c : cases) {
        SCOPED_TRACE(&c - cases);
        Tokenizer t(c.input, 0);
        t.Next();
        double got = 0;
        const auto message = MessageOf([&] {
            switch (c.getter) {
            case GET_UNSIGNED: got = t.GetUnsigned(); break;
            case GET_BYTE: got = t.GetByte(); break;
            case GET_INT: got = t.GetInt(); break;
            case GET_FLOAT: got = t.GetFloat(); break;
            }
        });
        if (c.message == nullptr) {
            EXPECT_EQ(message, std::nullopt);
            // For GetFloat the expected value is rounded to float first, so a row may hold a
            // decimal that float cannot represent exactly.
            EXPECT_EQ(got, c.getter == GET_FLOAT ? static_cast<float>(c.value) : c.value);
        } else {
            EXPECT_EQ(message, c.message);
        }
    }
}

// The parse functions report failure by a non-zero return value, where the getters of the
// tokenizer throw.
TEST(Tokenizer, PrefixConversionsRefuseEmptyText)
{
    std::uint32_t u = 1;
    unsigned char b = 1;
    std::int32_t i = 1;
    EXPECT_NE(common::ParseCUnsigned(u, L""), 0);
    EXPECT_NE(common::ParseCByte(b, L""), 0);
    EXPECT_NE(common::ParseCInt(i, L""), 0);
}

TEST(EscapeString, WritesTheEscapesTheTokenizerReads)
{
    // Line breaks, tabs and question marks stay as they are; the other special characters here get
    // a backslash. The s suffix keeps the text going past the zero character.
    EXPECT_EQ(common::EscapeString(L"a\\b'c\"d\0\v\b\f\a\r\n\te?"s), L"a\\\\b\\'c\\\"d\\0\\v\\b\\f\\a\r\n\te?");

    std::wstring all;
    // Surrogate halves are left out because they are not characters on their own; whole pairs are
    // added below. The loop needs a wchar_t wider than 16 bits to reach its bound.
    for (wchar_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all += c;
    all += L"\\\r\n\\\n\\\\\r\n\U0001F600\U0010FFFF";
    // The flag is required, since EscapeString leaves CR and LF raw and they would otherwise end
    // the string. The backslashes before line breaks in the text must come out doubled, or they
    // would be read as continuations and vanish.
    Tokenizer t(L"\"" + common::EscapeString(all) + L"\"", Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS);
    t.Next();
    EXPECT_EQ(t.GetKind(), common::TOKEN_STRING);
    // A plain truth check keeps a mismatch from printing two texts of more than 63,000 characters.
    EXPECT_TRUE(t.GetString() == all);
    t.Next();
    EXPECT_EQ(t.GetKind(), common::TOKEN_END_OF_DATA);
}

} // namespace
