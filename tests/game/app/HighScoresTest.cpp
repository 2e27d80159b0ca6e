/*
 * Checks the ranked score tables kept by HighScores: where a new score lands, which calls are
 * refused, and what goes to and comes from the file. The fixture sets the table sizes, records the
 * log and offers two files: one in a scratch folder, passed to SaveToFile and LoadFromFile, and
 * one in the shared folder, read by the constructor and written by Save. Expected files are put
 * together byte by byte with File and Entry, so a changed layout fails here even when saving and
 * loading still agree with each other.
 */
#include "game/app/HighScores.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.hpp"
#include "DataTestSupport.hpp"
#include "Common/Log.hpp"
#include "game/app/Paths.hpp"

using datatest::U32;
using datatest::U64;
using datatest::WireString;

namespace {

// Two titlesets of three levels, three entries a table.
struct HighScoresTest : testing::Test {
    datatest::Constants constants{2, 3, 3};
    // Members are built before the test body runs, so the recorder also catches what the
    // HighScores constructor logs.
    datatest::LogRecorder log;
    apptest::Scratch scratch;
    std::wstring path = scratch.Win(L"scores.dat");
    // The same file as path in the host's notation: path goes to HighScores, host to the file
    // helpers and std::filesystem.
    std::filesystem::path host = scratch.Host("scores.dat");
    // Where the constructor looks, in the test's own shared folder.
    std::wstring sharedPath = g_Paths.GetSharedFile(HighScoresFileName);
    std::filesystem::path sharedHost = datatest::SharedFolder() / HighScoresFileName;

    // The shared file would otherwise be loaded by the constructor in the next test. Removing a
    // file that does not exist is no error, so tests that never save pass through here too.
    void TearDown() override { std::filesystem::remove(sharedHost); }

    static std::vector<std::uint32_t> Scores(const HighScores& h, std::uint32_t titleset, std::uint32_t level)
    {
        std::vector<std::uint32_t> scores;
        for (std::uint32_t i = 0; i < h.GetEntryCount(titleset, level); i++)
            scores.push_back(h.GetEntry(titleset, level, i).Score);
        return scores;
    }

    // Each score must be one the table accepts, so a full table needs a score above its last. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    static void Fill(HighScores& h, std::uint32_t titleset, std::uint32_t level, std::vector<std::uint32_t> scores)
    {
        for (std::uint32_t score : scores) {
            std::uint32_t place;
            ASSERT_TRUE(h.AddEntry(titleset, level, score, L"P", 0, place));
        }
    }

    // A file of six tables, every one empty but those given (index, bytes of
    // count and entries).
    static std::string File(const std::vector<std::pair<int, std::string>>& tables, std::uint32_t tableCount = 6)
    {
        // Layout: two bytes "H2", a four-byte table count, then the tables. A table's index is
        // titleset * 3 + level, so titleset 1, level 0 is table 3.
        std::string bytes = "H2" + U32(tableCount);
        for (std::uint32_t i = 0; i < tableCount; i++) {
            std::string table = U32(0);
            for (const auto& t : tables) {
                if (t.first == static_cast<int>(i))
                    table = t.second;
            }
            bytes += table;
        }
        return bytes;
    }

    // An entry is 8 bytes of time, 4 of score, one byte of name length and two bytes for each
    // UTF-16 unit. L"Ann" gives 8 + 4 + 1 + 6 = 19 bytes.
    static std::string Entry(std::uint64_t time, std::uint32_t score, const std::wstring& name)
    {
        return U64(time) + U32(score) + WireString(name);
    }
};

} // namespace

