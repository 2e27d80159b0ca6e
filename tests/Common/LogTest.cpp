/*
 * Follows a message through the logger: Log picks a prefix by level, expands the line pattern, and
 * hands both with the text to each target in the order added. RecordingLog captures these calls
 * for comparison, while TextFileLog is judged by the bytes in its file. Pattern and prefixes reach
 * just the targets present when they are set, so targets must be added before the set-up. The last
 * test works on the process-wide g_Log, which it needs to find null and sets back to null.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "Common/TextFileLog.hpp"
#include "StreamTestSupport.hpp"

using common::Log;
using streamtest::FileBytes;
using streamtest::TestFolder;

namespace {

struct LOG_CALL {
    std::uint32_t Level;
    std::wstring Line;
    std::wstring Prefix;
    std::wstring Text;
};

bool operator==(const LOG_CALL& a, const LOG_CALL& b)
{
    return a.Level == b.Level && a.Line == b.Line && a.Prefix == b.Prefix && a.Text == b.Text;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LOG_CALL. It makes a failed comparison readable.
void PrintTo(const LOG_CALL& call, std::ostream* os)
{
    *os << call.Level << " " << testing::PrintToString(call.Line) << " " << testing::PrintToString(call.Prefix) << " "
        << testing::PrintToString(call.Text);
}

// Records what reaches it and notices a second thread entering Write.
class RecordingLog : public common::ILog {
public:
    std::vector<LOG_CALL> Calls;
    std::atomic<bool> Overlapped{false};

    void Write(std::uint32_t level, const std::wstring& line, const std::wstring& prefix,
               const std::wstring& text) override
    {
        // The exchange returns the old value, so true means that another thread is between here
        // and the reset below.
        if (m_Inside.exchange(true))
            Overlapped = true;
        // The vector has no lock of its own and relies on Log to let one thread in at a time.
        Calls.push_back({level, line, prefix, text});
        // Giving up the processor here widens the window in which a second thread could enter.
        std::this_thread::yield();
        m_Inside = false;
    }

private:
    std::atomic<bool> m_Inside{false};
};

// The program's own set-up: targets first, then the pattern and the prefixes.
void SetUpLikeTheProgram(Log& log)
{
    // Needs the targets to be in place: one added later gets an empty line start and no prefix.
    log.SetFormat(L"[F:%1] ");
    log.SetLevelPrefix(common::LOG_APP, L"App: ");
    log.SetLevelPrefix(common::LOG_ENGINE, L"Engine: ");
    log.SetLevelPrefix(common::LOG_RESMNGR, L"ResMngr: ");
    log.SetLevelPrefix(common::LOG_GAME, L"Game: ");
    log.SetLevelPrefix(common::LOG_ERROR, L"ERROR: ");
}

// What one target gets of one message written with the pattern and parameter.
LOG_CALL WriteOne(const std::wstring& pattern, const std::wstring& param, const std::wstring& text)
{
    // No level prefix is registered, so Prefix stays empty in the result.
    Log log;
    RecordingLog target;
    log.AddLog(&target);
    log.SetFormat(pattern);
    log.SetParam(param);
    log.Write(common::LOG_APP, text);
    EXPECT_EQ(target.Calls.size(), 1u);
    // The count check above does not stop the test, so a missing call yields an empty record
    // instead of a bad index.
    return target.Calls.empty() ? LOG_CALL{} : target.Calls[0];
}

std::wstring LocalNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), format, &local);
    // Widening char by char is enough for the digits and ASCII signs that these formats produce.
    return std::wstring(text, text + std::strlen(text));
}

std::wstring Wide(const std::filesystem::path& path)
{
    return path.wstring();
}

// The UTF-16LE bytes of an ASCII text.
std::string Utf16(const std::string& text)
{
    std::string bytes;
    for (const char c : text) {
        // Low byte first, then a zero high byte, which holds for ASCII characters only.
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

const std::string BOM = "\xFF\xFE";

} // namespace

TEST(LogTest, PatternPlaceholdersExpandInTurn)
{
    struct CASE {
        const wchar_t* Pattern;
        std::wstring Line;
    };
    const std::wstring date = LocalNow("%Y-%m-%d");
    const std::wstring time = LocalNow("%H:%M");
    // A doubled percent becomes one, unless its second sign begins a placeholder: with the
    // parameter 12, "%%1" gives "%12" and not "%1", while "100%% %1%%" gives "100% 12%". The
    // unused %2 and %3 vanish.
    const CASE cases[] = {
        {L"[F:%1] ", L"[F:12] "},
        {L"%2|%3|", L"||"},
        {L"%D", date},
        {L"%%D", L"%" + date},
        {L"%%T%%D", L"%" + time + L"%" + date},
        {L"%%1", L"%12"},
        {L"100%% %1%%", L"100% 12%"},
        {L"", L""},
        {L"no placeholders", L"no placeholders"},
    };
    for (const auto& c : cases) {
        const LOG_CALL call = WriteOne(c.Pattern, L"12", L"text");
        // The expected values were taken before the loop. Once the minute has changed they are
        // stale, so the test is skipped rather than failed.
        if (LocalNow("%Y-%m-%d %H:%M") != date + L" " + time)
            GTEST_SKIP() << "the clock moved on to another minute while the test ran";
        // The table holds hours and minutes only. Cutting the three characters after them turns
        // 14:05:37 into 14:05 before the comparison.
        std::wstring line = call.Line;
        // The seconds are not known in advance.
        if (const std::size_t at = line.find(time + L":"); at != std::wstring::npos)
            line.erase(at + time.size(), 3);
        EXPECT_EQ(line, c.Line) << testing::PrintToString(std::wstring(c.Pattern));
        EXPECT_EQ(call.Text, L"text");
    }
}

// Inserted text is never searched for placeholders again.
TEST(LogTest, ParametersAreInsertedAsGiven)
{
    EXPECT_EQ(WriteOne(L"[%1] ", L"a%%b%2%D", L"%1 text"),
              (LOG_CALL{common::LOG_APP, L"[a%%b%2%D] ", L"", L"%1 text"}));
}

TEST(LogTest, DateAndTimeAreTheLocalClock)
{
    // The clock may tick between the calls, so the logged time can match the reading on either
    // side.
    const std::wstring before = LocalNow("%Y-%m-%d %H:%M:%S");
    const std::wstring line = WriteOne(L"%D %T", L"", L"x").Line;
    const std::wstring after = LocalNow("%Y-%m-%d %H:%M:%S");
    EXPECT_TRUE(line == before || line == after) << line;
}

TEST(LogTest, PrefixIsTheFirstRegisteredPairSharingABit)
{
    Log log;
    RecordingLog target;
    log.AddLog(&target);
    SetUpLikeTheProgram(log);
    log.SetParam(L"-");
    // Registration order decides for combined levels: LOG_ERROR with LOG_ENGINE gives "Engine: ",
    // because that prefix was registered before the error one. Levels sharing no bit with a
    // registered prefix get an empty one.
    const std::pair<std::uint32_t, const wchar_t*> cases[] = {
        {common::LOG_APP, L"App: "},
        {common::LOG_ENGINE, L"Engine: "},
        {common::LOG_RESMNGR, L"ResMngr: "},
        {common::LOG_GAME, L"Game: "},
        {common::LOG_ERROR, L"ERROR: "},
        {common::LOG_CONFIG, L""},
        {common::LOG_DATA, L""},
        {common::LOG_LOADING, L""},
        {common::LOG_ERROR | common::LOG_ENGINE, L"Engine: "},
        {common::LOG_GAME | common::LOG_APP, L"App: "},
    };
    for (const auto& [level, prefix] : cases)
        log.Write(level, L"m");
    // Has to be an assertion that stops the test, since the loop below indexes Calls by case.
    ASSERT_EQ(target.Calls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(target.Calls[i], (LOG_CALL{cases[i].first, L"[F:-] ", cases[i].second, L"m"}));
}

TEST(LogTest, TargetsGetEachMessageInOrderAndLateTargetsAreUnformatted)
{
    Log log;
    RecordingLog first;
    RecordingLog second;
    RecordingLog late;
    log.AddLog(&first);
    log.AddLog(&second);
    SetUpLikeTheProgram(log);
    log.AddLog(&late);
    log.SetParam(L"7");
    log.Write(common::LOG_APP, L"one");
    // Level 0 has no bit set and reaches no target, so it is missing from the expected calls.
    log.Write(0, L"no level");
    log.Write(common::LOG_ERROR, L"two");

    const std::vector<LOG_CALL> expected = {{common::LOG_APP, L"[F:7] ", L"App: ", L"one"},
                                            {common::LOG_ERROR, L"[F:7] ", L"ERROR: ", L"two"}};
    EXPECT_EQ(first.Calls, expected);
    EXPECT_EQ(second.Calls, expected);
    EXPECT_EQ(late.Calls, (std::vector<LOG_CALL>{{common::LOG_APP, L"", L"", L"one"}, {common::LOG_ERROR, L"", L"", L"two"}}));
}

TEST(LogTest, ThreadsNeverInterleaveWithinATarget)
{
    const auto folder = TestFolder();
    Log log;
    RecordingLog recorder;
    common::TextFileLog file(Wide(folder / "Log.txt"), L"");
    log.AddLog(&recorder);
    log.AddLog(&file);
    SetUpLikeTheProgram(log);
    constexpr int COUNT = 400;
    // Each line takes more than 600 bytes in the file, which gives a torn write room to show.
    const std::wstring longText(300, L'a');
    std::thread console([&] {
        for (int i = 0; i < COUNT; ++i)
            log.Write(common::LOG_GAME, longText);
    });
    for (int i = 0; i < COUNT; ++i) {
        // The parameter changes while the other thread is writing, so any number may appear in
        // that thread's lines. The check below therefore looks only at how a line begins and ends.
        log.SetParam(std::to_wstring(i));
        log.Write(common::LOG_APP, longText);
    }
    // Calls may be read without a lock only after the other thread has finished.
    console.join();

    EXPECT_FALSE(recorder.Overlapped);
    EXPECT_EQ(recorder.Calls.size(), 2u * COUNT);
    const std::string bytes = FileBytes(folder / "Log.txt");
    ASSERT_EQ(bytes.substr(0, 2), BOM);
    const std::string body = bytes.substr(2);
    const std::string eol = Utf16("\r\n");
    const std::string text = Utf16(std::string(300, 'a'));
    std::size_t lines = 0;
    // Steps from one line end to the next. A last line without its CR LF fails the search, and the
    // final count shows that no message was lost or doubled.
    for (std::size_t pos = 0; pos < body.size(); ++lines) {
        const std::size_t end = body.find(eol, pos);
        ASSERT_NE(end, std::string::npos);
        const std::string line = body.substr(pos, end - pos);
        ASSERT_TRUE(line.size() > text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0 &&
                    line.rfind(Utf16("[F:"), 0) == 0)
            << "line " << lines << " is broken";
        pos = end + eol.size();
    }
    EXPECT_EQ(lines, 2u * COUNT);
}

TEST(LogTest, TextFileLogWritesUtf16LinesWithCrLf)
{
    const auto folder = TestFolder();
    {
        // The block closes both logs before their files are read. An empty header adds no line, so
        // just the byte-order mark remains.
        common::TextFileLog empty(Wide(folder / "Empty.txt"), L"");
        common::TextFileLog header(Wide(folder / "Header.txt"), L"H");
    }
    EXPECT_EQ(FileBytes(folder / "Empty.txt"), BOM);
    EXPECT_EQ(FileBytes(folder / "Header.txt"), BOM + Utf16("H\r\n"));

    const auto path = folder / "Log.txt";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the log opens the file.
    std::ofstream(path) << "old content that the log replaces";
    {
        Log log;
        common::TextFileLog file(Wide(path), L"Tidewick log");
        log.AddLog(&file);
        SetUpLikeTheProgram(log);
        log.SetParam(L"12");
        // A lone LF, a CR LF and a lone CR each become one CR LF. The pattern and prefix stand
        // before the first line only.
        log.Write(common::LOG_APP, L"first\nsecond\r\nthird\rfourth");
        log.Write(common::LOG_LOADING, L"Loading");
        // Others may read the file while it is written.
        EXPECT_EQ(FileBytes(path).substr(0, 2), BOM);
    }
    EXPECT_EQ(FileBytes(path), BOM + Utf16("Tidewick log\r\n"
                                           "[F:12] App: first\r\nsecond\r\nthird\r\nfourth\r\n"
                                           "[F:12] Loading\r\n"));
}

TEST(LogTest, TextFileLogThatCannotBeCreatedThrows)
{
    const auto folder = TestFolder();
    // The parent folder does not exist, so the file cannot be created.
    const std::wstring name = Wide(folder / "no such folder" / "Log.txt");
    try {
        common::TextFileLog file(name, L"");
        FAIL() << "no error";
    } catch (const common::Error& error) {
        ASSERT_FALSE(error.GetLines().empty());
        // Lines run oldest first, so the constructor's message is the last one. The search starts
        // at the bracket that closes the source position, which leaves file and line number open.
        const std::wstring& last = error.GetLines().back();
        EXPECT_NE(last.find(L"] Cannot open file: " + name), std::wstring::npos) << last;
    }
}

// A full disk: the file may grow no further than its byte-order mark.
TEST(LogTest, TextFileLogDropsItsWriteFailures)
{
    const auto folder = TestFolder();
    Log log;
    common::TextFileLog file(Wide(folder / "Log.txt"), L"");
    RecordingLog after;
    log.AddLog(&file);
    log.AddLog(&after);
    SetUpLikeTheProgram(log);

    // This limit holds for the whole process, so the old value is kept and put back after the two
    // writes.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    // The two bytes of the byte-order mark already fill the file, so any further write fails.
    full.rlim_cur = 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    EXPECT_NO_THROW(log.Write(common::LOG_APP, L"lost"));
    // LogError goes through g_Log and not through the local log, so the recorder below counts one
    // message.
    EXPECT_NO_THROW(LogError(common::Error(L"also lost", L"", 0)));
    // The limit is lifted before the signal's handler returns, so no write can meet the limit with
    // the default action.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(after.Calls.size(), 1u) << "the next target still gets the message";
    EXPECT_EQ(FileBytes(folder / "Log.txt"), BOM);
    // The target works again once there is room, and the lost message is not written afterwards.
    // The parameter was never set, hence "[F:]".
    log.Write(common::LOG_APP, L"back");
    EXPECT_EQ(FileBytes(folder / "Log.txt"), BOM + Utf16("[F:] App: back\r\n"));
}

TEST(LogTest, LogErrorWritesTheErrorLinesThroughTheGlobalLogger)
{
    ASSERT_EQ(g_Log, nullptr);
    LogError(common::Error(L"nobody listens", L"", 0)); // no logger: nothing happens

    common::InitLog();
    Log* const created = g_Log;
    ASSERT_NE(created, nullptr);
    // A second call must keep the existing logger, otherwise targets added to it would be lost.
    common::InitLog();
    EXPECT_EQ(g_Log, created);

    RecordingLog target;
    g_Log->AddLog(&target);
    SetUpLikeTheProgram(*g_Log);
    // The error becomes one message: a heading, then a "- " line for each entry, outermost first,
    // joined by CR LF.
    common::Error error(L"inner", L"..\\Common\\Files", 12);
    error.AddLine(L"outer", L"", 0);
    LogError(error);
    ASSERT_EQ(target.Calls.size(), 1u);
    EXPECT_EQ(target.Calls[0],
              (LOG_CALL{common::LOG_ERROR, L"[F:] ", L"ERROR: ", L"ERROR:\r\n- outer\r\n- [Files,12] inner"}));

    // After Close neither Write nor LogError reaches the target, but both may still be called.
    g_Log->Close();
    g_Log->Write(common::LOG_APP, L"after close");
    LogError(error);
    EXPECT_EQ(target.Calls.size(), 1u);
    // The logger goes before target leaves its scope, and the null pointer makes later LogError
    // calls do nothing.
    delete g_Log;
    g_Log = nullptr;
}
