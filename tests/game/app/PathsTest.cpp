/*
 * Checks where Paths places the user, shared and program folders and how it joins file names to
 * them. The user and shared folders follow two environment variables, which the tests point into a
 * scratch folder before the first request; a folder is created then and remembered by that object.
 * The program folder comes from the executable unless it was set beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "Common/Error.hpp"
#include "game/app/Paths.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::EnvironmentVariable;
using apptest::MessagesOf;
using apptest::Scratch;

std::wstring Wide(const std::filesystem::path& path)
{
    return path.wstring();
}

TEST(Paths, DataFoldersAreCreatedWithTheirParentsAndKept)
{
    Scratch scratch;
    // Neither the folder named here nor its parents exist yet, so all of them must be created.
    EnvironmentVariable config("XDG_CONFIG_HOME", scratch.Host("config/a/b").string());
    EnvironmentVariable data("XDG_DATA_HOME", scratch.Host("data/c").string());
    Paths paths;

    const std::wstring user = paths.GetUserFolder();
    // The host's part keeps its slashes and only the appended part uses a backslash. The folder on
    // disk is still a real subfolder, as the next check shows.
    EXPECT_EQ(user, Wide(scratch.Host("config/a/b")) + L"\\Tidewick 2");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Host("config/a/b/Tidewick 2")));
    EXPECT_EQ(paths.GetUserFile(L"Log.txt"), user + L"\\Log.txt");

    const std::wstring shared = paths.GetSharedFolder();
    EXPECT_EQ(shared, Wide(scratch.Host("data/c")) + L"\\Tidewick 2");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Host("data/c/Tidewick 2")));
    EXPECT_EQ(paths.GetSharedFile(L"Profiles\\Anna.bin"), shared + L"\\Profiles\\Anna.bin");

    // Found once: a later change of the environment or a removed folder is not seen.
    EnvironmentVariable other("XDG_CONFIG_HOME", scratch.Host("elsewhere").string());
    // With the folder gone and the variable pointing elsewhere, a second lookup would have to
    // create something; the checks below show that nothing was.
    std::filesystem::remove_all(scratch.Host("config"));
    EXPECT_EQ(paths.GetUserFolder(), user);
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("elsewhere")));
}

TEST(Paths, ExistingDataFolderIsUsedAsItIs)
{
    Scratch scratch;
    std::filesystem::create_directories(scratch.Host("config/Tidewick 2"));
    // The content shows that an existing folder is neither emptied nor replaced.
    apptest::WriteFile(scratch.Host("config/Tidewick 2/Config.cfg"), "kept");
    EnvironmentVariable config("XDG_CONFIG_HOME", scratch.Host("config").string());
    Paths paths;
    EXPECT_EQ(paths.GetUserFile(L"Config.cfg"), Wide(scratch.Host("config")) + L"\\Tidewick 2\\Config.cfg");
    EXPECT_EQ(apptest::ReadFile(scratch.Host("config/Tidewick 2/Config.cfg")), "kept");
}

TEST(Paths, FolderThatCannotBeCreatedThrows)
{
    Scratch scratch;
    apptest::WriteFile(scratch.Host("file"), "not a folder");
    // The parent is a regular file, so no folder can be made below it.
    EnvironmentVariable config("XDG_CONFIG_HOME", scratch.Host("file/below").string());
    Paths paths;
    try {
        paths.GetUserFolder();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        EXPECT_EQ(MessagesOf(e).back(), L"Cannot create directory:" + Wide(scratch.Host("file/below")) + L"\\Tidewick 2");
    }
}

TEST(Paths, ProgramFolderIsTheExecutablesFolder)
{
    Paths paths;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    const std::wstring folder = paths.GetProgramFolder();
    // The folder keeps its closing slash, so a file name can follow directly.
    EXPECT_EQ(folder, Wide(executable.parent_path()) + L"/");
    EXPECT_EQ(paths.GetProgramFile(L"I18n.dat"), folder + L"I18n.dat");
}

TEST(Paths, PresetEmptyProgramFolderNamesFilesRelatively)
{
    Paths paths;
    // Setting an empty folder counts as set: the executable's folder is not looked up, and no
    // separator is put before the name.
    paths.SetProgramFolder(L"");
    EXPECT_EQ(paths.GetProgramFolder(), L"");
    EXPECT_EQ(paths.GetProgramFile(L"Config.Defaults.cfg"), L"Config.Defaults.cfg");
    EXPECT_EQ(paths.GetProgramFile(L"GameData"), L"GameData");
}

TEST(Paths, NamesBeyondThePathLimitAreRefused)
{
    Paths paths;
    paths.SetProgramFolder(L"/games/tidewick/");
    // The folder already ends in a slash, so none is added. 16 + 200 = 216 characters stay within
    // the limit of 260.
    EXPECT_EQ(paths.GetProgramFile(std::wstring(200, L'a')), L"/games/tidewick/" + std::wstring(200, L'a'));
    try {
        // 16 + 260 = 276 characters go beyond it, and the result must be an error, not a shortened
        // path.
        paths.GetProgramFile(std::wstring(260, L'a'));
        FAIL() << "no error";
    } catch (const common::Error& e) {
        EXPECT_EQ(MessagesOf(e).back(), L"Path too long: /games/tidewick/\\" + std::wstring(260, L'a'));
    }
}

} // namespace
