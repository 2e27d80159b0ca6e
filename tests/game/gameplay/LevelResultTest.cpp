// The end of a level: the next level, the result record, and the menus'
// description of a level read from its files.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/Paths.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/LEVEL_DESC.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using LEVEL_PAIR = std::pair<std::uint32_t, std::uint32_t>;

// The game constants the rule reads, back to their values afterwards.
class LevelCounts {
public:
    // The initialisers copy the old values before the body overwrites the globals, so the two
    // steps cannot be merged.
    LevelCounts(std::uint32_t titlesets, std::uint32_t levels) : m_Titlesets(TitlesetCount), m_Levels(LevelCount)
    {
        TitlesetCount = titlesets;
        LevelCount = levels;
    }
    // Runs on every way out of the scope, so a failed ASSERT cannot leak changed counts into later
    // tests.
    ~LevelCounts()
    {
        TitlesetCount = m_Titlesets;
        LevelCount = m_Levels;
    }

private:
    std::uint32_t m_Titlesets;
    std::uint32_t m_Levels;
};

TEST(LevelResultTest, NextLevel)
{
    // With 6 titlesets of 10 levels the last level is (5, 9).
    const LevelCounts counts(6, 10);
    // The level goes up by one until the titleset is used up, then the next titleset starts at
    // level 0: (0, 9) leads to (1, 0). After the very last level both halves are g_InvalidIndex,
    // not just one.
    const struct {
        LEVEL_PAIR Level;
        LEVEL_PAIR Next;
    } cases[] = {
        {{0, 0}, {0, 1}},
        {{0, 8}, {0, 9}},
        {{0, 9}, {1, 0}},
        {{4, 9}, {5, 0}},
        {{5, 3}, {5, 4}},
        {{5, 9}, {g_InvalidIndex, g_InvalidIndex}},
    };
    for (const auto& c : cases) {
        const GameplayScreen_pimpl state(c.Level.first, c.Level.second);
        EXPECT_EQ(state.GetNextLevel(), c.Next) << c.Level.first << " " << c.Level.second;
    }
    EXPECT_EQ(g_InvalidIndex, 0xFFFFFFFFu);

    // This object saves the 6 and 10 set above. Locals are destroyed in reverse order, so 6 and 10
    // come back first and then the values from before the test.
    const LevelCounts single(1, 1);
    EXPECT_EQ(GameplayScreen_pimpl(0, 0).GetNextLevel(), LEVEL_PAIR(g_InvalidIndex, g_InvalidIndex));
}

TEST(LevelResultTest, ResultOfAWonAndOfALostLevel)
{
    // Every field gets a different value, so that a mix-up between two of them would show.
    // PointsCollected becomes Points, while Score becomes AdditionalPoints.
    GameplayScreen_pimpl won(2, 7);
    won.PointsCollected = 41;
    won.Score = 350;
    won.ArtifactCollected = true;
    won.TimeLeft = 12.9f;
    won.Lives = 2;
    const LEVEL_RESULT result = won.GetLevelResult();
    EXPECT_EQ(result.Titleset, 2u);
    EXPECT_EQ(result.Level, 7u);
    EXPECT_EQ(result.Points, 41u);
    EXPECT_EQ(result.AdditionalPoints, 350u);
    EXPECT_TRUE(result.Artifact);
    // Seconds are cut, not rounded: 12.9 gives 12.
    EXPECT_EQ(result.SecondsLeft, 12u);
    EXPECT_EQ(result.LivesLeft, 2u);

    // Score and ArtifactCollected are left alone here, so the zero and the false expected below
    // also check the values a new state starts with.
    GameplayScreen_pimpl lost(0, 3);
    lost.PointsCollected = 5;
    lost.TimeLeft = 0.0f;
    lost.Lives = 0;
    const LEVEL_RESULT last = lost.GetLevelResult();
    EXPECT_EQ(last.Titleset, 0u);
    EXPECT_EQ(last.Level, 3u);
    EXPECT_EQ(last.Points, 5u);
    EXPECT_EQ(last.AdditionalPoints, 0u);
    EXPECT_FALSE(last.Artifact);
    EXPECT_EQ(last.SecondsLeft, 0u);
    EXPECT_EQ(last.LivesLeft, 0u);

    // 0.99 is cut to 0 and negative times must also give 0. The result is unsigned, and C++ leaves
    // the conversion of a float such as -3.0 to an unsigned type undefined, so the value has to be
    // limited before it is converted.
    for (const float timeLeft : {0.99f, -0.5f, -3.0f}) {
        GameplayScreen_pimpl state(0, 0);
        state.TimeLeft = timeLeft;
        EXPECT_EQ(state.GetLevelResult().SecondsLeft, 0u) << timeLeft;
    }
}

