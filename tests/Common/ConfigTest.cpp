/*
 * Exercises a tree of named values, lists and nested configurations through its text form and by
 * path. Many tests read text, look up or change entries, then compare the whole written form,
 * which is sorted and quoted and so shows an unintended change anywhere in the tree. Others pin
 * down the limits: what a failed read leaves behind, which error lines it reports, which flags let
 * a value be set, and how long a shared entry lives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/TokenizerError.hpp"

using common::Config;
using common::Error;
using common::List;
using common::Value;
using namespace std::string_literals;

namespace {

// An error line without its "[file,line] " part.
std::wstring Message(const std::wstring& line)
{
    // For "[Config,220] Cannot read" the closing bracket is at index 11, so the text from index 13
    // on is returned. Lines without the prefix pass unchanged, so bare and located lines can be
    // compared alike.
    if (!line.empty() && line[0] == L'[') {
        const std::size_t end = line.find(L"] ");
        if (end != std::wstring::npos)
            return line.substr(end + 2);
    }
    return line;
}

std::wstring Write(const Config& config)
{
    std::wstring text;
    config.WriteToString(text);
    return text;
}

// Null means either that nothing has this path or that the item there is no list, since
// dynamic_cast passes null through.
const List* FindList(const Config& config, const std::wstring& path)
{
    return dynamic_cast<const List*>(config.FindItem(path));
}

std::vector<std::wstring> ListValues(const Config& config, const std::wstring& path)
{
    const List* list = FindList(config, path);
    // The marker makes a missing list fail the comparison with readable text instead of
    // dereferencing null, and keeps it distinct from an empty list.
    return list != nullptr ? list->GetValues() : std::vector<std::wstring>{L"<no list>"};
}

} // namespace

TEST(ConfigTest, ReadChangeWriteAndReadAgain)
{
    const std::wstring file =
        L"// display settings\r\n"
        L"Display {\r\n"
        L"\tWidth = 800 Height = 600\r\n"
        L"\tWindowed = true /* the default */\r\n"
        L"\tModes = { \"640x480\", 800, 1.5e2, x, 'c', }\r\n"
        L"}\r\n"
        L"Sound { Volume = 0.75 }\r\n"
        L"Name = \"Tide \\\"wick\\\"\"\r\n";
    Config config;
    config.ReadFromString(file);

    EXPECT_EQ(config.MustGetValue(L"Display/Width"), L"800");
    EXPECT_EQ(config.MustGetValue(L"Display/Windowed"), L"true");
    EXPECT_EQ(config.MustGetValue(L"Name"), L"Tide \"wick\"");
    // The trailing comma adds no sixth element, and 1.5e2 keeps its spelling because values are
    // stored as text.
    EXPECT_EQ(ListValues(config, L"Display/Modes"),
              (std::vector<std::wstring>{L"640x480", L"800", L"1.5e2", L"x", L"c"}));

    config.MustSetValue(L"Display/Width", L"1024");
    EXPECT_TRUE(config.SetValue(L"Engine/AnimQuality", L"2", Config::SET_CREATE_PATH));
    // The helper returns a const pointer; the cast reaches the list inside the tree, so the added
    // element shows up in the output. Its comma survives only because the writer puts elements in
    // quotes.
    const_cast<List*>(FindList(config, L"Display/Modes"))->GetValues().push_back(L"a,b");

    const std::wstring written = Write(config);
    EXPECT_EQ(written,
              L"Display {\r\n"
              L"\tHeight = \"600\"\r\n"
              L"\tModes = { \"640x480\", \"800\", \"1.5e2\", \"x\", \"c\", \"a,b\" }\r\n"
              L"\tWidth = \"1024\"\r\n"
              L"\tWindowed = \"true\"\r\n"
              L"}\r\n"
              L"Engine {\r\n"
              L"\tAnimQuality = \"2\"\r\n"
              L"}\r\n"
              L"Name = \"Tide \\\"wick\\\"\"\r\n"
              L"Sound {\r\n"
              L"\tVolume = \"0.75\"\r\n"
              L"}\r\n");

    Config again;
    again.ReadFromString(written);
    EXPECT_EQ(Write(again), written);
    EXPECT_EQ(again.MustGetValue(L"Display/Width"), L"1024");
    EXPECT_EQ(ListValues(again, L"Display/Modes").back(), L"a,b");
}

