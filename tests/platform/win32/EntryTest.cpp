/*
 * Starts the probe with argument lists and compares the one command line its WinMain printed with
 * the quoting Windows expects.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.hpp"

namespace {

struct ENTRY_CASE {
    std::vector<std::string> Arguments;
    std::string CommandLine;
};

TEST(Entry, WinMainGetsTheArgumentsQuotedAsWindowsSplitsThem)
{
    const ENTRY_CASE cases[] = {
        {{}, ""},
        {{"--Debug"}, "--Debug"},
        {{"--Mesh", "Hero Mesh", "/UseCurrentDir"}, "--Mesh \"Hero Mesh\" /UseCurrentDir"},
        {{""}, "\"\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"C:\\a b\\"}, "\"C:\\a b\\\\\""},
        {{"a\\b"}, "a\\b"},
        // UTF-8 arguments reach WinMain in the ANSI code page (Windows-1252).
        {{"caf\xC3\xA9"}, "caf\xE9"},
    };
    for (const ENTRY_CASE& c : cases) {
        const win32test::CHILD_RESULT result = win32test::RunChild(TIDEWICK_ENTRY_PROBE, c.Arguments);
        ASSERT_TRUE(result.Started);
        EXPECT_EQ(result.ExitCode, 7);
        // Instance present, no previous instance, show flag 10 (SW_SHOWDEFAULT).
        EXPECT_EQ(result.Output, "1 0 10 [" + c.CommandLine + "]");
    }
}

} // namespace