// Titleset 2, level 3, in a scratch game-data folder, with the shipped text table.
class LevelDescriptionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The program folder supplies the text table, while the level files come from the scratch
        // folder through g_Vfs.
        g_Paths.SetProgramFolder(TIDEWICK_DATA_DIR);
        m_Previous = g_Vfs;
        m_Vfs = std::make_unique<VFS_Dir>(m_Scratch.Win(L""));
        g_Vfs = m_Vfs.get();
        std::filesystem::create_directories(m_Scratch.Host() / "Titleset2");
    }
    // The global is put back while m_Vfs is still alive, since members are destroyed only after
    // TearDown; it never points at a dead object.
    void TearDown() override { g_Vfs = m_Previous; }

    // Replaces both files of the level, so a test can call it once for each case. The indices (1,
    // 3) used by the tests stand for Titleset2 and Level04.
    void Write(const wchar_t* level, const std::wstring& map)
    {
        common::SaveUnicodeFile(m_Scratch.Win(L"Titleset2\\Level04.dat"), level);
        common::SaveUnicodeFile(m_Scratch.Win(L"Titleset2\\Level04.map"), map);
    }

    // Declared before m_Vfs and so destroyed after it, which keeps the folder in place for as long
    // as the file system object uses it.
    apptest::Scratch m_Scratch;
    VFS* m_Previous = nullptr;
    std::unique_ptr<VFS_Dir> m_Vfs;
};

TEST_F(LevelDescriptionTest, CountsAndText)
{
    // The '.' of the title line and of the trailing note count too.
    Write(L"Width = 5 Height = 0x3 Time = 95\n"
          L"Items { ExtraPoint Shield \"Crab\" 7 = { }\n"
          L"Enemies { \"Crab\" \"Eel\" \"Crab\" } Width trailing",
          L"Cave no. 4\n#####\n#S..#\n#.T.#\nsee notes...\n");
    // The points are the dots of the whole text: 1 in the title, 2 and 2 in the grid lines, 3 in
    // the note, 8 in all. The map need not be a valid grid. Items may hold any tokens and ends at
    // the first closing brace, the inner opening one not nesting. Enemies counts repeated names,
    // and text after its brace is not read.
    const LEVEL_DESC desc = ReadLevelDescription(1, 3);
    EXPECT_EQ(desc.Width, 5u);
    EXPECT_EQ(desc.Height, 3u);
    EXPECT_EQ(desc.Time, 95u);
    EXPECT_EQ(desc.Points, 8u);
    EXPECT_EQ(desc.Enemies, 3u);
    // 95 seconds are shown as 1:35; the zero time further down shows that the seconds keep two
    // digits.
    EXPECT_EQ(FormatLevelDescription(1, 3), L"Size: 5 x 3\nPoints: 8\nEnemies: 3\nTime: 1:35");

    Write(L"Width = 128 Height = 1 Time = 0 Items { } Enemies { }", L"");
    const LEVEL_DESC empty = ReadLevelDescription(1, 3);
    EXPECT_EQ(empty.Points, 0u);
    EXPECT_EQ(empty.Enemies, 0u);
    EXPECT_EQ(FormatLevelDescription(1, 3), L"Size: 128 x 1\nPoints: 0\nEnemies: 0\nTime: 0:00");
}

