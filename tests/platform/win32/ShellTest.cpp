/*
 * Checks that ShellExecuteW passes a file to xdg-open, and that it refuses when opening is
 * switched off or there is no graphical session. Environment variables select the case, each set
 * by a ScopedEnv for the length of its block. A script placed first on PATH takes the part of
 * xdg-open and leaves its argument in a file for the test to read.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <shellapi.h>
#include <windows.h>

#include "ScopedEnv.hpp"
#include "ScratchFolder.hpp"

namespace {

using win32test::ScopedEnv;

// ShellExecuteW returns its status as a handle value: above 32 means success, while the SE_ERR
// codes are 32 or less.
INT_PTR Open(const std::wstring& path, const wchar_t* verb = L"open")
{
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, path.c_str(), nullptr, nullptr, 1));
}

TEST(Shell, OpeningIsRefusedWithoutAViewer)
{
    win32test::ScratchFolder folder;
    win32test::WriteHostFile(folder.Host() / "Errors.log", "report");
    const std::wstring report = folder.Win(L"Errors.log");
    {
        // With a display present, the refusal can only come from the switch below.
        const ScopedEnv display("DISPLAY", ":0");
        const ScopedEnv noOpen("TIDEWICK_NO_SHELL_OPEN", "1");
        EXPECT_EQ(Open(report), SE_ERR_NOASSOC);
        EXPECT_EQ(Open(report, nullptr), SE_ERR_NOASSOC);
    }
    {
        // No graphical session: no viewer is started either.
        const ScopedEnv noOpen("TIDEWICK_NO_SHELL_OPEN", nullptr);
        const ScopedEnv display("DISPLAY", nullptr);
        // Either variable can announce a session, so both have to go.
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_EQ(Open(report), SE_ERR_NOASSOC);
        EXPECT_EQ(Open(report, L"print"), SE_ERR_NOASSOC);
        // A missing file or folder is reported as such, ahead of the lack of a viewer.
        EXPECT_EQ(Open(folder.Win(L"missing.log")), SE_ERR_FNF);
        EXPECT_EQ(Open(folder.Win(L"missing\\x.log")), SE_ERR_PNF);
    }
}

TEST(Shell, OpenHandsTheFileToXdgOpenAsOneArgument)
{
    win32test::ScratchFolder folder;
    // A stand-in for xdg-open that records the argument it was given.
    const auto opener = folder.Host() / "xdg-open";
    const auto record = folder.Host() / "opened.txt";
    // The script writes under a temporary name and then renames it, so opened.txt never appears
    // half written to the loop that waits for it.
    win32test::WriteHostFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                                     "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened.txt\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // A name a shell would split and run: only an argument vector keeps it whole.
    const std::string name = "Errors; touch pwned $(id).log";
    win32test::WriteHostFile(folder.Host() / name, "report");

    const ScopedEnv noOpen("TIDEWICK_NO_SHELL_OPEN", nullptr);
    const ScopedEnv display("DISPLAY", ":99");
    // The scratch folder comes first so that the script is found before an installed xdg-open; the
    // system folders supply dirname and mv.
    const ScopedEnv path("PATH", (folder.Host().string() + ":/usr/bin:/bin").c_str());
    EXPECT_GT(Open(folder.Win(std::wstring(name.begin(), name.end()))), 32);

    // The opener runs on its own after Open returns, so wait for its record, up to 500 * 10 ms = 5
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The opener receives the host path with a slash, although Open was given a backslash before
    // the name.
    EXPECT_EQ(win32test::ReadHostFile(record), (folder.Host() / name).string());
}

} // namespace
