// The text map: orientation, every cell character, the teleports and their
// exits, line ends, and each of the map's messages on a small map of its own.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/UnicodeFile.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/gameplay/MAP_DESC.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

// The end is added after the last line too; texts without a final line end are written out as
// literals in the tests.
std::wstring Lines(const std::vector<std::wstring>& lines, const std::wstring& end = L"\n")
{
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + end;
    return text;
}

// The one message the parse fails with.
std::wstring Failure(const std::wstring& text, std::uint32_t width, std::uint32_t height,
                     const std::wstring& obstacles = L"R")
{
    const std::vector<std::wstring> messages =
        gametest::ErrorMessages([&] { MAP_DESC().Parse(text, width, height, obstacles); });
    // Any count other than one becomes a text such as "(0 messages)", so a parse that unexpectedly
    // succeeds fails the comparison with a readable reason.
    return messages.size() == 1 ? messages[0] : L"(" + std::to_wstring(messages.size()) + L" messages)";
}

TEST(MapDescTest, FirstLineIsTheTopRow)
{
    MAP_DESC map;
    map.Parse(Lines({L"R R R R R R R", L"R . . * . . R", L"R S R . R . R", L"R . . . . . R", L"R R R R R R R"}), 7, 5,
              L"R");
    // The y axis points up while the text runs down, so y = height - 1 - line index: 'S' on the
    // third of five lines is at y = 2.
    EXPECT_EQ(map.HeroStartX, 1u);
    EXPECT_EQ(map.HeroStartY, 2u);
    // Four points on the second line, two on the third and five on the fourth. The attack is an
    // item but not a point, so Items holds 12.
    EXPECT_EQ(map.PointsTotal, 11u);
    EXPECT_TRUE(map.Teleports.empty());
    // Line 2 is row 3: the attack at its fourth cell.
    EXPECT_EQ(map.GetCell(3, 3).Item, ITEM_ATTACK);
    EXPECT_EQ(map.GetCell(1, 3).Item, ITEM_POINT);
    // The hero's start cell is left open and without an item.
    EXPECT_EQ(map.GetCell(1, 2).Item, MAP_NO_ITEM);
    EXPECT_FALSE(map.GetCell(1, 2).Blocked);
    EXPECT_TRUE(map.GetCell(2, 2).Blocked);
    EXPECT_EQ(map.GetCell(2, 2).Character, L'R');
    // Items and obstacles in reading order, from the top line.
    ASSERT_EQ(map.Items.size(), 12u);
    EXPECT_EQ(map.Items[0].X, 1u);
    EXPECT_EQ(map.Items[0].Y, 3u);
    EXPECT_EQ(map.Items[2].What, ITEM_ATTACK);
    // Seven walls in the top and bottom lines, two in the second and fourth, four in the third:
    // 22.
    ASSERT_EQ(map.Obstacles.size(), 22u);
    EXPECT_EQ(map.Obstacles[0].Y, 4u);
    EXPECT_EQ(map.Obstacles.back().Y, 0u);
    EXPECT_EQ(map.Obstacles.back().What, static_cast<std::uint32_t>(L'R'));
}

TEST(MapDescTest, CellCharacters)
{
    MAP_DESC map;
    // The last 'S' counts; '#' blocks and places nothing; a ' ' definition never matches.
    map.Parse(Lines({L"S # Q", L". *  ", L"  S  "}), 3, 3, L" Q");
    EXPECT_EQ(map.HeroStartX, 1u);
    EXPECT_EQ(map.HeroStartY, 0u);
    EXPECT_TRUE(map.GetCell(1, 2).Blocked);
    EXPECT_TRUE(map.GetCell(2, 2).Blocked);
    // Only 'Q' is recorded. '#' blocks its cell without an entry, and the blanks make none
    // although ' ' is among the given characters.
    ASSERT_EQ(map.Obstacles.size(), 1u);
    EXPECT_EQ(map.Obstacles[0].What, static_cast<std::uint32_t>(L'Q'));
    EXPECT_FALSE(map.GetCell(2, 1).Blocked);
    EXPECT_EQ(map.GetCell(2, 1).Item, MAP_NO_ITEM);
    EXPECT_EQ(map.PointsTotal, 1u);
    // Characters are compared exactly.
    EXPECT_EQ(Failure(Lines({L"S . q"}), 3, 1, L"Q"), L"Invalid cell 3 in line 1");
}