TEST_F(LevelDescriptionTest, FaultsAreLoggedAndShownAsAnError)
{
    // The keys must come in the order Width, Height, Time, Items, Enemies, and the message names
    // the first one not found in its place. Enemies takes nothing but strings, so a missing
    // closing brace is reported as a missing string; Items skips any token, so there the brace
    // itself is reported.
    const struct {
        const wchar_t* Level;
        std::wstring Message;
    } cases[] = {
        {L"Height = 3 Width = 5 Time = 0 Items { } Enemies { }", L"Expected identifier: Width"},
        {L"Width = 5 Time = 0 Height = 3 Items { } Enemies { }", L"Expected identifier: Height"},
        {L"Width = 5 Height = 3 Time = 0 Enemies { } Items { }", L"Expected identifier: Items"},
        {L"Width = 5 Height = 3 Time = 0 Items { }", L"Expected identifier: Enemies"},
        {L"Width = 5 Height = 3 Time = 0 Items { } Enemies { Crab }", L"Expected: String"},
        {L"Width = 5 Height = 3 Time = 0 Items { } Enemies { \"Crab\" 7 }", L"Expected: String"},
        {L"Width = 5 Height = 3 Time = 0 Items { } Enemies { \"Crab\"", L"Expected: String"},
        {L"Width = 5 Height = 3 Time = 0 Items { Life Shield", L"Expected symbol: }"},
        {L"Width = 5.5 Height = 3 Time = 0 Items { } Enemies { }", L"Expected: Integer number"},
        {L"Width = 5 Height = 3 Time : 0 Items { } Enemies { }", L"Expected symbol: ="},
    };
    for (const auto& c : cases) {
        const std::wstring wide = c.Level;
        // Copies character by character, which is enough for the plain ASCII of these cases; the
        // narrow text only labels failures.
        const std::string text(wide.begin(), wide.end());
        Write(c.Level, L"#S.#");
        const std::vector<std::wstring> messages = gametest::ErrorMessages([] { ReadLevelDescription(1, 3); });
        ASSERT_FALSE(messages.empty()) << text;
        // The first message is the cause; later ones, if any, add context.
        EXPECT_NE(messages.front().find(c.Message), std::wstring::npos) << text;

        // A new recorder for each case, made after the direct read above, so the single entry
        // expected can only come from FormatLevelDescription. That function does not pass the
        // error on: it logs it and returns a fixed text.
        gametest::LogRecorder log;
        EXPECT_EQ(FormatLevelDescription(1, 3), L"ERROR (check log)") << text;
        ASSERT_EQ(log.Messages.size(), 1u) << text;
        EXPECT_EQ(log.Messages[0].Level, common::LOG_ERROR) << text;
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with this prefix.
        EXPECT_EQ(log.Messages[0].Text.rfind(L"ERROR:\r\n- ", 0), 0u) << text;
        EXPECT_NE(log.Messages[0].Text.find(c.Message), std::wstring::npos) << text;
    }
}

TEST_F(LevelDescriptionTest, MissingFilesAreLoggedAndShownAsAnError)
{
    // Neither file exists at first and the log names the map. Once the map is written, the same
    // call gets as far as the missing .dat file.
    gametest::LogRecorder log;
    EXPECT_EQ(FormatLevelDescription(1, 3), L"ERROR (check log)");
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Titleset2\\Level04.map"));

    common::SaveUnicodeFile(m_Scratch.Win(L"Titleset2\\Level04.map"), L"#S.#");
    EXPECT_EQ(FormatLevelDescription(1, 3), L"ERROR (check log)");
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Titleset2\\Level04.dat"));
    // Reading directly raises the error that the formatted text hides.
    EXPECT_FALSE(gametest::ErrorMessages([] { ReadLevelDescription(1, 3); }).empty());
}

} // namespace