TEST_F(HighScoresTest, NewScoresTakeTheirPlaceAndPushOutTheLast)
{
    HighScores h;
    Fill(h, 1, 2, {500, 300, 300});
    // An arbitrary start value that shows whether a refused entry writes to place.
    std::uint32_t place = 77;
    EXPECT_FALSE(h.AddEntry(1, 2, 300, L"Late", 0, place)) << "not greater than the last";
    EXPECT_FALSE(h.AddEntry(1, 2, 100, L"Low", 0, place));
    EXPECT_EQ(place, 77u);
    EXPECT_EQ(Scores(h, 1, 2), (std::vector<std::uint32_t>{500, 300, 300}));
    // 400 goes between 500 and the first 300, at index 1; the table then holds four, so the last
    // 300 drops out.
    ASSERT_TRUE(h.AddEntry(1, 2, 400, L"New", 0, place));
    EXPECT_EQ(place, 1u);
    EXPECT_EQ(Scores(h, 1, 2), (std::vector<std::uint32_t>{500, 400, 300}));
    EXPECT_EQ(h.GetEntry(1, 2, 1).Name, L"New");

    // With only two entries there is still room, so a score equal to the last is accepted here,
    // unlike in the full table above.
    Fill(h, 0, 1, {500, 300});
    ASSERT_TRUE(h.AddEntry(0, 1, 300, L"Second", 0, place));
    EXPECT_EQ(place, 2u) << "after the entries of the same score";
    EXPECT_EQ(h.GetEntry(0, 1, 2).Name, L"Second");
    // The table is full now, so the 300 named "Second" is the one pushed out.
    ASSERT_TRUE(h.AddEntry(0, 1, 900, L"Best", 0, place));
    EXPECT_EQ(place, 0u);
    EXPECT_EQ(Scores(h, 0, 1), (std::vector<std::uint32_t>{900, 500, 300}));

    for (std::uint32_t t = 0; t < 2; t++) {
        for (std::uint32_t l = 0; l < 3; l++) {
            if (!((t == 1 && l == 2) || (t == 0 && l == 1))) {
                EXPECT_EQ(h.GetEntryCount(t, l), 0u) << "tables share nothing: " << t << "," << l;
            }
        }
    }
}