TEST(MapDescTest, LineEnds)
{
    // The same two rows with LF, with CRLF, with no final line end, and with text after the last
    // needed row, which is ignored. A carriage return must not count towards a line's length.
    const std::vector<std::wstring> lines = {L"# . #", L"# S #"};
    for (const std::wstring& text :
         {Lines(lines), Lines(lines, L"\r\n"), std::wstring(L"# . #\n# S #"), std::wstring(L"# . #\r\n# S #\r\nextra")}) {
        MAP_DESC map;
        map.Parse(text, 3, 2, L"");
        EXPECT_EQ(map.HeroStartY, 0u);
        EXPECT_EQ(map.GetCell(1, 1).Item, ITEM_POINT);
    }
}

TEST(MapDescTest, Teleports)
{
    MAP_DESC map;
    // Walls leave teleport 1 only -Z, the last choice, and teleport 2 +Z.
    map.Parse(Lines({L"R R R R R", L"R @ R . R", L"R   R @ R", L"R S . R R", L"R R R R R"}), 5, 5, L"R");
    ASSERT_EQ(map.Teleports.size(), 2u);
    EXPECT_EQ(map.Teleports[0].X, 1u);
    EXPECT_EQ(map.Teleports[0].Y, 3u);
    EXPECT_EQ(map.Teleports[0].Exit, DIRECTION_MINUS_Z);
    EXPECT_EQ(map.Teleports[1].X, 3u);
    EXPECT_EQ(map.Teleports[1].Y, 2u);
    EXPECT_EQ(map.Teleports[1].Exit, DIRECTION_PLUS_Z);

    // Parsing again into the same object replaces the earlier result. The first teleport has an
    // open cell at +X; the second stands at the right edge, where +X leaves the grid, so it takes
    // -X.
    map.Parse(Lines({L"@ . S @"}), 4, 1, L"");
    EXPECT_EQ(map.Teleports[0].Exit, DIRECTION_PLUS_X);
    EXPECT_EQ(map.Teleports[1].Exit, DIRECTION_MINUS_X);
}

TEST(MapDescTest, EachMessage)
{
    // A line must have exactly 2 * width - 1 characters, 5 for width 3, so a trailing space is
    // already an error, and a missing line counts as one of the wrong length. In "#.Q" the
    // separator is reported before the unknown 'Q' is reached. Teleports are numbered in reading
    // order, and the size limits are reported ahead of the text, even where its length is wrong
    // too.
    const struct {
        std::wstring Text;
        std::uint32_t Width, Height;
        std::wstring Message;
    } cases[] = {
        {Lines({L"#.#", L"S . #"}), 3, 2, L"Invalid length of line 1"},
        {Lines({L"# . # ", L"S . #"}), 3, 2, L"Invalid length of line 1"},
        {Lines({L"S . #"}), 3, 2, L"Invalid length of line 2"},
        {L"S . #\n", 3, 3, L"Invalid length of line 2"},
        {L"", 1, 1, L"Invalid length of line 1"},
        {Lines({L"#x. #", L"S . #"}), 3, 2, L"Invalid character in line 1. Expected space."},
        {Lines({L"S\t. #"}), 3, 1, L"Invalid character in line 1. Expected space."},
        {Lines({L". Q", L"S ."}), 2, 2, L"Invalid cell 2 in line 1"},
        {Lines({L"#.Q", L"S ."}), 2, 2, L"Invalid character in line 1. Expected space."},
        {Lines({L". .", L"S x"}), 2, 2, L"Invalid cell 2 in line 2"},
        {Lines({L"@ . @ S @"}), 5, 1, L"Too many teleports on the map."},
        {Lines({L". . #"}), 3, 1, L"Hero start position ('S') not found on map."},
        {Lines({L"@ . S"}), 3, 1, L"Only one teleport on the map."},
        {Lines({L"R R R", L"R @ R", L"R R R", L". S @"}), 3, 4, L"No exit from teleport 1."},
        {Lines({L". S @", L"R R R", L"R @ R", L"R R R"}), 3, 4, L"No exit from teleport 2."},
        {Lines({L"# S #", L"  *  "}), 3, 2, L"There are no basic points on the map."},
        {Lines({L"S . @ @"}), 4, 1, L"Teleports next to each other: cell 3 in line 1 and cell 4 in line 1."},
        {Lines({L"S . @", L". . @"}), 3, 2, L"Teleports next to each other: cell 3 in line 1 and cell 3 in line 2."},
        {Lines({L"S"}), 0, 1, L"Invalid map size 0 x 1: each side must be from 1 to 128."},
        {Lines({L"S"}), 1, 129, L"Invalid map size 1 x 129: each side must be from 1 to 128."},
    };
    // Uses the default obstacle set, in which 'R' is the one defined character; this is what makes
    // 'Q' and 'x' invalid cells.
    for (const auto& c : cases)
        EXPECT_EQ(Failure(c.Text, c.Width, c.Height), c.Message) << std::string(c.Text.begin(), c.Text.end());
}

