/*
 * Checks where SHGetFolderPathW places the application data folders and how SHCreateDirectoryExW
 * builds a chain of folders. The first test steers the lookup through HOME and the XDG variables,
 * each held by a ScopedEnv that puts the old value back at the end of its block. The second asks
 * for Windows paths and confirms the outcome on the host side.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include "ScopedEnv.hpp"
#include "ScratchFolder.hpp"

namespace {

using win32test::ScopedEnv;
using win32test::ScratchFolder;

std::wstring FolderPath(int csidl, HRESULT expected = S_OK)
{
    // The starting text shows whether the call wrote to the buffer: a refused folder number must
    // leave an empty string, not this one.
    WCHAR buffer[MAX_PATH] = L"unchanged";
    EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer), expected);
    return buffer;
}

TEST(Folders, ApplicationDataFoldersFollowXdg)
{
    ScratchFolder folder;
    const std::string home = folder.Host().string();
    // Stays in force for both blocks below, since the defaults are built from it.
    const ScopedEnv homeVariable("HOME", home.c_str());
    {
        const ScopedEnv config("XDG_CONFIG_HOME", (home + "/cfg").c_str());
        const ScopedEnv data("XDG_DATA_HOME", (home + "/share").c_str());
        EXPECT_EQ(FolderPath(CSIDL_LOCAL_APPDATA), folder.Host().wstring() + L"/cfg");
        EXPECT_EQ(FolderPath(CSIDL_COMMON_APPDATA), folder.Host().wstring() + L"/share");
        // Only asked for, the folder is not created.
        EXPECT_FALSE(std::filesystem::exists(folder.Host() / "cfg"));
        // The flag is combined with the folder number; the path stays the same, but the folder now
        // gets made.
        EXPECT_EQ(FolderPath(CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE), folder.Host().wstring() + L"/share");
        EXPECT_TRUE(std::filesystem::is_directory(folder.Host() / "share"));
    }
    {
        // Unset, or relative (which XDG says to ignore): the defaults below HOME.
        const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        const ScopedEnv data("XDG_DATA_HOME", "relative/share");
        EXPECT_EQ(FolderPath(CSIDL_LOCAL_APPDATA), folder.Host().wstring() + L"/.config");
        EXPECT_EQ(FolderPath(CSIDL_COMMON_APPDATA), folder.Host().wstring() + L"/.local/share");
    }
    EXPECT_EQ(FolderPath(0x0005, E_INVALIDARG), L"");
}

TEST(Folders, CreateDirectoryExMakesMissingParents)
{
    ScratchFolder folder;
    const std::wstring path = folder.Win(L"Tidewick 2\\Profiles\\Deep");
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, path.c_str(), nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Host() / "Tidewick 2" / "Profiles" / "Deep"));
    // The error is both returned and set as the thread's last error.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, path.c_str(), nullptr), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // Existing folders are reused whatever their case.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, folder.Win(L"TIDEWICK 2\\profiles\\Other\\").c_str(), nullptr),
              ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Host() / "Tidewick 2" / "Profiles" / "Other"));
    // One entry means the upper-case spelling did not create a second folder beside the first.
    // This count has to come before the file below is written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), 1);

    win32test::WriteHostFile(folder.Host() / "file", "x");
    // A plain file cannot serve as a parent folder.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, folder.Win(L"file\\sub").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
    // A relative path is refused for its form, whereas the drive path after it is well formed but
    // leads nowhere.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"relative\\dir", nullptr), ERROR_BAD_PATHNAME);
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"C:\\Games", nullptr), ERROR_PATH_NOT_FOUND);
}

} // namespace
