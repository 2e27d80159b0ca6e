/*
 * Checks the table of texts that I18n reads from a file: lookup by key, the accepted grammar, the
 * errors for bad or missing files, and the table that ships with the game. Most cases write a
 * small UTF-16 file with WriteTable and pass its path to the constructor, which parses it at once,
 * so a bad file shows up as a thrown common::Error. The error's messages are compared in order,
 * from the cause outwards to the file name. The shared Instance is exercised in a child process,
 * since its failure depends on where the executable lies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Error.hpp"
#include "game/app/I18n.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::MessagesOf;
using apptest::Scratch;
using apptest::Utf16File;
using apptest::WriteFile;

// Writes the text as "I18n.dat" into the scratch folder and gives its path.
std::wstring WriteTable(const Scratch& scratch, const std::wstring& text)
{
    WriteFile(scratch.Host("I18n.dat"), Utf16File(text));
    // The same file in the notation that I18n takes. A second call with the same scratch folder
    // overwrites the first table.
    return scratch.Win(L"I18n.dat");
}

TEST(I18n, TextsByKey)
{
    Scratch scratch;
    const I18n table(WriteTable(scratch, L"Title = \"A\""));
    EXPECT_EQ(table.MustGet(L"Title"), L"A");
    // Filled beforehand to show that Get overwrites the text on a hit and empties it on a miss,
    // rather than leaving the old content.
    std::wstring text = L"left over";
    EXPECT_TRUE(table.Get(L"Title", text));
    EXPECT_EQ(text, L"A");
    text = L"left over";
    EXPECT_FALSE(table.Get(L"Other", text));
    EXPECT_EQ(text, L"");
    // Keys are matched with their case.
    EXPECT_FALSE(table.Get(L"title", text));
}

TEST(I18n, GrammarAndStringForms)
{
    Scratch scratch;
    // Line breaks do not end an entry: two entries may share a line, and a value may stand on the
    // line after its equals sign. Comments of both kinds are skipped.
    const I18n table(WriteTable(scratch, L"// menu texts\r\n"
                                         L"Menu_NewGame=\"New game\" /* same line */ Summary_Points =\r\n  \"Points\"\r\n"
                                         L"Twice = \"first\"\r\nTwice = \"second\"\r\n"
                                         L"Lines = \"one\r\ntwo\"\r\n"
                                         L"Joined = \"one\\\r\ntwo\"\r\n"
                                         L"Escapes = \"say \\\"hi\\\"\\tnow\"\r\n"
                                         L"Polish = \"\u017C\u00F3\u0142w\"\r\n"
                                         L"Empty = \"\""));
    EXPECT_EQ(table.MustGet(L"Menu_NewGame"), L"New game");
    EXPECT_EQ(table.MustGet(L"Summary_Points"), L"Points");
    // A repeated key is no error; the first value stays.
    EXPECT_EQ(table.MustGet(L"Twice"), L"first");
    // A bare line break inside the quotes belongs to the text, as CR LF. After a backslash it
    // vanishes instead, which joins the two halves below.
    EXPECT_EQ(table.MustGet(L"Lines"), L"one\r\ntwo");
    EXPECT_EQ(table.MustGet(L"Joined"), L"onetwo");
    EXPECT_EQ(table.MustGet(L"Escapes"), L"say \"hi\"\tnow");
    EXPECT_EQ(table.MustGet(L"Polish"), L"\u017C\u00F3\u0142w");
    EXPECT_EQ(table.MustGet(L"Empty"), L"");
}

TEST(I18n, EmptyFileGivesAnEmptyTable)
{
    Scratch scratch;
    // A file with no text and one with only a comment both load without error; the lookup is what
    // fails.
    for (const std::wstring& text : {std::wstring(), std::wstring(L"  // nothing\r\n")}) {
        const I18n table(WriteTable(scratch, text));
        try {
            table.MustGet(L"Title");
            ADD_FAILURE() << "no error";
        } catch (const common::Error& e) {
            EXPECT_EQ(MessagesOf(e), std::vector<std::wstring>{L"I18n key not found: Title"});
        }
    }
}

// A malformed table and the parser message it must cause, which stands first among the error's
// messages.
struct BAD_FILE {
    const wchar_t* Text;
    const wchar_t* Fault;
};

TEST(I18n, MalformedFilesNameTheFaultAndTheFile)
{
    // Rows, columns and characters count from 1, and char runs on across lines: in the second case
    // the first line takes 11 characters and CR LF two more, so column 8 of row 2 is character 21.
    // An unclosed string is reported at its opening quote. Where the data ends too early, as in
    // L"Title =", the position is that of the last token.
    const BAD_FILE cases[] = {
        {L"Title = A", L"Tokenizer(row=1, col=9, char=9) Expected: String"},
        {L"Title = \"A\"\r\n  Menu \"B\"", L"Tokenizer(row=2, col=8, char=21) Expected symbol: ="},
        {L"Title = \"A\" , Menu = \"B\"", L"Tokenizer(row=1, col=13, char=13) Expected: Identifier"},
        {L"Title = \"A\" 5 = \"B\"", L"Tokenizer(row=1, col=13, char=13) Expected: Identifier"},
        {L"Title = \"A", L"Tokenizer(row=1, col=9, char=9) Unexpected end of data inside string constant."},
        {L"Title =", L"Tokenizer(row=1, col=7, char=7) Expected: String"},
        {L"1Title = \"A\"", L"Tokenizer(row=1, col=1, char=1) Expected: Identifier"},
    };
    Scratch scratch;
    for (const BAD_FILE& c : cases) {
        const std::wstring path = WriteTable(scratch, c.Text);
        try {
            I18n table(path);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const common::Error& e) {
            // The cause comes first and the file name is added around it, so exactly two messages
            // are expected.
            EXPECT_EQ(MessagesOf(e), (std::vector<std::wstring>{c.Fault, L"Cannot load I18n data from file: " + path}))
                << c.Text;
        }
    }
}

