#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::MessagesOf;
using apptest::ReadFile;
using apptest::Utf16File;
using apptest::WriteFile;

// A program folder with the defaults file and a per-user folder below the scratch folder.
class MainConfigTest : public testing::Test {
protected:
    MainConfigTest() : m_ConfigHome("XDG_CONFIG_HOME", m_Scratch.Host("config").string())
    {
        std::filesystem::create_directories(m_Scratch.Host("program"));
        m_Paths.SetProgramFolder(m_Scratch.Win(L"program"));
        WriteFile(DefaultsHost(), Utf16File(L"Display { BackBufferWidth = 1024 FullScreen = false }\r\n"));
    }

    std::filesystem::path DefaultsHost() const { return m_Scratch.Host("program/Config.Defaults.cfg"); }
    std::filesystem::path UserHost(const std::string& name = "Config.cfg") const
    {
        return m_Scratch.Host("config/Tidewick 2/" + name);
    }
    std::wstring UserPath() { return m_Paths.GetUserFile(L"Config.cfg"); }

    // Loads a fresh main configuration and gives the file its log line named.
    std::wstring LoadedFrom(MainConfig& config)
    {
        apptest::RecordingLog log;
        config.Load();
        EXPECT_EQ(log.entries.size(), 1u);
        if (log.entries.empty())
            return std::wstring();
        EXPECT_EQ(log.entries[0].Level, common::LOG_CONFIG);
        return log.entries[0].Text;
    }

    apptest::Scratch m_Scratch;
    apptest::EnvironmentVariable m_ConfigHome;
    Paths m_Paths;
};

TEST_F(MainConfigTest, FirstRunReadsTheDefaultsAndTheSavedFileAfterwards)
{
    MainConfig first(m_Paths);
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_EQ(LoadedFrom(first),
              L"Loading main configuration from file: " + m_Scratch.Win(L"program") + L"\\Config.Defaults.cfg");
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_EQ(first.GetConfig().MustGetValue(L"Display/BackBufferWidth"), L"1024");

    first.GetConfig().MustSetValue(L"Display/BackBufferWidth", L"800");
    first.Save();
    std::wstring written;
    first.GetConfig().WriteToString(written);
    EXPECT_EQ(ReadFile(UserHost()), Utf16File(written));
    EXPECT_FALSE(std::filesystem::exists(UserHost("Config.cfg.tmp")));
    // The defaults are never written.
    EXPECT_EQ(ReadFile(DefaultsHost()), Utf16File(L"Display { BackBufferWidth = 1024 FullScreen = false }\r\n"));

    MainConfig second(m_Paths);
    EXPECT_EQ(LoadedFrom(second), L"Loading main configuration from file: " + UserPath());
    EXPECT_EQ(second.GetConfig().MustGetValue(L"Display/BackBufferWidth"), L"800");
    EXPECT_EQ(second.GetConfig().MustGetValue(L"Display/FullScreen"), L"false");
}

TEST_F(MainConfigTest, DirectoryNamedConfigCfgLoadsTheDefaults)
{
    std::filesystem::create_directories(UserHost());
    MainConfig config(m_Paths);
    EXPECT_EQ(LoadedFrom(config),
              L"Loading main configuration from file: " + m_Scratch.Win(L"program") + L"\\Config.Defaults.cfg");
    EXPECT_EQ(config.GetConfig().MustGetValue(L"Display/BackBufferWidth"), L"1024");
}

TEST_F(MainConfigTest, BrokenUserFileStopsWithoutFallingBackToTheDefaults)
{
    std::filesystem::create_directories(UserHost().parent_path());
    WriteFile(UserHost(), Utf16File(L"Display { BackBufferWidth = 800 "));
    MainConfig config(m_Paths);
    try {
        config.Load();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        const std::vector<std::wstring> messages = MessagesOf(e);
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages.back(), L"Cannot load main configuration.");
        EXPECT_EQ(messages[messages.size() - 2], L"Cannot read configuration from tstring.");
    }
    EXPECT_FALSE(config.IsLoaded());
}

TEST_F(MainConfigTest, MissingDefaultsFileStopsTheLoad)
{
    std::filesystem::remove(DefaultsHost());
    MainConfig config(m_Paths);
    try {
        config.Load();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        const std::wstring text = apptest::TextOf(e);
        EXPECT_EQ(MessagesOf(e).back(), L"Cannot load main configuration.");
        EXPECT_NE(text.find(L"Cannot open file: " + m_Scratch.Win(L"program") + L"\\Config.Defaults.cfg"),
                  std::wstring::npos)
            << text;
    }
}

TEST_F(MainConfigTest, FailedSaveKeepsThePreviousFile)
{
    MainConfig config(m_Paths);
    config.Load();
    config.Save();
    const std::string saved = ReadFile(UserHost());

    config.GetConfig().MustSetValue(L"Display/BackBufferWidth", L"640");
    std::filesystem::create_directory(UserHost("Config.cfg.tmp"));
    try {
        config.Save();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        EXPECT_EQ(MessagesOf(e).back(), L"Cannot save main configuration to file: " + UserPath());
    }
    EXPECT_EQ(ReadFile(UserHost()), saved);
}

} // namespace
