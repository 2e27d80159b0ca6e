/*
 * Checks FindFirstFileW, FindNextFileW and FindClose against real files made on the host. Each
 * test builds its own ScratchFolder, creates entries through the host path and then searches
 * through the backslash form from Win, so path translation and case folding are exercised along
 * the way. List runs a search to its end and hands back both the names and the error that stopped
 * it, which lets a test tell an exhausted listing from one that never began.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <windows.h>

#include "ScratchFolder.hpp"

namespace {

using win32test::ScratchFolder;
using win32test::WriteHostFile;

// The names FindFirstFileW/FindNextFileW give for a pattern, in their order;
// the error that ended the listing goes to end.
std::vector<std::wstring> List(const std::wstring& pattern, DWORD& end)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        // A search that never began leaves no handle to close, so the error is taken and the empty
        // list returned.
        end = GetLastError();
        return names;
    }
    do
        names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    // Read before FindClose, which could replace the thread's last error.
    end = GetLastError();
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST(Find, ListsDotEntriesFirstThenNamesWithoutRegardToCase)
{
    ScratchFolder folder;
    WriteHostFile(folder.Host() / "b.txt", "12345");
    WriteHostFile(folder.Host() / "A.bin", "");
    WriteHostFile(folder.Host() / "c.TXT", "");
    WriteHostFile(folder.Host() / "a.txt.bak", "");
    std::filesystem::create_directory(folder.Host() / "Sub");

    struct CASE {
        std::wstring pattern;
        std::vector<std::wstring> names;
        DWORD end;
    };
    // The order ignores case: a plain byte order would put Sub ahead of a.txt.bak. The pattern *.*
    // also matches Sub, which has no dot, while *.txt must match the end of the name and so passes
    // over a.txt.bak.
    const CASE cases[] = {
        {L"*", {L".", L"..", L"A.bin", L"a.txt.bak", L"b.txt", L"c.TXT", L"Sub"}, ERROR_NO_MORE_FILES},
        {L"*.*", {L".", L"..", L"A.bin", L"a.txt.bak", L"b.txt", L"c.TXT", L"Sub"}, ERROR_NO_MORE_FILES},
        {L"*.txt", {L"b.txt", L"c.TXT"}, ERROR_NO_MORE_FILES},
        {L"?.TXT", {L"b.txt", L"c.TXT"}, ERROR_NO_MORE_FILES},
        {L"a*", {L"A.bin", L"a.txt.bak"}, ERROR_NO_MORE_FILES},
        {L"sub", {L"Sub"}, ERROR_NO_MORE_FILES},
        {L"*.png", {}, ERROR_FILE_NOT_FOUND},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern.c_str());
        DWORD end = 0;
        EXPECT_EQ(List(folder.Win(c.pattern), end), c.names);
        EXPECT_EQ(end, c.end);
    }
}

TEST(Find, FillsAttributesSizesAndTimes)
{
    ScratchFolder folder;
    const auto file = folder.Host() / "five.bin";
    WriteHostFile(file, "12345");
    std::filesystem::create_directory(folder.Host() / "dir");
    // 2020-01-01 00:00:00 UTC plus half a second.
    const timespec times[2] = {{1577836800, 500000000}, {1577836800, 500000000}};
    // The second entry is the modification time, the one compared with ftLastWriteTime below.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(folder.Win(L"FIVE.BIN").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The name comes back as stored on disk, not as spelled in the pattern.
    EXPECT_EQ(std::wstring(data.cFileName), L"five.bin");
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    const ULONGLONG written = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                              data.ftLastWriteTime.dwLowDateTime;
    // FILETIME counts 100 ns steps from 1601: 116444736000000000 up to 1970, plus 1577836800 *
    // 10000000, plus 5000000 for the half second.
    EXPECT_EQ(written, 132223104005000000ULL);
    // A pattern without wildcards gives one entry, with no dot entries around it.
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    // The handle is dead after the first close, so a second close must fail cleanly.
    EXPECT_FALSE(FindClose(find));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    const HANDLE dir = FindFirstFileW((folder.Win(L"Dir")).c_str(), &data);
    ASSERT_NE(dir, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(dir);
}

TEST(Find, EmptyAndMissingFolders)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Host() / "Empty");
    DWORD end = 0;
    // The parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(List(folder.Win(L"empty\\*"), end), (std::vector<std::wstring>{L".", L".."}));
    EXPECT_EQ(end, ERROR_NO_MORE_FILES);
    EXPECT_EQ(List(folder.Win(L"missing\\*"), end), std::vector<std::wstring>{});
    // A missing folder gives a different error from an existing folder without a match, which
    // gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(end, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(List(L"C:\\Games\\*", end), std::vector<std::wstring>{});
    EXPECT_EQ(end, ERROR_PATH_NOT_FOUND);
}

} // namespace