TEST(ConfigTest, WriterLaysOutDepthListsAndEmptyEntries)
{
    Config config;
    // The = decides the kind: L = {} is an empty list, Empty { } an empty configuration. Names
    // sort by character code, so capitals come first: L, One, Outer, then a and b.
    config.ReadFromString(L"b = 2 a = 1 Outer { Inner { v = x } Empty { } } L = {} One = { 7 }");
    EXPECT_EQ(Write(config),
              L"L = { }\r\n"
              L"One = { \"7\" }\r\n"
              L"Outer {\r\n"
              L"\tEmpty {\r\n"
              L"\t}\r\n"
              L"\tInner {\r\n"
              L"\t\tv = \"x\"\r\n"
              L"\t}\r\n"
              L"}\r\n"
              L"a = \"1\"\r\n"
              L"b = \"2\"\r\n");
    ASSERT_NE(FindList(config, L"L"), nullptr);
    EXPECT_TRUE(FindList(config, L"L")->GetValues().empty());

    Config empty;
    EXPECT_EQ(Write(empty), L"");
}

// Every value must come back exactly as it was set, whatever characters it holds.
TEST(ConfigTest, ValuesRoundTripExactly)
{
    // The row with the nul character needs the s suffix, because a plain literal converted to a
    // string would end at the nul.
    const std::wstring values[] = {
        L"",
        L"plain",
        L"quote \" and 'single'",
        L"back\\slash",
        L"trailing\\",
        L"\\",
        L"\\\\",
        L"line\nbreak",
        L"cr\rlf\r\n",
        L"back\\\nslash before LF",
        L"back\\\rslash before CR",
        L"back\\\r\nslash before CR LF",
        L"two\\\n\\\njoins",
        L"\\\n\n",
        L"escapes \\n \\r \\x41 \\q",
        L"nul\0 vt\v bs\b ff\f bell\a tab\t"s,
        L"\xFFFE\xFEFF \x00E9\x4E2D \x1F600",
        L"// not a comment /* nor this */",
        L"{ } = , ;",
    };
    Config config;
    for (std::size_t i = 0; i < std::size(values); ++i)
        config.MustSetValue(L"v" + std::to_wstring(i), values[i]);
    auto* list = new List();
    list->GetValues().assign(std::begin(values), std::end(values));
    // The shared pointer takes ownership, but list stays usable below because config keeps the
    // item alive.
    config.AddItem(L"list", SharedPtr<common::Item>(list));

    Config again;
    again.ReadFromString(Write(config));
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(again.MustGetValue(L"v" + std::to_wstring(i)), values[i]) << "value " << i;
    EXPECT_EQ(ListValues(again, L"list"), list->GetValues());
}

TEST(ConfigTest, BackslashBeforeLineBreakIsWrittenSoItCannotJoinLines)
{
    Config config;
    // A raw break right after a backslash would be read as a joined line, so its first character
    // is escaped. After y the CR becomes \r but the LF following it stays raw, since it no longer
    // stands directly behind a backslash.
    config.MustSetValue(L"a", L"x\\\ny\\\r\nz\\\rw\\\\\n");
    // The break after a backslash becomes an escape; other breaks stay raw.
    EXPECT_EQ(Write(config), L"a = \"x\\\\\\ny\\\\\\r\nz\\\\\\rw\\\\\\\\\\n\"\r\n");
}

TEST(ConfigTest, ReadingReplacesTheContentAndKeepsWhatCameBeforeAFailure)
{
    Config config;
    config.ReadFromString(L"old = 1");
    config.ReadFromString(L"new = 2");
    EXPECT_EQ(config.FindItem(L"old"), nullptr);
    EXPECT_EQ(config.MustGetValue(L"new"), L"2");

    // The comma is missing before 3, so parsing stops there. Nothing is rolled back: a and the
    // first two elements of b remain, c was not reached, and new is gone because the old content
    // does not come back after a failed read.
    EXPECT_THROW(config.ReadFromString(L"a = 1 b = { 1, 2 3 } c = 4"), Error);
    EXPECT_EQ(config.MustGetValue(L"a"), L"1");
    EXPECT_EQ(ListValues(config, L"b"), (std::vector<std::wstring>{L"1", L"2"}));
    EXPECT_EQ(config.FindItem(L"c"), nullptr);
    EXPECT_EQ(config.FindItem(L"new"), nullptr);
}