TEST(MapDescTest, EdgesAndDiagonalTeleports)
{
    MAP_DESC map;
    // A point walled in still counts; teleports on a diagonal may stand together.
    map.Parse(Lines({L"# # # S", L"# . # @", L"# # @  "}), 4, 3, L"");
    EXPECT_EQ(map.PointsTotal, 1u);
    ASSERT_EQ(map.Teleports.size(), 2u);
    // The teleport at (3, 1) is open both above and below, so +Z is preferred to -Z. The one at
    // (2, 0) has only its right-hand cell open.
    EXPECT_EQ(map.Teleports[0].Exit, DIRECTION_PLUS_Z);
    EXPECT_EQ(map.Teleports[1].Exit, DIRECTION_PLUS_X);

    // The largest grid.
    std::vector<std::wstring> lines(128, std::wstring(255, L' '));
    // 128 cells and 127 separators make 255 characters, and cell 127 is at character 2 * 127 =
    // 254. The first text line is y = 127 and the last is y = 0.
    lines[0][0] = L'S';
    lines[127][254] = L'.';
    map.Parse(Lines(lines), 128, 128, L"");
    EXPECT_EQ(map.Cells.size(), 128u * 128u);
    EXPECT_EQ(map.GetCell(127, 0).Item, ITEM_POINT);
    EXPECT_EQ(map.HeroStartY, 127u);
}

TEST(MapDescTest, LoadErrorNamesTheFile)
{
    apptest::Scratch scratch;
    VFS* const previous = g_Vfs;
    auto vfs = std::make_unique<VFS_Dir>(scratch.Win(L""));
    // The global borrows the local object, so the old pointer is put back at the end, before vfs
    // is destroyed.
    g_Vfs = vfs.get();
    std::filesystem::create_directories(scratch.Host() / "Titleset1");
    common::SaveUnicodeFile(scratch.Win(L"Titleset1\\Level01.map"), L"S . #\r\n. . R\r\n");
    MAP_DESC map;
    map.Load(L"Titleset1\\Level01.map", 3, 2, L"R");
    EXPECT_EQ(map.PointsTotal, 3u);
    // The same file fails once 'R' is no longer a defined obstacle. The cause comes first and the
    // file name after it, added by Load; Parse on its own gives just the cause.
    EXPECT_EQ(gametest::ErrorMessages([&] { map.Load(L"Titleset1\\Level01.map", 3, 2, L""); }),
              (std::vector<std::wstring>{L"Invalid cell 3 in line 2",
                                         L"Error loading map from file: Titleset1\\Level01.map"}));
    g_Vfs = previous;
}

} // namespace
