/*
 * Checks the shlwapi path functions, first as pure text operations and then against real files.
 * The text tests run tables of inputs through a MAX_PATH buffer that the functions edit in place,
 * so each case copies its path in afresh. Both slash and backslash count as separators throughout,
 * because host paths and Windows paths get mixed.
 */
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include <shlwapi.h>
#include <windows.h>

#include "ScratchFolder.hpp"

namespace {

TEST(Paths, PathAppendPutsOneSeparatorBetween)
{
    struct CASE {
        const wchar_t* path;
        const wchar_t* more;
        const wchar_t* result;
    };
    // A separator already present on either side is kept and not doubled; the one added is a
    // backslash, even after a path written with slashes.
    const CASE cases[] = {
        {L"a", L"b", L"a\\b"},
        {L"a\\", L"b", L"a\\b"},
        {L"a/", L"b", L"a/b"},
        {L"a", L"\\b", L"a\\b"},
        {L"", L"b", L"b"},
        {L"a", L"", L"a"},
        {L"/home/u/.config", L"Tidewick 2", L"/home/u/.config\\Tidewick 2"},
        {L"/data", L"Profiles\\Anna.bin", L"/data\\Profiles\\Anna.bin"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " + " << c.more);
        WCHAR buffer[MAX_PATH];
        std::wcscpy(buffer, c.path);
        EXPECT_TRUE(PathAppendW(buffer, c.more));
        EXPECT_STREQ(buffer, c.result);
    }
    // A result beyond the path limit leaves the path untouched.
    WCHAR buffer[MAX_PATH];
    const std::wstring start(200, L'x');
    std::wcscpy(buffer, start.c_str());
    // 200 + 1 + 59 makes 260 characters, which leaves no room for the terminator within MAX_PATH.
    EXPECT_FALSE(PathAppendW(buffer, std::wstring(59, L'y').c_str()));
    EXPECT_EQ(std::wstring(buffer), start);
    // One character less gives 259, the longest path that fits. It starts from the 200 characters
    // again because the failed call changed nothing.
    EXPECT_TRUE(PathAppendW(buffer, std::wstring(58, L'y').c_str()));
    EXPECT_EQ(std::wcslen(buffer), static_cast<std::size_t>(MAX_PATH - 1));
}

TEST(Paths, CombineAndPieces)
{
    WCHAR buffer[MAX_PATH];
    EXPECT_EQ(PathCombineW(buffer, L"dir", L"file"), buffer);
    EXPECT_STREQ(buffer, L"dir\\file");
    // A second path that is itself absolute replaces the first instead of being joined to it.
    EXPECT_EQ(PathCombineW(buffer, L"dir", L"/abs/file"), buffer);
    EXPECT_STREQ(buffer, L"/abs/file");
    EXPECT_EQ(PathCombineW(buffer, L"dir", L"D:\\x"), buffer);
    EXPECT_STREQ(buffer, L"D:\\x");
    EXPECT_EQ(PathCombineW(buffer, std::wstring(MAX_PATH, L'd').c_str(), L"f"), nullptr);

    struct CASE {
        const wchar_t* path;
        const wchar_t* fileName;
        const wchar_t* extension;
        const wchar_t* folder; // after PathRemoveFileSpecW
    };
    const CASE cases[] = {
        {L"/a/b/c.txt", L"c.txt", L".txt", L"/a/b"},
        {L"C:\\dir\\x.tar.gz", L"x.tar.gz", L".gz", L"C:\\dir"},
        {L"C:\\x", L"x", L"", L"C:\\"},
        {L"/file", L"file", L"", L"/"},
        {L"name", L"name", L"", L""},
        {L"dir.d\\noext", L"noext", L"", L"dir.d"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        EXPECT_STREQ(PathFindFileNameW(c.path), c.fileName);
        EXPECT_STREQ(PathFindExtensionW(c.path), c.extension);
        std::wcscpy(buffer, c.path);
        EXPECT_TRUE(PathRemoveFileSpecW(buffer));
        EXPECT_STREQ(buffer, c.folder);
    }
    // A bare root has nothing left to remove, which is reported as FALSE.
    std::wcscpy(buffer, L"/");
    EXPECT_FALSE(PathRemoveFileSpecW(buffer));

    std::wcscpy(buffer, L"dir");
    // The result points at the terminator: three letters and the added backslash put it at offset
    // 4. A second call finds the backslash there and adds none.
    EXPECT_EQ(PathAddBackslashW(buffer), buffer + 4);
    EXPECT_STREQ(buffer, L"dir\\");
    EXPECT_EQ(PathAddBackslashW(buffer), buffer + 4);
    EXPECT_STREQ(buffer, L"dir\\");
}

TEST(Paths, ExistenceTests)
{
    win32test::ScratchFolder folder;
    win32test::WriteHostFile(folder.Host() / "File.txt", "x");
    EXPECT_TRUE(PathFileExistsW(folder.Win(L"file.TXT").c_str()));
    // Win without a name ends in a backslash, so this also covers a trailing separator.
    EXPECT_TRUE(PathFileExistsW(folder.Win().c_str()));
    EXPECT_FALSE(PathFileExistsW(folder.Win(L"other.txt").c_str()));
    EXPECT_FALSE(PathIsDirectoryW(folder.Win(L"file.txt").c_str()));
    EXPECT_TRUE(PathIsDirectoryW(folder.Win().c_str()));
    EXPECT_FALSE(PathIsDirectoryW(folder.Win(L"nothing").c_str()));
}

} // namespace