TEST(ConfigTest, NamesWithoutAValueAreDropped)
{
    Config config;
    // A name followed by = may be cut off by the closing brace of its block or by the end of the
    // text; it is then dropped without an error. At top level a brace in that place is an error,
    // as the error table below shows.
    config.ReadFromString(L"a = 1 Block { b = } c =");
    EXPECT_EQ(Write(config), L"Block {\r\n}\r\na = \"1\"\r\n");
}

TEST(ConfigTest, SameNameAtDifferentLevelsIsFine)
{
    Config config;
    config.ReadFromString(L"x = 1 B { x = 2 B { x = 3 } }");
    EXPECT_EQ(config.MustGetValue(L"x"), L"1");
    EXPECT_EQ(config.MustGetValue(L"B/x"), L"2");
    EXPECT_EQ(config.MustGetValue(L"B/B/x"), L"3");
}

TEST(ConfigTest, BlocksNestHundredsDeepAndNoDeeper)
{
    // Blocks "a { a { ... v = 1 ... } }" nested depth deep.
    const auto nested = [](std::size_t depth) {
        // A depth of 2 gives a{a{v=1}}.
        std::wstring text;
        for (std::size_t i = 0; i < depth; ++i)
            text += L"a{";
        text += L"v=1";
        text.append(depth, L'}');
        return text;
    };
    std::wstring path;
    // Each step ends in a slash, so v can be appended directly. To find the innermost block itself
    // the last slash must be cut, since an empty final part finds nothing.
    for (int i = 0; i < 256; ++i)
        path += L"a/";
    Config config;
    config.ReadFromString(nested(256));
    EXPECT_EQ(config.MustGetValue(path + L"v"), L"1");

    // The first brace too deep is at character 2 * 257, however deep the text goes.
    for (const std::size_t depth : {std::size_t(257), std::size_t(100000)}) {
        // Both depths must fail at the same brace, so the limit is applied on the way in and not
        // after the whole text has been parsed.
        SCOPED_TRACE(depth);
        try {
            config.ReadFromString(nested(depth));
            ADD_FAILURE() << "no error";
        } catch (const common::TokenizerError& error) {
            EXPECT_EQ(Message(error.GetLines().front()),
                      L"Tokenizer(row=1, col=514, char=514) Blocks nested too deeply.");
            EXPECT_EQ(error.GetLines().back(), L"[Config,220] Cannot read configuration from tstring.");
        }
        // The blocks read before the failure stay.
        EXPECT_NE(dynamic_cast<const Config*>(config.FindItem(path.substr(0, path.size() - 1))), nullptr);
    }
}

struct READ_ERROR_CASE {
    const wchar_t* Text;
    std::vector<std::wstring> Lines; // innermost first, without "[file,line] "
};

TEST(ConfigTest, ReadErrorsNameTheOffendingToken)
{
    const std::wstring outer = L"Cannot read configuration from tstring.";
    // Positions count from 1, and char runs over the whole text including line breaks: in the
    // second row the quote follows six characters, so it is char 7 but column 1 of row 2. When the
    // text ends early the last character is reported, as with abc at 3, but an open string is
    // reported at its opening quote. Duplicate names carry no position.
    const READ_ERROR_CASE cases[] = {
        {L"5 = 1", {L"Tokenizer(row=1, col=1, char=1) Expected: Identifier", outer}},
        {L"a = 1\n\"b\" = 2", {L"Tokenizer(row=2, col=1, char=7) Expected: Identifier", outer}},
        {L"}", {L"Tokenizer(row=1, col=1, char=1) Expected: Identifier", outer}},
        {L"a = }", {L"Tokenizer(row=1, col=5, char=5) Expected: Identifier", outer}},
        {L"a = ;", {L"Tokenizer(row=1, col=5, char=5) Expected: Identifier", outer}},
        {L"a 1", {L"Tokenizer(row=1, col=3, char=3) Unknown error", outer}},
        {L"a ;", {L"Tokenizer(row=1, col=3, char=3) Unknown error", outer}},
        {L"abc", {L"Tokenizer(row=1, col=3, char=3) Unknown error", outer}},
        {L"B { a = 1", {L"Tokenizer(row=1, col=9, char=9) Expected: Identifier", outer}},
        {L"a = { 1 2 }", {L"Tokenizer(row=1, col=9, char=9) Expected ',' or '}'.", outer}},
        {L"a = { 1, = }", {L"Tokenizer(row=1, col=10, char=10) Unknown error", outer}},
        {L"a = { {", {L"Tokenizer(row=1, col=7, char=7) Unknown error", outer}},
        {L"a = { 1,", {L"Tokenizer(row=1, col=8, char=8) Unknown error", outer}},
        {L"a = \"open", {L"Tokenizer(row=1, col=5, char=5) Unexpected end of data inside string constant.", outer}},
        {L"a = 1 # b", {L"Tokenizer(row=1, col=7, char=7) Expected: Identifier", outer}},
        {L"a = \x0100", {L"Tokenizer(row=1, col=5, char=5) Unrecognized character (code=0x100): '\x0100'.", outer}},
        {L"a = 1 a = 2", {L"Cannot add value with name: a", outer}},
        {L"a { } a = 2", {L"Cannot add value with name: a", outer}},
        {L"a = {} a = { 1 }", {L"Cannot add list with name: a", outer}},
        {L"a = 1 a { }", {L"Cannot add subconfig with name: a", outer}},
    };
    for (const auto& c : cases) {
        Config config;
        std::vector<std::wstring> lines;
        try {
            config.ReadFromString(c.Text);
            ADD_FAILURE() << "no error for " << testing::PrintToString(std::wstring(c.Text));
            continue;
        } catch (const Error& error) {
            for (const auto& line : error.GetLines())
                lines.push_back(Message(line));
            ASSERT_FALSE(error.GetLines().empty());
            // Checked here on the raw line, because the comparison below sees lines with the
            // location part removed.
            EXPECT_EQ(error.GetLines().back(), L"[Config,220] " + outer);
        }
        EXPECT_EQ(lines, c.Lines) << testing::PrintToString(std::wstring(c.Text));
    }
}

