/*
 * Loads the constants file through a virtual file system on a scratch folder, then checks the
 * globals it fills or the error that stops it. The shipped text is the base for most tests: they
 * parse it, replace or drop entries in a copied tree, write that out and load it, so a fault sits
 * in an otherwise good file. The fixture points g_Vfs at the scratch folder and puts the old
 * pointer back afterwards. The constants are globals that the fixture does not restore, so a test
 * that reads them must load first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::MessagesOf;

// The game's own constants file.
std::wstring ShippedText()
{
    // Read straight from the data directory, not through g_Vfs, which points at the scratch folder
    // while a test runs.
    std::wstring text;
    common::LoadUnicodeFile(std::wstring(TIDEWICK_DATA_DIR) + L"/Constants.cfg", text);
    return text;
}

// Every key of the tree as a '/' path, in the tree's order.
void CollectKeys(const common::Config& config, const std::wstring& prefix, std::vector<std::wstring>& keys)
{
    // Sections are walked into and not listed themselves; anything else counts as a key, lists
    // included. TextColor inside GUI becomes "GUI/TextColor".
    for (const auto& [name, item] : config.GetItems()) {
        if (const auto* section = dynamic_cast<const common::Config*>(item.get()))
            CollectKeys(*section, prefix + name + L"/", keys);
        else
            keys.push_back(prefix + name);
    }
}

// A copy of the tree in which the entry at the path is replaced, or left out
// when the replacement is empty.
void CopyTree(const common::Config& from, common::Config& to, const std::wstring& prefix, const std::wstring& path,
              const SharedPtr<common::Item>& replacement)
{
    // A path that matches nothing gives a plain copy without an error, so a misspelt path in a
    // test shows only as a load that goes through.
    for (const auto& [name, item] : from.GetItems()) {
        const std::wstring key = prefix + name;
        if (key == path) {
            if (replacement.get() != nullptr)
                to.AddItem(name, replacement);
        } else if (const auto* section = dynamic_cast<const common::Config*>(item.get())) {
            // Sections are built anew because the entry to change may lie inside one; sharing the
            // section would alter the source tree as well.
            SharedPtr<common::Item> copy(new common::Config);
            CopyTree(*section, static_cast<common::Config&>(*copy), key + L"/", path, replacement);
            to.AddItem(name, copy);
        } else {
            // Values and lists are shared between the two trees, which works as long as neither
            // tree changes them in place.
            to.AddItem(name, item);
        }
    }
}

SharedPtr<common::Item> Value(const std::wstring& text)
{
    return SharedPtr<common::Item>(new common::Value(text));
}

SharedPtr<common::Item> List(const std::vector<std::wstring>& texts)
{
    auto* list = new common::List;
    list->GetValues() = texts;
    return SharedPtr<common::Item>(list);
}

// Numbers(3) gives 0.5, 1.5 and 2.5. Each element tells its own index, so a value taken from the
// wrong place is easy to recognise.
std::vector<std::wstring> Numbers(std::size_t count)
{
    std::vector<std::wstring> texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back(std::to_wstring(i) + L".5");
    return texts;
}

// A game-data folder in the scratch folder, open as g_Vfs for the test.
class GameConstantsTest : public testing::Test {
protected:
    GameConstantsTest() : m_Previous(g_Vfs), m_Vfs(std::make_unique<VFS_Dir>(m_Scratch.Win(L""))) { g_Vfs = m_Vfs.get(); }
    // The body runs before the members are destroyed, so g_Vfs never points at a file system that
    // is already gone.
    ~GameConstantsTest() override { g_Vfs = m_Previous; }

    void WriteConstants(const std::wstring& text) { common::SaveUnicodeFile(m_Scratch.Win(L"Constants.cfg"), text); }

    // The shipped file with the changes applied in turn, written as the game data's file.
    void WriteChanged(const std::vector<std::pair<std::wstring, SharedPtr<common::Item>>>& changes)
    {
        // Each change starts from the result of the one before, so one file can carry several
        // faults. The older tree is freed at each step, while the entries it shares live on
        // through their SharedPtr.
        auto tree = std::make_unique<common::Config>();
        tree->ReadFromString(ShippedText());
        for (const auto& [path, replacement] : changes) {
            auto changed = std::make_unique<common::Config>();
            CopyTree(*tree, *changed, L"", path, replacement);
            tree = std::move(changed);
        }
        std::wstring text;
        tree->WriteToString(text);
        WriteConstants(text);
    }

    // The messages of the error that the load ends with, innermost first.
    std::vector<std::wstring> LoadError()
    {
        // An empty result stands for a load that went through, which the range test relies on for
        // the values it expects to be accepted.
        try {
            LoadConstants();
        } catch (const common::Error& e) {
            return MessagesOf(e);
        }
        return {};
    }

    // The order of these members matters: m_Vfs takes its path from m_Scratch, so the folder must
    // be built first. Destruction runs in reverse, so the file system goes before its folder.
    apptest::Scratch m_Scratch;
    VFS* m_Previous;
    std::unique_ptr<VFS> m_Vfs;
};

TEST_F(GameConstantsTest, ShippedFileLoadsEveryKey)
{
    WriteConstants(ShippedText());
    gametest::LogRecorder log;
    LoadConstants();
    // Exactly one message is expected, and the assertion stops the test before an empty list is
    // indexed.
    ASSERT_EQ(log.Messages.size(), 1u);
    EXPECT_EQ(log.Messages[0].Level, common::LOG_LOADING);
    EXPECT_EQ(log.Messages[0].Text, L"Loading constants from file: Constants.cfg");

    common::Config tree;
    tree.ReadFromString(ShippedText());
    std::vector<std::wstring> keys;
    CollectKeys(tree, L"", keys);
    // Adding or removing a key in the shipped file changes this count, so the number has to be
    // updated with it.
    EXPECT_EQ(keys.size(), 183u);

    // A sample of each form of value follows: text, whole number, float, colour, switch, list,
    // pair and rectangle. For the titleset buttons, index 5 is the last of six, so an array filled
    // short would show.
    EXPECT_EQ(ClassName, L"Tidewick2");
    EXPECT_EQ(HighScoresFileName, L"HighScores.dat");
    EXPECT_EQ(TitlesetCount, 6u);
    EXPECT_EQ(LevelCount, 10u);
    EXPECT_FLOAT_EQ(HERO_SPEED, 2.5f);
    EXPECT_EQ(START_LIVE_COUNT, 3u);
    EXPECT_EQ(PAUSED_FULLSCREEN_COLOR, 0x80000000u);
    EXPECT_EQ(HUD_TEXT_COLOR, 0xFFFFFFFFu);
    EXPECT_TRUE(DO_NOT_TURN_BACK_CAMERA);
    EXPECT_FALSE(FreeCameraTurnOffCaustics);
    EXPECT_TRUE(FreeCameraTurnOffScreenParticles);
    EXPECT_EQ(ITEM_SIZE, (std::vector<float>{0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f}));
    EXPECT_EQ(ITEM_Y, (std::vector<float>{0.3f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.45f, 0.4f, 0.4f}));
    EXPECT_EQ(GUI_TextColor, 0xFFE0F0FFu);
    EXPECT_FLOAT_EQ(GUI_Menu_ButtonCY, 44.0f);
    EXPECT_EQ(GUI_NewGame_TitlesetButtonCenter[0], (common::VEC2{120, 150}));
    EXPECT_EQ(GUI_NewGame_TitlesetButtonCenter[5], (common::VEC2{520, 260}));
    EXPECT_FLOAT_EQ(GUI_NewGame_TitlesetButtonRadius[5], 60.0f);
    EXPECT_EQ(GUI_NewGame_Frame, (common::RECTF{40, 330, 760, 580}));
    EXPECT_EQ(GUI_NewGame_ButtonSize, (common::VEC2{80, 32}));
    EXPECT_EQ(GUI_Profile_SelectionBkgColor, 0x991A4D80u);
    EXPECT_EQ(GUI_Profile_MaxProfiles, 8u);
    EXPECT_FLOAT_EQ(GUI_Victory_TextMargin, 30.0f);
}

// The shipped layouts fit the 800 x 600 design space.
TEST_F(GameConstantsTest, ShippedLayoutsStayOnTheScreen)
{
    WriteConstants(ShippedText());
    LoadConstants();
    for (const common::RECTF& r : {GUI_NewGame_Frame, GUI_Credits_Frame, GUI_Controls_Frame, GUI_ExitQuery_Frame,
                                   GUI_Settings_Frame, GUI_HighScores_Frame, GUI_Summary_Frame,
                                   GUI_Summary_ArtifactRect, GUI_Victory_Frame}) {
        // The strict comparisons also refuse an empty or inverted rectangle, not just one that
        // leaves the screen.
        EXPECT_TRUE(r.left >= 0 && r.left < r.right && r.right <= 800 && r.top >= 0 && r.top < r.bottom &&
                    r.bottom <= 600)
            << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
    }
    // Seven buttons with six gaps between them. At the shipped height of 44 the buttons alone take
    // 308 of the 600 units.
    const float menuBottom = GUI_Menu_ButtonTop + 7 * GUI_Menu_ButtonCY + 6 * GUI_Menu_ButtonSpaceY;
    EXPECT_LE(menuBottom, 600.0f);
    // Nine rows, each 8 units taller than a setting, and one radio item below them must end above
    // the main buttons.
    const float settingsBottom = GUI_Settings_SettingsTop + 9 * (GUI_Settings_SettingCY + 8) + GUI_Settings_RadioItemCY;
    EXPECT_LE(settingsBottom, GUI_Settings_MainButtonsTop);
    // Each level button is counted with its spacing, so the bound includes one gap below the last
    // button. LevelCount comes from the same file, so more levels need a taller frame or smaller
    // buttons.
    EXPECT_LE(GUI_HighScores_LevelButtonsTop + LevelCount * (GUI_HighScores_LevelButtonCY + GUI_HighScores_LevelButtonSpace),
              GUI_HighScores_Frame.bottom);
    // The table is measured with every row filled, so raising MaxHighScoreCount alone can push it
    // into the OK button.
    EXPECT_LE(GUI_HighScores_TableTop + MaxHighScoreCount * GUI_HighScores_ColCY, GUI_HighScores_OkPos.y);
    // Centre plus radius is the lowest point of a round button. The last one reaches 260 + 60 =
    // 320, just above the frame's top at 330.
    for (std::size_t i = 0; i < TITLESET_BUTTON_COUNT; ++i)
        EXPECT_LE(GUI_NewGame_TitlesetButtonCenter[i].y + GUI_NewGame_TitlesetButtonRadius[i], GUI_NewGame_Frame.top);
}

TEST_F(GameConstantsTest, EveryKeyIsRequired)
{
    common::Config tree;
    tree.ReadFromString(ShippedText());
    std::vector<std::wstring> keys;
    CollectKeys(tree, L"", keys);
    // These four entries are fetched as whole lists, so leaving one out gives a different message
    // from a missing single value. A new list constant has to be added here.
    const std::vector<std::wstring> lists = {L"ITEM_SIZE", L"ITEM_Y", L"GUI/NewGame/TitlesetButtonCenter",
                                             L"GUI/NewGame/TitlesetButtonRadius"};
    for (const std::wstring& key : keys) {
        // The null pointer makes CopyTree leave the key out. The file is rewritten for each key,
        // so only one is missing at a time.
        WriteChanged({{key, SharedPtr<common::Item>()}});
        const bool isList = std::find(lists.begin(), lists.end(), key) != lists.end();
        const std::wstring expected =
            (isList ? L"Cannot find element with path: " : L"Cannot read element data from path: ") + key;
        EXPECT_EQ(LoadError(), std::vector<std::wstring>{expected});
    }
}

struct FAULT {
    const wchar_t* Path;
    SharedPtr<common::Item> Replacement;
    std::wstring Message;
};

// The path stands in quotes here, unlike in the messages for missing elements.
std::wstring ConversionError(const std::wstring& key)
{
    return L"Cannot read configuration data from path: \"" + key + L"\". Conversion error.";
}

TEST_F(GameConstantsTest, FaultyKeysStopTheLoad)
{
    // Nine and twelve are the accepted lengths, so the length checks pass and the load gets as far
    // as the bad element. Index 11 is the last one the six button centres need.
    std::vector<std::wstring> badElement = Numbers(9);
    badElement[4] = L"high";
    std::vector<std::wstring> badCentre = Numbers(12);
    badCentre[11] = L"x";
    // The item lists must have exactly nine elements, so both 8 and 10 fail. The button lists only
    // have a lower limit: six centres take 12 numbers, so 11 are too few, and 5 radii are too few
    // for six buttons. "6.0" fails as a count because only digits are taken, and "620; 520" has no
    // comma to split at.
    const FAULT faults[] = {
        {L"HERO_SPEED", Value(L"fast"), ConversionError(L"HERO_SPEED")},
        {L"HERO_SPEED", List({L"3"}), L"Cannot read element data from path: HERO_SPEED"},
        {L"TitlesetCount", Value(L"-1"), ConversionError(L"TitlesetCount")},
        {L"TitlesetCount", Value(L"6.0"), ConversionError(L"TitlesetCount")},
        {L"HUD_TEXT_COLOR", Value(L"beige"), ConversionError(L"HUD_TEXT_COLOR")},
        {L"GUI/TextColor", Value(L"1, 1"), ConversionError(L"GUI/TextColor")},
        {L"DO_NOT_TURN_BACK_CAMERA", Value(L"yes"), ConversionError(L"DO_NOT_TURN_BACK_CAMERA")},
        {L"GUI/NewGame/ButtonSize", Value(L"80"), ConversionError(L"GUI/NewGame/ButtonSize")},
        {L"GUI/HighScores/OkPos", Value(L"620; 520"), ConversionError(L"GUI/HighScores/OkPos")},
        {L"GUI/Credits/Frame", Value(L"100, 60, 700"), ConversionError(L"GUI/Credits/Frame")},
        {L"GUI/Victory/Frame", Value(L"100, 360, 700, bottom"), ConversionError(L"GUI/Victory/Frame")},
        {L"ITEM_Y", List(badElement), L"String conversion error: high"},
        {L"ITEM_SIZE", List(Numbers(8)), L"Invalid ITEM_SIZE array length."},
        {L"ITEM_SIZE", List(Numbers(10)), L"Invalid ITEM_SIZE array length."},
        {L"ITEM_Y", List(Numbers(8)), L"Invalid ITEM_Y array length."},
        {L"ITEM_SIZE", Value(L"0.5"), L"Configuration item is not a list: ITEM_SIZE"},
        {L"GUI/NewGame/TitlesetButtonCenter", List(Numbers(11)),
         L"Too few elements in list: GUI/NewGame/TitlesetButtonCenter (at least 12 expected)."},
        {L"GUI/NewGame/TitlesetButtonCenter", List(badCentre), L"String conversion error: x"},
        {L"GUI/NewGame/TitlesetButtonRadius", List(Numbers(5)),
         L"Too few elements in list: GUI/NewGame/TitlesetButtonRadius (at least 6 expected)."},
        {L"GUI/NewGame/TitlesetButtonRadius", Value(L"60"),
         L"Configuration item is not a list: GUI/NewGame/TitlesetButtonRadius"},
    };
    for (const FAULT& f : faults) {
        WriteChanged({{f.Path, f.Replacement}});
        const std::vector<std::wstring> messages = LoadError();
        // A single message is required, so the load must not wrap these errors in further context.
        ASSERT_EQ(messages.size(), 1u) << f.Path;
        EXPECT_EQ(messages[0], f.Message) << f.Path;
    }
}

// Values the game divides by or keeps within bounds are refused at start-up;
// the edges of each range are taken.
TEST_F(GameConstantsTest, OutOfRangeValuesStopTheLoad)
{
    const std::wstring lives = L"Invalid constant START_LIVE_COUNT: must be from 1 to 5.";
    const std::wstring progress = L"Invalid constant COLLECT_ITEM_PROGRESS: must be above 0 and below 1.";
    // An empty Message marks a value that must load. START_LIVE_COUNT includes both its ends, 1
    // and 5, while COLLECT_ITEM_PROGRESS excludes 0 and 1 and still takes 0.99. The times need
    // only be above 0, so even 0.001 passes.
    const struct {
        const wchar_t* Key;
        const wchar_t* Value;
        std::wstring Message;
    } cases[] = {
        {L"START_LIVE_COUNT", L"0", lives},
        {L"START_LIVE_COUNT", L"6", lives},
        {L"START_LIVE_COUNT", L"1", L""},
        {L"START_LIVE_COUNT", L"5", L""},
        {L"COLLECT_ITEM_PROGRESS", L"0", progress},
        {L"COLLECT_ITEM_PROGRESS", L"1", progress},
        {L"COLLECT_ITEM_PROGRESS", L"-0.5", progress},
        {L"COLLECT_ITEM_PROGRESS", L"0.99", L""},
        {L"START_FADE_IN_TIME", L"0", L"Invalid constant START_FADE_IN_TIME: must be above 0."},
        {L"TEXT_ENTITY_TIME", L"-1", L"Invalid constant TEXT_ENTITY_TIME: must be above 0."},
        {L"CAMERA_SMOOTH_TIME", L"0", L"Invalid constant CAMERA_SMOOTH_TIME: must be above 0."},
        {L"SummaryStageTime", L"0", L"Invalid constant SummaryStageTime: must be above 0."},
        {L"SummaryCountingPercentTime", L"-0.01", L"Invalid constant SummaryCountingPercentTime: must be above 0."},
        {L"SummaryCountingPercentTime", L"0.001", L""},
    };
    for (const auto& c : cases) {
        WriteChanged({{c.Key, Value(c.Value)}});
        const std::vector<std::wstring> expected =
            c.Message.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.Message};
        // The wide value is narrowed character by character for the failure text, which works
        // because these values are plain ASCII.
        EXPECT_EQ(LoadError(), expected) << c.Key << " = " << std::string(c.Value, c.Value + wcslen(c.Value));
    }
}

TEST_F(GameConstantsTest, FirstFaultInReadingOrderIsReported)
{
    // ITEM_SIZE's length is checked before ITEM_Y's, and both before any element.
    WriteChanged({{L"ITEM_SIZE", List(Numbers(8))}, {L"ITEM_Y", List(Numbers(10))}});
    EXPECT_EQ(LoadError(), std::vector<std::wstring>{L"Invalid ITEM_SIZE array length."});

    // Both lists have the right length, so only the elements are at fault: ITEM_Y at index 2 and
    // ITEM_SIZE at index 5. Reading all of ITEM_SIZE first would report "late"; the expected
    // "early" fits a load that takes both lists index by index.
    std::vector<std::wstring> badSize = Numbers(9);
    badSize[5] = L"late";
    std::vector<std::wstring> badY = Numbers(9);
    badY[2] = L"early";
    WriteChanged({{L"ITEM_SIZE", List(badSize)}, {L"ITEM_Y", List(badY)}});
    EXPECT_EQ(LoadError(), std::vector<std::wstring>{L"String conversion error: early"});

    // The order of the changes does not matter. ClassName is changed second here but read earlier
    // by the load, so its absence is what gets reported.
    WriteChanged({{L"GUI/Victory/TextMargin", Value(L"wide")}, {L"ClassName", SharedPtr<common::Item>()}});
    EXPECT_EQ(LoadError(), std::vector<std::wstring>{L"Cannot read element data from path: ClassName"});
}

TEST_F(GameConstantsTest, ValueFormsAndLongerLists)
{
    // The first three are different spellings of opaque white; the last shows that eight digits
    // carry their own alpha.
    const std::pair<const wchar_t*, std::uint32_t> whites[] = {{L"white", 0xFFFFFFFF}, {L"FFFFFF", 0xFFFFFFFF},
                                                              {L"1, 1, 1", 0xFFFFFFFF}, {L"80FF0000", 0x80FF0000}};
    for (const auto& [text, color] : whites) {
        WriteChanged({{L"HUD_TEXT_COLOR", Value(text)}});
        LoadConstants();
        EXPECT_EQ(HUD_TEXT_COLOR, color) << text;
    }
    // Both button lists are longer than needed, and the surplus is ignored. The last centre takes
    // elements 10 and 11, so 10.5 and 11.5, and the last radius takes element 5, so 5.5.
    WriteChanged({{L"HERO_SPEED", Value(L"4.25")},
                  {L"GUI/NewGame/ButtonSize", Value(L"1.5,2")},
                  {L"GUI/NewGame/TitlesetButtonCenter", List(Numbers(14))},
                  {L"GUI/NewGame/TitlesetButtonRadius", List(Numbers(7))}});
    LoadConstants();
    EXPECT_FLOAT_EQ(HERO_SPEED, 4.25f);
    EXPECT_EQ(GUI_NewGame_ButtonSize, (common::VEC2{1.5f, 2.0f}));
    EXPECT_EQ(GUI_NewGame_TitlesetButtonCenter[5], (common::VEC2{10.5f, 11.5f}));
    EXPECT_FLOAT_EQ(GUI_NewGame_TitlesetButtonRadius[5], 5.5f);
    // A second load replaces the item lists instead of adding to them.
    EXPECT_EQ(ITEM_SIZE.size(), ITEM_KIND_COUNT);
}

TEST_F(GameConstantsTest, MissingOrUnreadableFile)
{
    // Nothing has been written to the scratch folder yet, so there is no file to find. Only the
    // outermost message, the last in the list, is checked for the file name.
    const std::vector<std::wstring> missing = LoadError();
    ASSERT_FALSE(missing.empty());
    EXPECT_NE(missing.back().find(L"Constants.cfg"), std::wstring::npos) << missing.back();

    // The second equals sign is the 13th character of its row. The first row has 16 characters and
    // a two-character line break, so the error is at character 18 + 13 = 31 of the text.
    WriteConstants(L"HERO_SPEED = 3.0\r\nHERO_SIZE = = 1\r\n");
    const std::vector<std::wstring> broken = LoadError();
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0], L"Tokenizer(row=2, col=13, char=31) Expected: Identifier");
    // The parser's own message comes first, as the inner cause, and the reading context follows
    // it.
    EXPECT_EQ(broken[1], L"Cannot read configuration from tstring.");
}

} // namespace
