/*
 * Checks how MainConfig picks, reads and writes its file, using program and user folders set up
 * below a scratch folder. Load takes the user's file if there is one and the defaults otherwise;
 * Save writes only the user's file, through a temporary one that then replaces it. Faults are
 * provoked with broken text, a removed file or directories placed in the way, and the chain of
 * error messages is compared from its outer end. A last test, without the fixture, reads the
 * defaults that ship with the game and tries each key with its reader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "game/app/ConfigReaders.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/app/AppTestSupport.hpp"

namespace {

using apptest::MessagesOf;
using apptest::ReadFile;
using apptest::Utf16File;
using apptest::WriteFile;

// A program folder with the defaults file and a per-user folder below the scratch folder.
class MainConfigTest : public testing::Test {
protected:
    // The variable moves the user folder below the scratch folder, so that no real settings are
    // read or overwritten. It has to be in place before anything asks m_Paths for that folder.
    MainConfigTest() : m_ConfigHome("XDG_CONFIG_HOME", m_Scratch.Host("config").string())
    {
        std::filesystem::create_directories(m_Scratch.Host("program"));
        // Set explicitly, as the program folder would otherwise be the one holding the test
        // executable.
        m_Paths.SetProgramFolder(m_Scratch.Win(L"program"));
        WriteFile(DefaultsHost(), Utf16File(L"Display { BackBufferWidth = 1024 FullScreen = false }\r\n"));
    }

    std::filesystem::path DefaultsHost() const { return m_Scratch.Host("program/Config.Defaults.cfg"); }
    // Only names the path and creates nothing, so a test can still choose what stands there: a
    // file, a directory or nothing.
    std::filesystem::path UserHost(const std::string& name = "Config.cfg") const
    {
        return m_Scratch.Host("config/Tidewick 2/" + name);
    }
    // Unlike UserHost, this asks Paths, which creates the user folder on first use.
    std::wstring UserPath() { return m_Paths.GetUserFile(L"Config.cfg"); }

    // Loads a fresh main configuration and gives the file its log line named.
    std::wstring LoadedFrom(MainConfig& config)
    {
        // The recorder lives only for this call, so the single expected message must come from
        // Load.
        gametest::LogRecorder log;
        config.Load();
        EXPECT_EQ(log.Messages.size(), 1u);
        // EXPECT does not stop the function, so an empty list has to be caught before its first
        // element is read.
        if (log.Messages.empty())
            return std::wstring();
        EXPECT_EQ(log.Messages[0].Level, common::LOG_CONFIG);
        return log.Messages[0].Text;
    }

    // The order matters: m_ConfigHome is initialised from m_Scratch, and members are built in the
    // order of declaration.
    apptest::Scratch m_Scratch;
    apptest::EnvironmentVariable m_ConfigHome;
    Paths m_Paths;
};

TEST_F(MainConfigTest, FirstRunReadsTheDefaultsAndTheSavedFileAfterwards)
{
    MainConfig first(m_Paths);
    EXPECT_FALSE(first.IsLoaded());
    // Nothing has been saved yet, so the user file does not exist and the defaults are taken.
    EXPECT_EQ(LoadedFrom(first),
              L"Loading main configuration from file: " + m_Scratch.Win(L"program") + L"\\Config.Defaults.cfg");
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_EQ(first.GetConfig().MustGetValue(L"Display/BackBufferWidth"), L"1024");

    // Changes the value in memory only; the file follows with Save.
    first.GetConfig().MustSetValue(L"Display/BackBufferWidth", L"800");
    first.Save();
    std::wstring written;
    first.GetConfig().WriteToString(written);
    // The file must hold the whole configuration as UTF-16 text, not just the changed value. That
    // is why FullScreen, never touched here, can be read back from it further down.
    EXPECT_EQ(ReadFile(UserHost()), Utf16File(written));
    EXPECT_FALSE(std::filesystem::exists(UserHost("Config.cfg.tmp")));
    // The defaults are never written.
    EXPECT_EQ(ReadFile(DefaultsHost()), Utf16File(L"Display { BackBufferWidth = 1024 FullScreen = false }\r\n"));

    // A fresh object with the same paths now finds the user file and prefers it to the defaults.
    MainConfig second(m_Paths);
    EXPECT_EQ(LoadedFrom(second), L"Loading main configuration from file: " + UserPath());
    EXPECT_EQ(second.GetConfig().MustGetValue(L"Display/BackBufferWidth"), L"800");
    EXPECT_EQ(second.GetConfig().MustGetValue(L"Display/FullScreen"), L"false");
}

TEST_F(MainConfigTest, DirectoryNamedConfigCfgLoadsTheDefaults)
{
    // Creates a directory at the very path of the user file. It exists but cannot be read as a
    // file, so mere existence must not be enough to choose it.
    std::filesystem::create_directories(UserHost());
    MainConfig config(m_Paths);
    EXPECT_EQ(LoadedFrom(config),
              L"Loading main configuration from file: " + m_Scratch.Win(L"program") + L"\\Config.Defaults.cfg");
    EXPECT_EQ(config.GetConfig().MustGetValue(L"Display/BackBufferWidth"), L"1024");
}

TEST_F(MainConfigTest, BrokenUserFileStopsWithoutFallingBackToTheDefaults)
{
    std::filesystem::create_directories(UserHost().parent_path());
    // The closing brace is missing. The error has to reach the caller, since loading the defaults
    // instead would let the next save overwrite the user's own settings.
    WriteFile(UserHost(), Utf16File(L"Display { BackBufferWidth = 800 "));
    MainConfig config(m_Paths);
    try {
        config.Load();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        const std::vector<std::wstring> messages = MessagesOf(e);
        // Counted from the end, because the parser's lines come first and their number is left
        // open. The check must precede the indexing, which would otherwise run off the front.
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages.back(), L"Cannot load main configuration.");
        EXPECT_EQ(messages[messages.size() - 2], L"Configuration file: " + UserPath());
        EXPECT_EQ(messages[messages.size() - 3], L"Cannot read configuration from tstring.");
    }
    // A load that throws leaves the object marked as not loaded.
    EXPECT_FALSE(config.IsLoaded());
}

TEST_F(MainConfigTest, MissingDefaultsFileStopsTheLoad)
{
    // There is no user file either, so nothing is left to load.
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
    // Makes the good file that the failed save below has to leave alone.
    config.Save();
    const std::string saved = ReadFile(UserHost());

    config.GetConfig().MustSetValue(L"Display/BackBufferWidth", L"640");
    // A directory in the place of the temporary file keeps it from being opened, so the save stops
    // before the real file is touched.
    std::filesystem::create_directory(UserHost("Config.cfg.tmp"));
    try {
        config.Save();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        const std::vector<std::wstring> messages = MessagesOf(e);
        ASSERT_GE(messages.size(), 4u);
        // Each layer adds a line, from the file that could not be opened out to the configuration.
        // ASSERT_GE above keeps end() - 4 within the vector.
        EXPECT_EQ(std::vector<std::wstring>(messages.end() - 4, messages.end()),
                  (std::vector<std::wstring>{L"Cannot open file: " + UserPath(),
                                             L"Cannot create temporary file: " + UserPath() + L".tmp",
                                             L"Cannot save Unicode string to file: " + UserPath(),
                                             L"Cannot save main configuration to file: " + UserPath()}));
    }
    EXPECT_EQ(ReadFile(UserHost()), saved);
}

TEST_F(MainConfigTest, FailedRenameKeepsTheSaveLines)
{
    MainConfig config(m_Paths);
    config.Load();
    // Made after Load, so loading still took the defaults. The temporary file can be written, but
    // a file cannot replace a directory that has something in it, so the failure comes at the
    // rename.
    std::filesystem::create_directories(UserHost() / "in-the-way");
    try {
        config.Save();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        const std::vector<std::wstring> messages = MessagesOf(e);
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(std::vector<std::wstring>(messages.end() - 3, messages.end()),
                  (std::vector<std::wstring>{L"Cannot replace file: " + UserPath(),
                                             L"Cannot save Unicode string to file: " + UserPath(),
                                             L"Cannot save main configuration to file: " + UserPath()}));
    }
    // By then the temporary file had been written, so the failed save must also delete it.
    EXPECT_FALSE(std::filesystem::exists(UserHost("Config.cfg.tmp")));
}

// The defaults that ship in the program folder hold every key the game reads
// and writes, in the forms their readers take.
TEST(MainConfigDefaults, ShippedFileHoldsEveryKey)
{
    Paths paths;
    paths.SetProgramFolder(TIDEWICK_DATA_DIR);
    apptest::Scratch scratch;
    // An empty user folder, so that Load falls through to the shipped defaults instead of a
    // configuration belonging to whoever runs the test.
    apptest::EnvironmentVariable configHome("XDG_CONFIG_HOME", scratch.Host("config").string());
    MainConfig main(paths);
    main.Load();
    const common::Config& config = main.GetConfig();

    std::uint32_t number = 0;
    bool flag = false;
    float volume = 0;
    // Only the form is tested here: the reader must find the key and accept its value. Each key
    // has its own check, so one bad key does not hide the others.
    for (const wchar_t* key : {L"Display/BackBufferWidth", L"Display/BackBufferHeight", L"Display/RefreshRate",
                               L"Display/BackBufferCount", L"Display/MultiSampleQuality", L"Engine/AnimQuality"})
        EXPECT_NO_THROW(ReadConfigUnsigned(config, key, number)) << key;
    for (const wchar_t* key : {L"Display/FullScreen", L"Display/EnableAutoDepthStencil", L"Display/DiscardDepthStencil",
                               L"Display/LockableBackBuffer", L"Display/D3dCursorImmediateUpdate",
                               L"Gameplay/CameraRotating"})
        EXPECT_NO_THROW(ReadConfigBool(config, key, flag)) << key;
    for (const wchar_t* key : {L"Sound/MainVolume", L"Sound/EffectsVolume", L"Sound/MusicVolume"}) {
        EXPECT_NO_THROW(ReadConfigFloat(config, key, volume)) << key;
        // Both ends count as valid, so 0 (silent) and 1 (full) pass. If the read above throws,
        // volume may still hold the value of the key before.
        EXPECT_TRUE(volume >= 0.0f && volume <= 1.0f) << key;
    }
    const std::pair<const wchar_t*, const wchar_t*> names[] = {
        {L"Display/BackBufferFormat", L"X8R8G8B8"},    {L"Display/MultiSampleType", L"NONE"},
        {L"Display/SwapEffect", L"DISCARD"},           {L"Display/AutoDepthStencilFormat", L"D24S8"},
        {L"Display/PresentationInverval", L"ONE"},     {L"Display/FlushMode", L"Event"},
        {L"Display/Adapter", L"DEFAULT"},              {L"Display/DeviceType", L"HAL"},
        {L"Display/VertexProcessing", L"AUTO"}};
    // These are compared as exact text, so another spelling or case fails even where a reader
    // might accept it.
    for (const auto& [key, name] : names)
        EXPECT_EQ(config.MustGetValue(key), name) << key;

    // A windowed 1024 x 768 start.
    ReadConfigUnsigned(config, L"Display/BackBufferWidth", number);
    EXPECT_EQ(number, 1024u);
    ReadConfigBool(config, L"Display/FullScreen", flag);
    EXPECT_FALSE(flag);
}

} // namespace
