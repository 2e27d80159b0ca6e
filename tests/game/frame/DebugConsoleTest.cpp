// The debug console on a terminal: each line in the line colour and back to the
// normal colour, CR LF line breaks, the title, and typed lines collected by the
// reader thread.
#include <chrono>

#include <gtest/gtest.h>

#include "game/frame/DebugConsole.hpp"
#include "tests/game/frame/ConsoleRedirect.hpp"

namespace {

using frametest::ConsoleRedirect;

// The reader thread takes its time: up to thirty seconds for the lines to come.
std::vector<std::wstring> WaitForLines(const DebugConsole& console, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (console.GetInputLines().size() < count && std::chrono::steady_clock::now() < deadline)
        Sleep(10);
    return console.GetInputLines();
}

// Google Test reports on the standard output too: the results are looked at
// once the terminal is gone.
TEST(DebugConsole, LinesInTheLineColourThenBackToTheNormalColour)
{
    std::vector<std::string> output;
    {
        ConsoleRedirect terminal;
        DebugConsole console;
        output.push_back(terminal.TakeOutput());
        console.SetTitle(L"Tidewick 2");
        console.SetNormalColor(10);
        output.push_back(terminal.TakeOutput());
        console.Write(L"first");
        output.push_back(terminal.TakeOutput());
        console.SetLineColor(12);
        console.Write(L"one\ntwo\r\nthree \xE9");
        output.push_back(terminal.TakeOutput());
        console.Write(L"again");
        output.push_back(terminal.TakeOutput());
    }
    EXPECT_EQ(output, (std::vector<std::string>{
                          "\x1b[0;37;49m",  // light grey from the start
                          "\x1b]0;Tidewick 2\x07\x1b[0;92;49m",
                          "\x1b[0;37;49mfirst\r\n\x1b[0;92;49m",
                          "\x1b[0;91;49mone\r\ntwo\r\nthree \xC3\xA9\r\n\x1b[0;92;49m",
                          "\x1b[0;91;49magain\r\n\x1b[0;92;49m",  // the line colour stays
                      }));
}

TEST(DebugConsole, TypedLinesArriveInOrderWithoutTheirLineEnds)
{
    std::vector<std::wstring> before;
    std::vector<std::wstring> first;
    std::vector<std::wstring> lines;
    bool unsetBefore = false;
    bool setAfter = false;
    {
        ConsoleRedirect terminal;
        DebugConsole console;
        before = console.GetInputLines();
        unsetBefore = WaitForSingleObject(console.GetInputEvent(), 0) == WAIT_TIMEOUT;
        terminal.Type("hello\n\nworld\r\n");
        setAfter = WaitForSingleObject(console.GetInputEvent(), 5000) == WAIT_OBJECT_0;
        first = WaitForLines(console, 3);
        // A line longer than the read buffer comes in two pieces, none of them cut short.
        terminal.Type(std::string(1500, 'x') + "y\n");
        lines = WaitForLines(console, 5);
    }
    EXPECT_TRUE(before.empty());
    EXPECT_TRUE(unsetBefore);
    EXPECT_TRUE(setAfter) << "the event tells of the first line";
    EXPECT_EQ(first, (std::vector<std::wstring>{L"hello", L"", L"world"}));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].size(), 1024u);
    EXPECT_EQ(lines[3] + lines[4], std::wstring(1500, L'x') + L"y");
}

TEST(DebugConsole, EndsWhileTheReaderWaits)
{
    ConsoleRedirect terminal;
    auto console = std::make_unique<DebugConsole>();
    terminal.Type("partial line without end");
    console.reset();
    SUCCEED() << "the reader was stopped inside its read";
}

} // namespace