TEST(I18n, MissingFileNamesTheFile)
{
    Scratch scratch;
    try {
        I18n table(scratch.Win(L"I18n.dat"));
        FAIL() << "no error";
    } catch (const common::Error& e) {
        const std::vector<std::wstring> messages = MessagesOf(e);
        // Only the outermost line is fixed here; the reason is looked for anywhere in the text, as
        // further lines may stand beside it.
        EXPECT_EQ(messages.back(), L"Cannot load I18n data from file: " + scratch.Win(L"I18n.dat"));
        EXPECT_NE(apptest::TextOf(e).find(L"Cannot open file: "), std::wstring::npos);
    }
}

// The keys the game's screens and HUD ask for.
TEST(I18n, ShippedTableHoldsEveryKeyTheGameUses)
{
    // The data folder comes from a macro set by the build, so this reads the real table and not a
    // scratch copy.
    const I18n table(std::wstring(TIDEWICK_DATA_DIR) + L"/I18n.dat");
    const wchar_t* keys[] = {
        L"MenuBtn_BackToGame", L"MenuBtn_NewGame", L"MenuBtn_HighScores", L"MenuBtn_Options",
        L"MenuBtn_Controls", L"MenuBtn_Credits", L"MenuBtn_Exit", L"OK", L"Yes", L"No", L"Start", L"Cancel",
        L"TitlesetName_0", L"TitlesetName_1", L"TitlesetName_2", L"TitlesetName_3", L"TitlesetName_4",
        L"TitlesetName_5", L"LevelDescFormat", L"HUD_Pause", L"Level", L"Summary_Points",
        L"Summary_AdditionalPoints", L"Summary_TimeLeft", L"Summary_LivesLeft", L"Summary_SumPoints",
        L"DateTimeFormat", L"Profile", L"Profile_Create", L"Profile_Select", L"Profile_Delete",
        L"Settings_FullScreen", L"Settings_Resolution", L"Settings_RefreshRate", L"Settings_VSync",
        L"Settings_AnimQuality", L"Settings_MainVolume", L"Settings_EffectsVolume", L"Settings_MusicVolume",
        L"Settings_CameraRotating", L"Low_quality", L"Medium_quality", L"High_quality",
        L"CameraMode_NoRotation", L"CameraMode_YesRotation", L"Credits", L"Controls", L"ExitQuery",
        L"VictoryText",
    };
    for (const wchar_t* key : keys) {
        std::wstring text;
        // Get does not throw on a missing key, so the loop goes on and one run names all the keys
        // that are absent.
        EXPECT_TRUE(table.Get(key, text)) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    // Width, height, points, enemies and time.
    const std::wstring& description = table.MustGet(L"LevelDescFormat");
    // Each # is a place for one value, so the count has to match the five values listed above.
    EXPECT_EQ(std::count(description.begin(), description.end(), L'#'), 5);
}

// The child half runs in a copy of this program whose path is longer than
// Windows paths go, so that the program folder cannot be found.
TEST(I18nInstance, UnfoundProgramFolderFailsAsTheLoadOfTheTable)
{
    // This branch must stay first: without it the child would copy and start itself again. If
    // Instance throws nothing, no marked lines are printed and the parent's count of three fails.
    if (std::getenv("TIDEWICK_I18N_CHILD") != nullptr) {
        try {
            I18n::Instance();
        } catch (const common::Error& e) {
            // The cast to narrow characters is enough for the plain ASCII messages checked by the
            // parent. The prefix sets them apart from the test framework's own output.
            for (const std::wstring& message : MessagesOf(e))
                std::cout << "LINE: " << std::string(message.begin(), message.end()) << "\n";
        }
        return;
    }
    Scratch scratch;
    std::filesystem::path deep = scratch.Host();
    // Six folders of 50 characters and a separator add 306 to the path, beyond the Windows limit
    // of 260, while each single name stays within what the host file system allows.
    for (int i = 0; i < 6; ++i)
        deep /= std::string(50, 'd');
    std::filesystem::create_directories(deep);
    const std::filesystem::path copy = deep / "i18n_test";
    // The link is resolved first, so that the program itself is copied.
    std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy);
    const std::filesystem::path output = scratch.Host("child.txt");
    // The filter limits the child to this one test, and the variable sends it into the branch
    // above.
    const std::string command = "TIDEWICK_I18N_CHILD=1 '" + copy.string() +
                                "' --gtest_filter=I18nInstance.UnfoundProgramFolderFailsAsTheLoadOfTheTable > '" +
                                output.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << apptest::ReadFile(output);

    std::vector<std::string> lines;
    std::istringstream text(apptest::ReadFile(output));
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("LINE: ", 0) == 0)
            lines.push_back(line.substr(6));
    }
    // The first of the three messages is counted but not compared.
    ASSERT_EQ(lines.size(), 3u) << apptest::ReadFile(output);
    EXPECT_EQ(lines[1], "GetModuleFileName failed.");
    // With no program folder known, the error can only give the bare file name.
    EXPECT_EQ(lines[2], "Cannot load I18n data from file: I18n.dat");
}

} // namespace
