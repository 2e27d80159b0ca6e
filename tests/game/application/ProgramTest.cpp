// The built program run as a child process, headless, with a home folder of its
// own: start-up errors (the command line, the game data missing or damaged, a
// "Config.cfg" that does not parse) end it with the error report in the
// per-user folder and a non-zero exit code, and the log of "Debug" exists.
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
};

TEST(Program, StartUpErrorsEndItWithTheErrorReport)
{
    const PROGRAM_CASE cases[] = {
        {"option", {"--Bogus"}, false, nullptr, nullptr, "Command line error.", false},
        {"value", {"--Mesh"}, false, nullptr, nullptr, "Command line error.", false},
        {"argument", {"--Debug", "stray"}, false, nullptr, nullptr, "Command line error.", false},
        {"data", {"--Debug", "--UseCurrentDir"}, true, nullptr, nullptr, "Game data not found.", true},
        {"archive", {"--Debug", "--UseCurrentDir"}, true, "ZKQVFS10 not an archive", nullptr, "GameData.qvfs", true},
        {"config", {"--Debug"}, false, nullptr, "Display { BackBufferWidth = ", "Tidewick 2\\Config.cfg", true},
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
        if (c.Config != nullptr) {
            std::string bytes = "\xFF\xFE";
            for (const char* p = c.Config; *p != '\0'; ++p)
                bytes += std::string{*p, '\0'};
            std::ofstream(userFolder / "Config.cfg", std::ios::binary) << bytes;
        }
        const win32test::CHILD_RESULT result = win32test::RunChild(
            TIDEWICK_PROGRAM, c.Arguments,
            {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
             "XDG_DATA_HOME=" + (home / "data").string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
             "TIDEWICK_NO_SHELL_OPEN=1"},
            c.InOwnFolder ? (home / "empty").string() : std::string());
        ASSERT_TRUE(result.Started);
        EXPECT_EQ(result.ExitCode, 1);
        ASSERT_TRUE(fs::exists(userFolder / "Errors.log"));
        const std::string report = apptest::ReadNarrow(userFolder / "Errors.log");
        EXPECT_NE(report.find(c.Reported), std::string::npos) << report;
        EXPECT_NE(report.find("tidewick"), std::string::npos) << "the report names the program";
        EXPECT_EQ(fs::exists(userFolder / "Log.txt"), c.Logged);
    }
}

} // namespace
