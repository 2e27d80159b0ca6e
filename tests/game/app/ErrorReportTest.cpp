/*
 * Checks the error report first as lines built from a fixed environment and error, then as the
 * file that the writer leaves on disk. Fixed input allows exact comparison, while the written file
 * holds the real time and names and is matched against a pattern. The tests that write share one
 * path, so each clears it before its first report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Common/Error.hpp"
#include "game/app/ErrorReport.hpp"
#include "game/app/Paths.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::ReadFile;

// Built from the inside out: the constructor takes the cause and each AddLine a wider context. The
// last line has no source name, which covers the form printed without a bracketed place.
common::Error ThreeLineError()
{
    common::Error error(L"File not found.", L"VFS_File", 12);
    error.AddLine(L"Cannot read file: Constants.cfg", L"VFS_File", 34);
    error.AddLine(L"Cannot start the game.", std::wstring(), 0);
    return error;
}

// The single-digit month, day and clock values make missing zero padding visible.
frame::ERROR_REPORT_ENVIRONMENT Environment()
{
    frame::ERROR_REPORT_ENVIRONMENT environment{};
    environment.Time.wYear = 2008;
    environment.Time.wMonth = 3;
    environment.Time.wDay = 5;
    environment.Time.wHour = 7;
    environment.Time.wMinute = 4;
    environment.Time.wSecond = 9;
    environment.Computer = L"REEF";
    environment.User = L"anna";
    environment.File = L"/games/tidewick/tidewick2";
    return environment;
}

TEST(ErrorReport, LinesOutermostContextFirst)
{
    // The lines appear in the reverse of the order they were added. The empty string at the end
    // becomes the blank line that closes the written report.
    EXPECT_EQ(frame::GetErrorReportLines(Environment(), ThreeLineError()),
              (std::vector<std::wstring>{L"Environment", L"  Time     : 2008-03-05 07:04:09", L"  Computer : REEF",
                                         L"  User     : anna", L"  File     : /games/tidewick/tidewick2", L"Error",
                                         L"  Cannot start the game.", L"  [VFS_File,34] Cannot read file: Constants.cfg",
                                         L"  [VFS_File,12] File not found.", L""}));
}

TEST(ErrorReport, NamesTheSystemCannotTellAreLeftOut)
{
    frame::ERROR_REPORT_ENVIRONMENT environment = Environment();
    // A missing name takes its whole line away and the later lines move up: User goes from index 3
    // to 2, and File takes index 2 once User is gone as well.
    environment.Computer.reset();
    std::vector<std::wstring> lines = frame::GetErrorReportLines(environment, ThreeLineError());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], L"  Time     : 2008-03-05 07:04:09");
    EXPECT_EQ(lines[2], L"  User     : anna");

    environment.User.reset();
    lines = frame::GetErrorReportLines(environment, ThreeLineError());
    EXPECT_EQ(lines[2], L"  File     : /games/tidewick/tidewick2");
}

TEST(ErrorReport, MessageWithLineBreaksStaysOnSeparateLines)
{
    const common::Error error(L"first\r\nsecond", std::wstring(), 0);
    const std::vector<std::wstring> lines = frame::GetErrorReportLines(Environment(), error);
    // Only the start of the message is indented; the text after the break begins at the margin.
    EXPECT_EQ(std::vector<std::wstring>(lines.end() - 3, lines.end()),
              (std::vector<std::wstring>{L"  first", L"second", L""}));
}

// The report goes to the per-user folder of this test process.
std::filesystem::path ReportHost()
{
    std::wstring path = g_Paths.GetUserFile(L"Errors.log");
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

TEST(ErrorReport, WrittenAsSingleByteTextAndReplacedByTheNextReport)
{
    std::filesystem::remove_all(ReportHost());
    // U+017C and U+1F41F each come out as one question mark, and U+00E9 as the single byte E9, as
    // the pattern below spells out.
    common::Error error(L"Cannot open file: Gra\u017Cyna \u00E9t\u00E9 \U0001F41F.cfg", L"Files", 7);
    frame::WriteErrorReport(error);
    const std::string first = ReadFile(ReportHost());
    const std::regex layout("Environment\r\n"
                            "  Time     : \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\r\n"
                            "(  Computer : [^\r\n]+\r\n)?"
                            "(  User     : [^\r\n]+\r\n)?"
                            "  File     : [^\r\n]+\r\n"
                            "Error\r\n"
                            "  \\[Files,7\\] Cannot open file: Gra\\?yna \xE9t\xE9 \\?\\.cfg\r\n"
                            "\r\n");
    EXPECT_TRUE(std::regex_match(first, layout)) << first;
    // On Linux this link leads to the running program, the path the File line must show.
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_NE(first.find("  File     : " + executable + "\r\n"), std::string::npos) << first;

    frame::WriteErrorReport(common::Error(L"Short.", std::wstring(), 0));
    const std::string second = ReadFile(ReportHost());
    EXPECT_TRUE(second.ends_with("Error\r\n  Short.\r\n\r\n")) << second;
    // A writer that appended would still pass the check of the ending, so the old message must be
    // gone too.
    EXPECT_EQ(second.find("Cannot open file"), std::string::npos);
}

TEST(ErrorReport, UnwritableReportIsSkippedSilently)
{
    std::filesystem::remove_all(ReportHost());
    // A directory in the report's place makes opening it as a file fail, whatever rights the test
    // runs with.
    std::filesystem::create_directory(ReportHost());
    EXPECT_NO_THROW(frame::WriteErrorReport(ThreeLineError()));
    EXPECT_TRUE(std::filesystem::is_directory(ReportHost()));
    // Frees the path again for other tests in the same process.
    std::filesystem::remove_all(ReportHost());
}

} // namespace
