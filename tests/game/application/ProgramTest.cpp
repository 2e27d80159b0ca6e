// The built program run as a child process, headless, with a home folder of its
// own: start-up errors (the command line, the game data missing or damaged, a
// "Config.cfg" that does not parse, a model viewer file that does not load, a
// resource file missing from the game data) end it with the error report in
// the per-user folder and a non-zero exit code, and the log of "Debug" exists;
// the player's saved files are left as they were.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/application/ReadNarrow.hpp"
#include "tests/platform/win32/ChildProcess.hpp"

namespace {

namespace fs = std::filesystem;

struct PROGRAM_CASE {
    const char* Name;
    std::vector<std::string> Arguments;
    // Run in a folder of its own, so that "UseCurrentDir" finds no game data
    // there, or the archive of these bytes when they are not null.
    bool InOwnFolder;
    const char* Archive;
    // Written as "Config.cfg" in the per-user folder before the run.
    const char* Config;
    const char* Reported;
    bool Logged;
    // 1 from the start-up's own handler, -1 from the framework's run.
    int ExitCode;
};

void WriteUtf16(const fs::path& path, const char* text)
{
    std::string bytes = "\xFF\xFE";
    for (const char* p = text; *p != '\0'; ++p)
        bytes += std::string{*p, '\0'};
    std::ofstream(path, std::ios::binary) << bytes;
}

// A run that gets as far as the device is spared the leak check: Mesa and SDL
// leave allocations of their own at exit, which would change the exit code.
win32test::CHILD_RESULT RunProgram(const fs::path& home, const std::vector<std::string>& arguments,
                                   const std::string& folder, bool opensDevice)
{
    std::vector<std::string> environment{"HOME=" + home.string(),
                                         "XDG_CONFIG_HOME=" + (home / "config").string(),
                                         "XDG_DATA_HOME=" + (home / "data").string(),
                                         "SDL_VIDEODRIVER=offscreen",
                                         "SDL_AUDIODRIVER=dummy",
                                         "TIDEWICK_NO_SHELL_OPEN=1"};
    if (opensDevice)
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    return win32test::RunChild(TIDEWICK_PROGRAM, arguments, environment, folder);
}

TEST(Program, StartUpErrorsEndItWithTheErrorReport)
{
    const PROGRAM_CASE cases[] = {
        {"option", {"--Bogus"}, false, nullptr, nullptr, "Command line error.", false, 1},
        {"value", {"--Mesh"}, false, nullptr, nullptr, "Command line error.", false, 1},
        {"argument", {"--Debug", "stray"}, false, nullptr, nullptr, "Command line error.", false, 1},
        {"data", {"--Debug", "--UseCurrentDir"}, true, nullptr, nullptr, "Game data not found.", true, 1},
        {"archive", {"--Debug", "--UseCurrentDir"}, true, "ZKQVFS10 not an archive", nullptr, "GameData.qvfs", true,
         1},
        {"config", {"--Debug"}, false, nullptr, "Display { BackBufferWidth = ", "Tidewick 2\\Config.cfg", true, 1},
        {"viewer mesh",
         {"--ModelViewer", "--Mesh", "Meshes\\Missing.qmsh", "--Texture", "Textures\\Hero.png"},
         false, nullptr, nullptr, "Meshes\\Missing.qmsh", false, 255},
        {"viewer texture",
         {"/Texture", "Textures\\Missing.png", "/ModelViewer", "/Mesh=Meshes\\Hero.qmsh", "--Debug"},
         false, nullptr, nullptr, "Textures\\Missing.png", true, 255},
    };
    const char* tmp = std::getenv("TIDEWICK_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    for (const PROGRAM_CASE& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path home = fs::path(tmp) / "program" / c.Name;
        fs::remove_all(home);
        const fs::path userFolder = home / "config" / "Tidewick 2";
        fs::create_directories(userFolder);
        fs::create_directories(home / "empty");
        if (c.Archive != nullptr)
            std::ofstream(home / "empty" / "GameData.qvfs", std::ios::binary) << c.Archive;
        if (c.Config != nullptr)
            WriteUtf16(userFolder / "Config.cfg", c.Config);
        const win32test::CHILD_RESULT result =
            RunProgram(home, c.Arguments, c.InOwnFolder ? (home / "empty").string() : std::string(), c.ExitCode != 1);
        ASSERT_TRUE(result.Started);
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        ASSERT_TRUE(fs::exists(userFolder / "Errors.log"));
        const std::string report = apptest::ReadNarrow(userFolder / "Errors.log");
        EXPECT_NE(report.find(c.Reported), std::string::npos) << report;
        EXPECT_NE(report.find("tidewick"), std::string::npos) << "the report names the program";
        EXPECT_EQ(fs::exists(userFolder / "Log.txt"), c.Logged);
    }
}

// The game data as a folder of links to the shipped files, less the intro's
// picture, which the first screen cannot do without.
TEST(Program, AMissingResourceFileEndsItWithTheReportAndLeavesTheSavesAlone)
{
    const char* tmp = std::getenv("TIDEWICK_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    const fs::path home = fs::path(tmp) / "program" / "resource";
    fs::remove_all(home);
    const fs::path folder = home / "folder";
    const fs::path shipped(TIDEWICK_GAMEDATA_DIR);
    fs::create_directories(folder / "GameData" / "Textures");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "Textures")
            fs::create_symlink(entry.path(), folder / "GameData" / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "Textures"))
        if (entry.path().filename() != "Intro_Play.png")
            fs::create_symlink(entry.path(), folder / "GameData" / "Textures" / entry.path().filename());
    ASSERT_TRUE(fs::exists(shipped / "Textures" / "Intro_Play.png"));
    for (const char* file : {"I18n.dat", "Config.Defaults.cfg"})
        fs::create_symlink(fs::path(TIDEWICK_PROGRAM_DIR) / file, folder / file);

