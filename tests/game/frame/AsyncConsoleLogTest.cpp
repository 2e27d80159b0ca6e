// The console log target: the colour of the first pair sharing a bit with the
// line's level, light grey otherwise, and nothing without a console.
#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "game/frame/AsyncConsoleLog.hpp"
#include "game/frame/DebugConsole.hpp"
#include "tests/game/frame/ConsoleRedirect.hpp"

namespace {

using frametest::ConsoleRedirect;

std::string Line(int ansi, const std::string& text)
{
    return "\x1b[0;" + std::to_string(ansi) + ";49m" + text + "\r\n\x1b[0;92;49m";
}

// Google Test reports on the standard output too: the results are looked at
// once the terminal is gone.
TEST(AsyncConsoleLog, LinesColouredByCategoryThroughTheLogger)
{
    struct CASE {
        std::uint32_t level;
        const wchar_t* text;
        std::string expected;
    };
    const CASE cases[] = {
        {2, L"started", Line(95, "[F:-] App: started")},  // light magenta: the first matching pair wins
        {4, L"started", Line(93, "[F:-] started")},       // yellow
        {8, L"started", Line(96, "[F:-] started")},       // light cyan
        {256, L"started", Line(91, "[F:-] ERROR: started")},
        {16, L"started", Line(94, "[F:-] started")},  // only the later pair matches Game
        {0x400, L"started", Line(37, "[F:-] started")},
        {256, L"two\nlines", Line(91, "[F:-] ERROR: two\r\nlines")},
    };
    std::vector<std::string> output;
    std::string withoutConsole;
    {
        ConsoleRedirect terminal;
        DebugConsole console;
        console.SetNormalColor(10);
        g_DebugConsole = &console;

        AsyncConsoleLog target;
        target.AddColor(2, 13);
        target.AddColor(4, 14);
        target.AddColor(8, 11);
        target.AddColor(256, 12);
        target.AddColor(2 | 16, 9);
        common::Log log;
        log.AddLog(&target);
        log.SetFormat(L"[F:%1] ");
        log.SetParam(L"-");
        log.SetLevelPrefix(256, L"ERROR: ");
        log.SetLevelPrefix(2, L"App: ");
        terminal.TakeOutput();

        for (const CASE& c : cases) {
            log.Write(c.level, c.text);
            output.push_back(terminal.TakeOutput());
        }
        g_DebugConsole = nullptr;
        log.Write(256, L"nowhere");
        withoutConsole = terminal.TakeOutput();
        log.Close();
    }
    ASSERT_EQ(output.size(), std::size(cases));
    for (std::size_t i = 0; i < output.size(); ++i)
        EXPECT_EQ(output[i], cases[i].expected) << cases[i].level;
    EXPECT_EQ(withoutConsole, "");
}

} // namespace
