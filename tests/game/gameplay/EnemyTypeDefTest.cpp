// The enemy type file: every key of a body, the collection's log line and
// lookups, and each fault at its token.
#include <string>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/engine/DescTestSupport.hpp"

namespace {

// Feeds enemy type texts to the collection and to a single definition, and checks the values read
// or the fault raised. The collection reads an entry's name and hands the body to ENEMY_TYPE_DEF,
// whose constructor does the parsing, so body faults can be tested without a collection. Keys are
// expected in a fixed order, with the materials last and optional.
TEST(EnemyTypeDefTest, CollectionReadsEveryKey)
{
    gametest::LogRecorder log;
    EnemyTypeDefCollection defs;
    defs.Load(L"\"Crab\" { AI = 2 Speed = 2 PointsForKill = 0x10 Mesh = \"Msh_Crab\"\n"
              L"  Material { Texture = \"Tex_Crab\" } Material { Color = 0xFF00FF00 TwoSided = true } }\n"
              L"\"Eel\" { AI = 4 Speed = 2.5 PointsForKill = 50 Mesh = \"Msh_Eel\" }\n"
              L"\"Crab\" { AI = 0 Speed = 1 PointsForKill = 1 Mesh = \"Other\" }");
    // There is one line for the whole load, not one for each entry.
    ASSERT_EQ(log.Messages.size(), 1u);
    EXPECT_EQ(log.Messages[0].Level, common::LOG_LOADING);
    EXPECT_EQ(log.Messages[0].Text, L"Loading enemy type def collection.");

    // The first of two entries of one name stays.
    const ENEMY_TYPE_DEF* crab = defs.MustGet(L"Crab");
    EXPECT_EQ(crab->Name, L"Crab");
    EXPECT_EQ(crab->AI, 2u);
    // The text holds the integer 2; the speed key takes integer and float tokens alike.
    EXPECT_EQ(crab->Speed, 2.0f);
    EXPECT_EQ(crab->PointsForKill, 16u);
    EXPECT_EQ(crab->Mesh, L"Msh_Crab");
    ASSERT_EQ(crab->Materials.size(), 2u);
    EXPECT_EQ(crab->Materials[0].TextureName, L"Tex_Crab");
    EXPECT_EQ(crab->Materials[1].Color, 0xFF00FF00u);
    EXPECT_TRUE(crab->Materials[1].TwoSided);

    const ENEMY_TYPE_DEF* eel = defs.MustGet(L"Eel");
    EXPECT_EQ(eel->Speed, 2.5f);
    EXPECT_TRUE(eel->Materials.empty());
    // Names are compared with their case, so "eel" does not find "Eel".
    EXPECT_EQ(gametest::ErrorMessages([&] { defs.MustGet(L"eel"); }),
              std::vector<std::wstring>{L"UniversalCollection: Cannot find \"eel\"."});
}

TEST(EnemyTypeDefTest, EachFaultAtItsToken)
{
    const std::wstring speedMessage = L"Enemy speed must be above 0 and at most 20 cells per second.";
    // Rows and columns count from 1 and point at the start of the offending token. In "{ AI = 1
    // Speed = 0 }" the zero is the 18th character, so a speed out of range is reported at its
    // value, not at the token after it. A missing key is reported where the next token stands, as
    // with the closing brace in row 2, column 21.
    const struct {
        std::wstring Text;
        std::uint32_t Row, Column;
        std::wstring Message;
    } cases[] = {
        {L"AI = 1 }", 1, 1, L"Expected symbol: {"},
        {L"{ Speed = 1 }", 1, 3, L"Expected identifier: AI"},
        {L"{ AI = 1.5 }", 1, 8, L"Expected: Integer number"},
        {L"{ AI = 1 Speed 2 }", 1, 16, L"Expected symbol: ="},
        {L"{ AI = 1 Speed = \"2\" }", 1, 18, L"Expected: Integer number or Float number"},
        {L"{ AI = 1 Speed = 0 }", 1, 18, speedMessage},
        {L"{ AI = 1 Speed = -1.5 }", 1, 18, speedMessage},
        {L"{ AI = 1 Speed = 20.5 }", 1, 18, speedMessage},
        {L"{ AI = 1 Speed = 1e30 }", 1, 18, speedMessage},
        {L"{ AI = 1 Speed = 2\n PointsForKill = 10 }", 2, 21, L"Expected identifier: Mesh"},
        {L"{ AI = 1 Speed = 2 PointsForKill = 10 Mesh = Msh }", 1, 46, L"Expected: String"},
        {L"{ AI = 1 Speed = 2 PointsForKill = 10 Mesh = \"M\" Material = { Color = 1 } }", 1, 59,
         L"Expected symbol: {"},
        {L"{ AI = 1 Speed = 2 PointsForKill = 10 Mesh = \"M\" Size = 2 }", 1, 50, L"Expected symbol: }"},
    };
    for (const auto& c : cases) {
        // The name is only a placeholder here, since the constructor starts at the opening brace
        // of the body.
        const enginetest::PARSE_FAILURE failure =
            enginetest::ParseFailure(c.Text, [](common::Tokenizer& t) { ENEMY_TYPE_DEF(L"X", t); });
        const std::string text(c.Text.begin(), c.Text.end());
        EXPECT_EQ(failure.Message, c.Message) << text;
        EXPECT_EQ(failure.Row, c.Row) << text;
        EXPECT_EQ(failure.Column, c.Column) << text;
    }
}

TEST(EnemyTypeDefTest, FaultNamesTheEntryAndKeepsTheEarlierOnes)
{
    EnemyTypeDefCollection defs;
    const std::vector<std::wstring> messages = gametest::ErrorMessages([&] {
        // Speed 20 is the upper limit and still accepted, while 0 lies just outside the range.
        defs.Load(L"\"Crab\" { AI = 0 Speed = 20 PointsForKill = 1 Mesh = \"M\" }\n"
                  L"\"Shark\" { AI = 0 Speed = 0 PointsForKill = 1 Mesh = \"M\" }");
    });
    // The parse fault comes first and the entry's name is added after it as context.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], L"Enemy type def: \"Shark\"");
    // Entries are stored as they are read, so the one completed before the fault stays and the
    // faulty one is not added.
    EXPECT_NE(defs.Find(L"Crab"), nullptr);
    EXPECT_EQ(defs.Find(L"Shark"), nullptr);
}

} // namespace