TEST_F(HighScoresTest, TitlesetsAndLevelsOutsideTheTablesAreRefused)
{
    HighScores h;
    Fill(h, 1, 0, {50});
    std::uint32_t place = 77;
    // Level 3 of titleset 0 would be the first table of titleset 1.
    const struct {
        std::uint32_t Titleset, Level;
    } outside[] = {{2, 0}, {0, 3}, {1, 3}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    // With three levels to a titleset, {2, 0} and {1, 3} would both compute index 6, just past the
    // last table, while {0, 3} would hit a valid but wrong one. Titleset and level therefore have
    // to be checked separately, before the index is formed.
    for (const auto& at : outside) {
        SCOPED_TRACE(testing::Message() << at.Titleset << "," << at.Level);
        const std::wstring message = L"No high score table for titleset " + std::to_wstring(at.Titleset) +
                                     L", level " + std::to_wstring(at.Level) + L".";
        // The expected vector has a single element, so the error must carry this message and no
        // further lines.
        EXPECT_EQ(gametest::ErrorMessages([&] { h.GetEntryCount(at.Titleset, at.Level); }),
                  std::vector<std::wstring>{message});
        EXPECT_EQ(gametest::ErrorMessages([&] { h.GetEntry(at.Titleset, at.Level, 0); }),
                  std::vector<std::wstring>{message});
        EXPECT_EQ(gametest::ErrorMessages([&] { h.AddEntry(at.Titleset, at.Level, 10, L"X", 0, place); }),
                  std::vector<std::wstring>{message});
    }
    // The table is valid and holds one entry, so index 1 is the first one out of range; this gets
    // a message of its own.
    EXPECT_EQ(gametest::ErrorMessages([&] { h.GetEntry(1, 0, 1); }),
              std::vector<std::wstring>{L"No high score entry 1 for titleset 1, level 0."});
    // Calls that throw leave place and the existing entries alone, just as a refused score does.
    EXPECT_EQ(place, 77u);
    EXPECT_EQ(Scores(h, 1, 0), (std::vector<std::uint32_t>{50}));
}

TEST_F(HighScoresTest, EntriesAreStampedInWholeSecondsSince1970)
{
    HighScores h;
    std::uint32_t place;
    // The time argument counts seconds while the stored Time counts milliseconds: 10 becomes
    // 10000.
    ASSERT_TRUE(h.AddEntry(0, 0, 10, L"A", 10, place));
    EXPECT_EQ(h.GetEntry(0, 0, 0).Time, 10000u);

    // The overload without a time reads the clock itself. Taking the clock before and after, cut
    // to whole seconds in the same way, holds the stamp between two bounds even if a second passes
    // in between.
    const std::uint64_t before = static_cast<std::uint64_t>(std::time(nullptr)) * 1000;
    ASSERT_TRUE(h.AddEntry(0, 0, 20, L"B", place));
    const std::uint64_t after = static_cast<std::uint64_t>(std::time(nullptr)) * 1000;
    // The score 20 beats the earlier 10, so the new entry is at index 0.
    const std::uint64_t stamp = h.GetEntry(0, 0, 0).Time;
    EXPECT_EQ(stamp % 1000, 0u);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST_F(HighScoresTest, NoRoomForEntriesTakesNone)
{
    HighScores h;
    // Set after construction, so the limit has to be looked up at the time of insertion. An empty
    // table also has no last entry to compare with, which makes zero a case of its own.
    MaxHighScoreCount = 0;
    std::uint32_t place = 5;
    EXPECT_FALSE(h.AddEntry(0, 0, 1000, L"A", 0, place));
    EXPECT_EQ(place, 5u);
    EXPECT_EQ(h.GetEntryCount(0, 0), 0u);
}

TEST_F(HighScoresTest, SavedFileHasTheStoredLayoutAndLoadsBack)
{
    {
        HighScores h;
        std::uint32_t place;
        // The three names cover a letter outside ASCII, the empty string and 255 characters, the
        // longest that a one-byte length can give.
        ASSERT_TRUE(h.AddEntry(0, 2, 1234, L"Żaneta", 1, place));
        ASSERT_TRUE(h.AddEntry(0, 2, 99, L"", 2, place));
        ASSERT_TRUE(h.AddEntry(1, 0, 7, std::wstring(255, L'x'), 3, place));
        h.SaveToFile(path);
    }
    // Table 2 is titleset 0, level 2 and table 3 is titleset 1, level 0. The times 1, 2 and 3
    // appear as 1000, 2000 and 3000.
    const std::string expected = File({{2, U32(2) + Entry(1000, 1234, L"Żaneta") + Entry(2000, 99, L"")},
                                       {3, U32(1) + Entry(3000, 7, std::wstring(255, L'x'))}});
    EXPECT_EQ(apptest::ReadFile(host), expected);
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("scores.dat.tmp")));
    EXPECT_TRUE(log.Has(common::LOG_DATA, L"Saving high scores to \"" + path + L"\""));

    // A new object, so whatever it returns has come from the file and not from memory.
    HighScores h;
    ASSERT_TRUE(h.LoadFromFile(path)) << log.All();
    EXPECT_TRUE(log.Has(common::LOG_DATA, L"Loading high scores from \"" + path + L"\""));
    EXPECT_EQ(Scores(h, 0, 2), (std::vector<std::uint32_t>{1234, 99}));
    EXPECT_EQ(h.GetEntry(0, 2, 0).Name, L"Żaneta");
    EXPECT_EQ(h.GetEntry(0, 2, 1).Time, 2000u);
    EXPECT_EQ(h.GetEntry(1, 0, 0).Name, std::wstring(255, L'x'));
}

