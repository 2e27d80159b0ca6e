// The program folder the build lays out: the two program-folder files as
// their sources, byte for byte, and GameData.qvfs opened by the game's VFS
// holding every file of the plain GameData folder under its backslash name.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/vfs/VFS_File.hpp"
#include "tests/game/vfs/VfsTestFiles.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path PROGRAM = PROGRAM_DIR;
const fs::path SOURCES = DATA_SOURCE_DIR;

// Joins the parts of a relative path with backslashes, whatever separator the platform uses:
// Textures/Hero.png becomes Textures\Hero.png. The first part gets none in front.
std::wstring ArchiveName(const fs::path& relative)
{
    std::wstring name;
    for (const fs::path& part : relative) {
        if (!name.empty())
            name += L'\\';
        name += part.wstring();
    }
    return name;
}

TEST(GameDataLayout, ProgramFolderFilesAreTheSourcesAsTheyStand)
{
    for (const char* file : {"I18n.dat", "Config.Defaults.cfg"}) {
        SCOPED_TRACE(file);
        const std::string bytes = vfstest::ReadBytes(PROGRAM / file);
        // Two empty results would compare equal below, so the program's copy must hold something
        // first.
        ASSERT_FALSE(bytes.empty());
        // Comparing inside EXPECT_TRUE keeps whole file contents out of a failure message.
        EXPECT_TRUE(bytes == vfstest::ReadBytes(SOURCES / file));
        EXPECT_FALSE(fs::exists(PROGRAM / "GameData" / file));
    }
    EXPECT_TRUE(vfstest::ReadBytes(PROGRAM / "GameData" / "Constants.cfg") == vfstest::ReadBytes(SOURCES / "Constants.cfg"));
    EXPECT_FALSE(fs::exists(PROGRAM / "GameData" / "CMakeLists.txt"));
}

TEST(GameDataLayout, ArchiveHoldsEveryFileOfTheFolder)
{
    VFS_File vfs((PROGRAM / "GameData.qvfs").wstring());
    const fs::path folder = PROGRAM / "GameData";
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // The recursive walk also yields the folders themselves, which have no contents to
        // compare.
        if (!entry.is_regular_file())
            continue;
        const std::wstring name = ArchiveName(fs::relative(entry.path(), folder));
        SCOPED_TRACE(entry.path().string());
        // Stops the test at a missing name, before ReadAll is asked for it.
        ASSERT_TRUE(vfs.Exists(name));
        std::string data;
        vfs.ReadAll(name, data);
        EXPECT_TRUE(data == vfstest::ReadBytes(entry.path()));
        ++files;
    }
    // The loop passes without a single check if the folder is empty, so a minimum count is
    // required.
    EXPECT_GT(files, 100u);
    // These names are written out by hand, so they hold the archive to its naming even if
    // ArchiveName changes.
    for (const wchar_t* name : {L"Constants.cfg", L"Textures\\Hero.png", L"Textures\\EnvCube.dds", L"Sounds\\Rakieta.wav",
                                L"Music\\World6.ogg"}) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        EXPECT_TRUE(vfs.Exists(name));
    }
}

} // namespace
