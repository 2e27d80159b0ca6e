// The level file: its elements in order, the Items and Enemies lists, the grid
// limits and each fault at its token, the file names, and the file's name in
// a load error.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Common/UnicodeFile.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/gameplay/LEVEL_FILE.hpp"
#include "game/gameplay/LevelFiles.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/app/AppTestSupport.hpp"
#include "tests/game/engine/DescTestSupport.hpp"

namespace {

LEVEL_FILE Parse(const std::wstring& text)
{
    LEVEL_FILE desc;
    common::Tokenizer tokenizer(text, 0);
    tokenizer.Next();
    desc.Parse(tokenizer, nullptr);
    return desc;
}

TEST(LevelFileTest, ReadsEveryElementAndIgnoresWhatFollows)
{
    const LEVEL_FILE desc = Parse(L"Width = 7\nHeight = 0x5\nTime = 120\n"
                                  L"Items { Shield ExtraPoint Life Shield Speed Time Freeze }\n"
                                  L"Enemies { \"Crab\" \"Crab\" \"Eel\" } whatever \"unclosed");
    EXPECT_EQ(desc.Width, 7u);
    EXPECT_EQ(desc.Height, 5u);
    EXPECT_EQ(desc.Time, 120u);
    EXPECT_EQ(desc.Items, (std::vector<std::uint32_t>{ITEM_SHIELD, ITEM_EXTRA_POINT, ITEM_LIFE, ITEM_SHIELD,
                                                      ITEM_SPEED, ITEM_TIME, ITEM_FREEZE}));
    EXPECT_EQ(desc.EnemyNames, (std::vector<std::wstring>{L"Crab", L"Crab", L"Eel"}));

    const LEVEL_FILE empty = Parse(L"Width = 1 Height = 128 Time = 0 Items { } Enemies { }");
    EXPECT_EQ(empty.Width, 1u);
    EXPECT_EQ(empty.Height, 128u);
    EXPECT_EQ(empty.Time, 0u);
    EXPECT_TRUE(empty.Items.empty());
    EXPECT_TRUE(empty.EnemyNames.empty());
}

TEST(LevelFileTest, EachFaultAtItsToken)
{
    const std::wstring head = L"Width = 3 Height = 3 Time = 0 ";
    const std::wstring item = L"Unknown or unallowed item type.";
    const struct {
        std::wstring Text;
        std::uint32_t Row, Column;
        std::wstring Message;
    } cases[] = {
        {L"Height = 3", 1, 1, L"Expected identifier: Width"},
        {L"width = 3", 1, 1, L"Expected identifier: Width"},
        {L"Width 3", 1, 7, L"Expected symbol: ="},
        {L"Width = 0 Height = 3", 1, 9, L"Width must be from 1 to 128."},
        {L"Width = 3 Height = 129", 1, 20, L"Height must be from 1 to 128."},
        {L"Width = 3 Height = 0x100000000", 1, 20, L"Cannot convert tstring to unsigned integer number."},
        {L"Width = 3.5", 1, 9, L"Expected: Integer number"},
        {L"Width = 3 Height = 3 Time = -1", 1, 29, L"Cannot convert tstring to unsigned integer number."},
        {head + L"Items = { }", 1, 37, L"Expected symbol: {"},
        {head + L"Items { Point }", 1, 39, item},
        {head + L"Items { Shield Attack }", 1, 46, item},
        {head + L"Items { Artifact }", 1, 39, item},
        {head + L"Items { shield }", 1, 39, item},
        {head + L"Items { \"Shield\" }", 1, 39, L"Expected: Identifier"},
        {head + L"Items { } Enemies { Crab }", 1, 51, L"Expected: String"},
        {head + L"Items { } Enemies { \"Crab\"", 1, 56, L"Expected: String"},
        {head + L"Items { }", 1, 39, L"Expected identifier: Enemies"},
    };
    for (const auto& c : cases) {
        const enginetest::PARSE_FAILURE failure =
            enginetest::ParseFailure(c.Text, [](common::Tokenizer& t) { LEVEL_FILE().Parse(t, nullptr); });
        const std::string text(c.Text.begin(), c.Text.end());
        EXPECT_EQ(failure.Message, c.Message) << text;
        EXPECT_EQ(failure.Row, c.Row) << text;
        EXPECT_EQ(failure.Column, c.Column) << text;
    }
}

TEST(LevelFileTest, FileNamesAndLoadErrorsNameTheFile)
{
    EXPECT_EQ(GetTitlesetFileName(0), L"Titleset1\\Titleset.dat");
    EXPECT_EQ(GetTitlesetFileName(11), L"Titleset12\\Titleset.dat");
    const struct {
        std::uint32_t Titleset, Level;
        const wchar_t* Base;
    } names[] = {
        {0, 0, L"Titleset1\\Level01"}, {0, 4, L"Titleset1\\Level05"},   {0, 8, L"Titleset1\\Level09"},
        {5, 9, L"Titleset6\\Level10"}, {2, 41, L"Titleset3\\Level42"}, {9, 98, L"Titleset10\\Level99"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(GameplayScreen_pimpl::GetLevelFileName(n.Titleset, n.Level), n.Base + std::wstring(L".dat"));
        EXPECT_EQ(GameplayScreen_pimpl::GetMapFileName(n.Titleset, n.Level), n.Base + std::wstring(L".map"));
    }

    apptest::Scratch scratch;
    VFS* const previous = g_Vfs;
    auto vfs = std::make_unique<VFS_Dir>(scratch.Win(L""));
    g_Vfs = vfs.get();
    std::filesystem::create_directories(scratch.Host() / "Titleset2");
    common::SaveUnicodeFile(scratch.Win(L"Titleset2\\Level03.dat"),
                            L"Width = 4 Height = 2 Time = 30 Items { Life } Enemies { }");
    LEVEL_FILE desc;
    desc.Load(GameplayScreen_pimpl::GetLevelFileName(1, 2), nullptr);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Items, std::vector<std::uint32_t>{ITEM_LIFE});

    common::SaveUnicodeFile(scratch.Win(L"Titleset2\\Level04.dat"), L"Width = 4 Height = 2 Time = 30 Items { Point }");
    const std::vector<std::wstring> messages =
        gametest::ErrorMessages([&] { LEVEL_FILE().Load(GameplayScreen_pimpl::GetLevelFileName(1, 3), nullptr); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], L"Tokenizer(row=1, col=40, char=40) Unknown or unallowed item type.");
    EXPECT_EQ(messages[1], L"Error loading level description from file: Titleset2\\Level04.dat");

    const std::vector<std::wstring> missing =
        gametest::ErrorMessages([&] { LEVEL_FILE().Load(GameplayScreen_pimpl::GetLevelFileName(1, 4), nullptr); });
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.back(), L"Error loading level description from file: Titleset2\\Level05.dat");
    g_Vfs = previous;
}

} // namespace