TEST_F(HighScoresTest, LoadedTablesKeepAllTheirEntriesUntilTheNextInsertion)
{
    // Five entries in one table, although the limit is three: loading does not cut, insertion
    // does.
    apptest::WriteFile(host, File({{0, U32(5) + Entry(0, 500, L"a") + Entry(0, 400, L"b") + Entry(0, 300, L"c") +
                                           Entry(0, 200, L"d") + Entry(0, 100, L"e")}}));
    HighScores h;
    ASSERT_TRUE(h.LoadFromFile(path)) << log.All();
    EXPECT_EQ(h.GetEntryCount(0, 0), 5u);
    std::uint32_t place;
    ASSERT_TRUE(h.AddEntry(0, 0, 150, L"new", 0, place));
    // The place is counted before the cut. 150 goes in after 200 at index 4, then the table
    // shrinks to its first three, so the new entry is itself among those dropped.
    EXPECT_EQ(place, 4u);
    EXPECT_EQ(Scores(h, 0, 0), (std::vector<std::uint32_t>{500, 400, 300}));
}

TEST_F(HighScoresTest, DamagedFilesAreRefusedWithAClearError)
{
    // The one entry stands at the very end.
    const std::string good = File({{5, U32(1) + Entry(1000, 5, L"Ann")}});
    // The good file has 2 + 4 + 6 * 4 + 19 = 49 bytes. Dropping the last 3 leaves half of the six
    // name bytes; dropping 4 + 19 ends the file just before the last table's count. An entry needs
    // at least 8 + 4 + 1 = 13 bytes, so a count of 2 is refused when 13 remain. A length byte of
    // 0xFF asks for 255 * 2 = 510 bytes.
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* message;
    } cases[] = {
        {"empty", "", L"Stream read error: 0/2 bytes read."},
        {"foreign magic", "PX" + good.substr(2), L"Invalid file header."},
        {"other table count", File({}, 4), L"High scores saved for different titleset or level count."},
        {"cut in the table count", good.substr(0, 4), L"Stream read error: 2/4 bytes read."},
        {"cut in an entry", good.substr(0, good.size() - 3), L"Stream read error: 3/6 bytes read."},
        {"cut before a table", good.substr(0, good.size() - 4 - 19), L"Stream read error: 0/4 bytes read."},
        {"entry count beyond the file", File({{0, U32(0xFFFFFFFF)}}), L"Entry count 4294967295 exceeds the rest of the file."},
        {"entry count one too many", File({{5, U32(2) + Entry(0, 1, L"")}}), L"Entry count 2 exceeds the rest of the file."},
        {"name longer than the file", File({{5, U32(1) + U64(0) + U32(1) + std::string(1, '\xFF')}}),
         L"Stream read error: 0/510 bytes read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        apptest::WriteFile(host, c.bytes);
        HighScores h;
        // The constructor has already logged that the shared file is missing. Clearing leaves two
        // messages to expect: the loading line and the error.
        log.Messages.clear();
        EXPECT_FALSE(h.LoadFromFile(path));
        ASSERT_EQ(log.Messages.size(), 2u) << log.All();
        const std::wstring& logged = log.Messages[1].Text;
        EXPECT_EQ(log.Messages[1].Level, common::LOG_ERROR);
        // A match at position 0 means the text starts this way. The prefix stops at the comma so
        // that what follows inside the brackets is left open.
        EXPECT_EQ(logged.rfind(L"ERROR:\r\n- [HighScores,", 0), 0u) << testing::PrintToString(logged);
        EXPECT_NE(logged.find(L"] Cannot load high scores from \"" + path + L"\".\r\n"), std::wstring::npos);
        EXPECT_NE(logged.find(c.message), std::wstring::npos) << testing::PrintToString(logged);
    }
}

TEST_F(HighScoresTest, MissingFileIsReported)
{
    HighScores h;
    // LoadFromFile reports failure through its result and the log; it does not let the error out.
    EXPECT_FALSE(h.LoadFromFile(path));
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Cannot open file: " + path)) << log.All();
}

