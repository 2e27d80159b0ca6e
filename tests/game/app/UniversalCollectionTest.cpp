/*
 * Loads short texts into a small subclass of the collection and checks what comes out. Each quoted
 * name in a text is followed by a body, which the collection hands to ParseItem with the tokenizer
 * standing on it. The tests then read the records back through Find and MustGet and look at the
 * hook counters. Every load goes into a fresh collection, so counters and records never carry over
 * from one case to the next.
 */
#include "game/app/UniversalCollection.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Common/TokenizerError.hpp"

namespace {

struct TEST_DEF {
    std::uint32_t Value = 0;
};

// A body is one integer; the body 0 gives no record. Counts the hooks.
class TestCollection : public UniversalCollection<TEST_DEF> {
public:
    int Begins = 0;
    int Ends = 0;

protected:
    void OnLoadBegin() override { Begins++; }
    void OnLoadEnd() override { Ends++; }
    // The body must be consumed even when it gives no record: if Next were skipped for a 0, the 0
    // would still stand where the following name is expected.
    std::unique_ptr<TEST_DEF> ParseItem(const std::wstring&, common::Tokenizer& tokenizer) override
    {
        tokenizer.Expect(common::TOKEN_INTEGER);
        auto item = std::make_unique<TEST_DEF>();
        item->Value = tokenizer.GetUnsigned();
        tokenizer.Next();
        if (item->Value == 0)
            return nullptr;
        return item;
    }
};

// The error's last line without its source prefix.
std::wstring MessageOf(const common::Error& e)
{
    // The source prefix ends at the first "] ", and the 2 steps over those two characters.
    const std::wstring& line = e.GetLines().back();
    return line.substr(line.find(L"] ") + 2);
}

} // namespace

TEST(UniversalCollectionTest, EmptyTextGivesEmptyCollectionAndRunsBothHooks)
{
    for (const wchar_t* text : {L"", L"  \n\t// nothing here\n /* nor here */ "}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        TestCollection c;
        c.Load(text);
        EXPECT_EQ(c.Begins, 1);
        EXPECT_EQ(c.Ends, 1);
        EXPECT_EQ(c.Find(L""), nullptr);
    }
}

TEST(UniversalCollectionTest, EntriesAreFoundByExactName)
{
    TestCollection c;
    // Entries may run across line breaks: the 0 on the second line is Crab's body, and the second
    // Shark follows it directly.
    c.Load(L"\"Shark\" 10\n\"Eel\" 20 \"Crab\"\n0 \"Shark\" 30 \"Ray\" 40");
    EXPECT_EQ(c.MustGet(L"Shark")->Value, 10u) << "the first of two equal names stays";
    EXPECT_EQ(c.MustGet(L"Eel")->Value, 20u);
    EXPECT_EQ(c.MustGet(L"Ray")->Value, 40u);
    EXPECT_EQ(c.Find(L"Crab"), nullptr) << "a null record is skipped";
    EXPECT_EQ(c.Find(L"shark"), nullptr);
    EXPECT_EQ(c.Find(L"Shark"), c.MustGet(L"Shark"));
}

TEST(UniversalCollectionTest, MustGetOfMissingNameNamesIt)
{
    TestCollection c;
    c.Load(L"\"Shark\" 10");
    // The names differ from the stored one by case, by a trailing space or by being empty, and
    // none may match.
    for (const wchar_t* name : {L"shark", L"SHARK", L"Shark ", L""}) {
        try {
            c.MustGet(name);
            ADD_FAILURE() << "no error for " << testing::PrintToString(std::wstring(name));
        } catch (const common::Error& e) {
            ASSERT_EQ(e.GetLines().size(), 1u);
            EXPECT_EQ(e.GetLines()[0], L"UniversalCollection: Cannot find \"" + std::wstring(name) + L"\".");
        }
    }
}

TEST(UniversalCollectionTest, FaultsStopTheLoadAtTheOffendingToken)
{
    // Rows and columns count from 1 and give the start of the wrong token. In the third case
    // "Shark" with its quotes fills columns 1 to 7, so fast starts at column 9.
    const struct {
        const wchar_t* text;
        std::uint32_t row;
        std::uint32_t column;
        const wchar_t* message;
    } cases[] = {
        {L"Shark 10", 1, 1, L"Expected: String"},
        {L"\"Eel\" 20\n  12", 2, 3, L"Expected: String"},
        {L"\"Eel\" 20\n\"Shark\" fast", 2, 9, L"Expected: Integer number"},
        {L"\"Eel\" 20 \"Shark\" \"Ray\" 4", 1, 18, L"Expected: Integer number"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(k.text)));
        TestCollection c;
        try {
            c.Load(k.text);
            ADD_FAILURE() << "no error";
        } catch (const common::TokenizerError& e) {
            EXPECT_EQ(e.GetRow(), k.row);
            EXPECT_EQ(e.GetColumn(), k.column);
            EXPECT_NE(MessageOf(e).find(k.message), std::wstring::npos) << testing::PrintToString(MessageOf(e));
        }
        EXPECT_EQ(c.Begins, 1);
        // The error leaves Load before the closing hook, so a begin without an end marks a broken
        // load.
        EXPECT_EQ(c.Ends, 0);
        const TEST_DEF* eel = c.Find(L"Eel");
        // The first case has no Eel in its text, so there is no earlier record to look for.
        if (std::wstring(k.text).find(L"Eel") != std::wstring::npos) {
            ASSERT_NE(eel, nullptr) << "records read before the fault stay";
            EXPECT_EQ(eel->Value, 20u);
        }
    }
}