TEST(ConfigTest, GrammarErrorsAreTokenizerErrorsAndDuplicatesArePlainBareLines)
{
    Config config;
    try {
        config.ReadFromString(L"a 1");
        FAIL();
    } catch (const common::TokenizerError& error) {
        EXPECT_EQ(error.GetRow(), 1u);
        EXPECT_EQ(error.GetColumn(), 3u);
    }
    // TokenizerError is also an Error, so its handler has to come first; in the other order the
    // Error handler would take both and the test could not tell them apart.
    try {
        config.ReadFromString(L"a = 1 a = 2");
        FAIL();
    } catch (const common::TokenizerError&) {
        FAIL() << "a duplicate name is no tokenizer error";
    } catch (const Error& error) {
        ASSERT_EQ(error.GetLines().size(), 2u);
        EXPECT_EQ(error.GetLines()[0], L"Cannot add value with name: a");
    }
}

TEST(ConfigTest, PathsLookUpLevelBySeparatedParts)
{
    Config config;
    config.ReadFromString(L"a { b { c = 1 L = { x } } v = 2 } top = 3 A = 4");
    const auto* value = dynamic_cast<Value*>(config.FindItem(L"a/b/c"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetText(), L"1");
    EXPECT_NE(dynamic_cast<Config*>(config.FindItem(L"a/b")), nullptr);
    EXPECT_NE(FindList(config, L"a/b/L"), nullptr);
    EXPECT_EQ(config.MustGetValue(L"A"), L"4"); // names are case-sensitive
    // These paths fail in different ways: a missing name, a step through a value or a list, an
    // empty part from a leading, trailing or doubled slash, or the wrong case.
    for (const wchar_t* missing : {L"x", L"a/x", L"a/b/c/d", L"top/x", L"a/b/L/x", L"/a", L"a/", L"a//b", L"", L"TOP"})
        EXPECT_EQ(config.FindItem(missing), nullptr) << testing::PrintToString(std::wstring(missing));
}

// A null TreeAfter means that the tree must still equal the start text.
struct SET_CASE {
    const wchar_t* Path;
    unsigned Flags;
    bool Result;
    const wchar_t* TreeAfter; // written form
};

TEST(ConfigTest, SetValueFollowsItsFlags)
{
    // This has to be exactly what the writer produces, since refused calls are checked by
    // comparing the output with it.
    const std::wstring start = L"a {\r\n\tv = \"old\"\r\n}\r\nlist = { }\r\ntop = \"t\"\r\n";
    // With no flags a value is created or replaced, but only in an existing level, and a list or
    // configuration is not overwritten. SET_CREATE_PATH adds missing levels but does not turn a
    // value or list, such as top, into a level.
    const SET_CASE cases[] = {
        {L"new", 0, true, L"a {\r\n\tv = \"old\"\r\n}\r\nlist = { }\r\nnew = \"N\"\r\ntop = \"t\"\r\n"},
        {L"a/v", 0, true, L"a {\r\n\tv = \"N\"\r\n}\r\nlist = { }\r\ntop = \"t\"\r\n"},
        {L"new", Config::SET_NO_CREATE, false, nullptr},
        {L"a/v", Config::SET_NO_CREATE, true, L"a {\r\n\tv = \"N\"\r\n}\r\nlist = { }\r\ntop = \"t\"\r\n"},
        {L"a/v", Config::SET_NO_REPLACE, false, nullptr},
        {L"a/w", Config::SET_NO_REPLACE, true, L"a {\r\n\tv = \"old\"\r\n\tw = \"N\"\r\n}\r\nlist = { }\r\ntop = \"t\"\r\n"},
        {L"list", 0, false, nullptr},
        {L"a", 0, false, nullptr},
        {L"top/x", Config::SET_CREATE_PATH, false, nullptr},
        {L"list/x", Config::SET_CREATE_PATH, false, nullptr},
        {L"x/y/z", 0, false, nullptr},
        {L"x/y/z", Config::SET_CREATE_PATH,
         true, L"a {\r\n\tv = \"old\"\r\n}\r\nlist = { }\r\ntop = \"t\"\r\nx {\r\n\ty {\r\n\t\tz = \"N\"\r\n\t}\r\n}\r\n"},
        // The new intermediate levels stay although the last part is refused.
        {L"x/y/z", Config::SET_CREATE_PATH | Config::SET_NO_CREATE,
         false, L"a {\r\n\tv = \"old\"\r\n}\r\nlist = { }\r\ntop = \"t\"\r\nx {\r\n\ty {\r\n\t}\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        Config config;
        config.ReadFromString(start);
        EXPECT_EQ(config.SetValue(c.Path, L"N", c.Flags), c.Result) << testing::PrintToString(std::wstring(c.Path));
        EXPECT_EQ(Write(config), c.TreeAfter != nullptr ? std::wstring(c.TreeAfter) : start)
            << testing::PrintToString(std::wstring(c.Path)) << " flags " << c.Flags;
    }
}

TEST(ConfigTest, MustOperationsThrowOneBareLine)
{
    Config config;
    config.ReadFromString(L"a { b = 1 L = { 1 } }");
    // Returning by auto copies the lines out of the exception before it is destroyed. The marker
    // makes a call that did not throw fail the comparison.
    const auto bareError = [](const auto& call) {
        try {
            call();
        } catch (const Error& error) {
            return error.GetLines();
        }
        return std::vector<std::wstring>{L"<no error>"};
    };
    EXPECT_EQ(&config.MustFindItem(L"a/b"), config.FindItem(L"a/b"));
    EXPECT_EQ(config.MustGetValue(L"a/b"), L"1");
    EXPECT_EQ(bareError([&] { config.MustFindItem(L"a/x"); }),
              std::vector<std::wstring>{L"Cannot find element with path: a/x"});
    for (const wchar_t* path : {L"a", L"a/L", L"a/x", L"a/b/c"})
        EXPECT_EQ(bareError([&] { config.MustGetValue(path); }),
                  std::vector<std::wstring>{L"Cannot read element data from path: " + std::wstring(path)});
    // The path x/y fails because MustSetValue does not create x, while c below is created directly
    // at the top level.
    for (const wchar_t* path : {L"a", L"a/L", L"x/y"})
        EXPECT_EQ(bareError([&] { config.MustSetValue(path, L"v"); }),
                  std::vector<std::wstring>{L"Cannot write configuration data to path: " + std::wstring(path)});
    config.MustSetValue(L"a/b", L"2");
    config.MustSetValue(L"c", L"3");
    EXPECT_EQ(config.MustGetValue(L"a/b"), L"2");
    EXPECT_EQ(config.MustGetValue(L"c"), L"3");
}

TEST(ConfigTest, EntriesAreSharedThroughCountedPointers)
{
    SharedPtr<common::Item> kept;
    {
        Config config;
        config.ReadFromString(L"a { b = 1 }");
        // This second holder keeps the item alive when config is destroyed at the end of the inner
        // scope.
        kept = config.GetItems().at(L"a");
        EXPECT_FALSE(config.AddItem(L"a", SharedPtr<common::Item>(new Value(L"x"))));
    }
    // The sub-configuration outlives its tree while a holder keeps it.
    auto* sub = dynamic_cast<Config*>(kept.get());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->MustGetValue(L"b"), L"1");
}