TEST_F(HighScoresTest, StartsEmptyWithoutAFileAndWritesAllTablesOnSave)
{
    // The constructor must find no file here, which relies on TearDown having run after the tests
    // before.
    ASSERT_FALSE(std::filesystem::exists(sharedHost));
    HighScores h;
    EXPECT_TRUE(log.Has(common::LOG_DATA, L"High scores file not found \"" + sharedPath + L"\".")) << log.All();
    std::uint32_t place;
    ASSERT_TRUE(h.AddEntry(1, 1, 42, L"Ann", 5, place));
    h.Save();
    // Titleset 1, level 1 is table 1 * 3 + 1 = 4. The five empty tables are written too, each as a
    // zero count.
    EXPECT_EQ(apptest::ReadFile(sharedHost), File({{4, U32(1) + Entry(5000, 42, L"Ann")}}));

    HighScores again;
    EXPECT_EQ(Scores(again, 1, 1), (std::vector<std::uint32_t>{42}));
}

TEST_F(HighScoresTest, DamagedFileAtStartGivesEmptyTablesAndIsReplacedByTheNextSave)
{
    // Without its final byte the file breaks in the count of the last table, after the entry in
    // table 0 has been read in full. That entry must not survive the failed load. The second case
    // is whole but declares nine tables instead of six.
    const std::string partial = File({{0, U32(1) + Entry(0, 10, L"kept?")}});
    const std::string cases[] = {
        partial.substr(0, partial.size() - 1),
        File({{0, U32(1) + Entry(0, 10, L"x")}}, 9),
    };
    for (const std::string& bytes : cases) {
        apptest::WriteFile(sharedHost, bytes);
        HighScores h;
        for (std::uint32_t t = 0; t < 2; t++) {
            for (std::uint32_t l = 0; l < 3; l++)
                EXPECT_EQ(h.GetEntryCount(t, l), 0u);
        }
        std::uint32_t place;
        ASSERT_TRUE(h.AddEntry(0, 0, 1, L"B", 0, place));
        h.Save();
        EXPECT_EQ(apptest::ReadFile(sharedHost), File({{0, U32(1) + Entry(0, 1, L"B")}}));
    }
}

TEST_F(HighScoresTest, FailedSaveKeepsTheOldFileWhole)
{
    HighScores h;
    std::uint32_t place;
    ASSERT_TRUE(h.AddEntry(0, 0, 10, L"Old", 0, place));
    h.SaveToFile(path);
    const std::string old = apptest::ReadFile(host);

    // AddEntry takes a name of 256 characters; the limit of 255 applies only on writing. The save
    // therefore fails halfway, with table 0 already passed.
    ASSERT_TRUE(h.AddEntry(0, 1, 20, std::wstring(256, L'n'), 0, place));
    log.Messages.clear();
    h.SaveToFile(path);
    EXPECT_EQ(apptest::ReadFile(host), old);
    // The data goes to a temporary file first, which is why the old file stays whole; a failed
    // save also has to clear the temporary one away.
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("scores.dat.tmp")));
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Cannot high scores to \"" + path + L"\".")) << log.All();
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Cannot write Unicode string to stream - longer than 255 characters."));
    EXPECT_EQ(h.GetEntryCount(0, 1), 1u) << "the tables in memory stay";

    // A directory under the temporary name keeps that file from being opened, so this save fails
    // before the long name is reached.
    std::filesystem::create_directory(scratch.Host("scores.dat.tmp"));
    log.Messages.clear();
    h.SaveToFile(path);
    EXPECT_EQ(apptest::ReadFile(host), old);
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"] Cannot open file: " + path + L"\r\n")) << log.All();
    std::filesystem::remove(scratch.Host("scores.dat.tmp"));

    log.Messages.clear();
    h.SaveToFile(scratch.Win(L"missing\\scores.dat"));
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"Cannot high scores to")) << log.All();
}

TEST_F(HighScoresTest, WorksWithoutALogger)
{
    // Logging goes through this global pointer, so each path below, failing or not, has to cope
    // with a null one.
    g_Log = nullptr;
    HighScores h;
    EXPECT_FALSE(h.LoadFromFile(path));
    h.SaveToFile(scratch.Win(L"missing\\scores.dat"));
    // Creates the file that the first load missed, so that the last load can succeed.
    h.SaveToFile(path);
    EXPECT_TRUE(h.LoadFromFile(path));
}