    // What an earlier run saved: the settings and a profile.
    const fs::path userFolder = home / "config" / "Tidewick 2";
    const fs::path profile = home / "data" / "Tidewick 2" / "Profiles" / "Tester.bin";
    fs::create_directories(userFolder);
    fs::create_directories(profile.parent_path());
    fs::copy_file(fs::path(TIDEWICK_PROGRAM_DIR) / "Config.Defaults.cfg", userFolder / "Config.cfg");
    std::ofstream(profile, std::ios::binary) << std::string("TW2P\x01\x00\x00\x00Tester\xFF\x00", 16);
    const std::string config = apptest::ReadBytes(userFolder / "Config.cfg");
    const std::string saved = apptest::ReadBytes(profile);

    const win32test::CHILD_RESULT result = RunProgram(home, {"--Debug", "--UseCurrentDir"}, folder.string(), true);
    ASSERT_TRUE(result.Started);
    EXPECT_EQ(result.ExitCode, 255) << "the framework's run returns -1";
    ASSERT_TRUE(fs::exists(userFolder / "Errors.log"));
    const std::string report = apptest::ReadNarrow(userFolder / "Errors.log");
    for (const char* line : {"Error in OnCreate", "void __thiscall Application::OnCreate(void)",
                             "Textures\\Intro_Play.png"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
    ASSERT_TRUE(fs::exists(userFolder / "Log.txt"));
    const std::string log = apptest::ReadNarrow(userFolder / "Log.txt");
    EXPECT_NE(log.find("App: OnCreate"), std::string::npos) << log;
    EXPECT_NE(log.find("App: OnDestroy"), std::string::npos) << "the run tore down what it had made\n" << log;

    EXPECT_EQ(apptest::ReadBytes(userFolder / "Config.cfg"), config);
    EXPECT_EQ(apptest::ReadBytes(profile), saved);
}

} // namespace
