// The real application over the shipped game data, opened as start-up and
// frame::Run open it: the constants and the main configuration's defaults, the
// canvas and the application registered as frame objects and the application
// as the input object, then the window and the device, whose creation runs the
// application's OnCreate. Frames run through the framework's frame step on the
// layer's test clock; input comes as real SDL events. The player's data starts
// empty in every test. The game data is the shipped folder with two small
// levels of its own as the first two of the first titleset, so that a test
// knows what a level holds, or, with m_OwnLevels cleared before SetUp, the
// shipped levels.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>
#include <win32_layer.h>

#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "game/application/Application.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/IntroScreen.hpp"
#include "game/gui/MenuScreen.hpp"
#include "game/gui/NewGameScreen.hpp"
#include "game/gui/ProfileScreen.hpp"
#include "game/sound/Sound.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/frame/FrameworkFixture.hpp"

namespace apptest {

class ApplicationFixture : public frametest::FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The folder is made again as the game made it on first use: the
        // paths are found once per process, so a later test would not make it.
        if (const char* data = std::getenv("XDG_DATA_HOME")) {
            std::filesystem::remove_all(std::filesystem::path(data) / "Tidewick 2");
            std::filesystem::create_directories(std::filesystem::path(data) / "Tidewick 2");
        }
        frame::g_InputObjects.clear();

        g_Paths.SetProgramFolder(TIDEWICK_PROGRAM_DIR);
        ASSERT_NO_FATAL_FAILURE(MakeGameData());
        g_Vfs = OpenVFS(m_GameData.wstring());
        ASSERT_NO_THROW(LoadConstants());
        MainConfig::Instance().GetConfig().Clear();
        std::wstring defaults;
        common::LoadUnicodeFile(std::wstring(TIDEWICK_PROGRAM_DIR) + L"/Config.Defaults.cfg", defaults);
        MainConfig::Instance().GetConfig().ReadFromString(defaults);

        m_Canvas = std::make_unique<gfx2d::Canvas>();
        gfx2d::g_Canvas = m_Canvas.get();
        m_App = std::make_unique<Application>();
        g_App = m_App.get();
        frame::AddFrameObject(m_Canvas.get());
        frame::AddFrameObject(m_App.get());
        frame::AddInputObject(m_App.get());
        Open(m_Display);
        frame::g_FrameCallback = [] { g_App->OnFrame(); };
        ASSERT_NE(m_App->GetTopScreen(), nullptr);
    }

    void TearDown() override
    {
        // Closing the window runs OnDestroy, which deletes the screens.
        Close();
        EXPECT_EQ(GuiSystem::Instance().GetCount(), 0u) << "a GUI screen left registered";
        g_App = nullptr;
        m_App.reset();
        gfx2d::g_Canvas = nullptr;
        m_Canvas.reset();
        delete g_Vfs;
        g_Vfs = nullptr;
        g_CurrentProfile.reset();
        FrameworkFixture::TearDown();
        MainConfig::Instance().GetConfig().Clear();
    }

    // Links to the shipped files, the first titleset's folder made anew with
    // the two levels; or the shipped folder itself.
    void MakeGameData()
    {
        namespace fs = std::filesystem;
        if (!m_OwnLevels) {
            m_GameData = TIDEWICK_GAMEDATA_DIR;
            return;
        }
        const char* tmp = std::getenv("TIDEWICK_TEST_TMP");
        ASSERT_NE(tmp, nullptr);
        m_GameData = fs::path(tmp) / "GameData";
        fs::remove_all(m_GameData);
        fs::create_directories(m_GameData / "Titleset1");
        const fs::path shipped(TIDEWICK_GAMEDATA_DIR);
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Titleset1")
                fs::create_symlink(entry.path(), m_GameData / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "Titleset1"))
            if (entry.path().filename().string().rfind("Level", 0) != 0)
                fs::create_symlink(entry.path(), m_GameData / "Titleset1" / entry.path().filename());
        for (const char* level : {"Level01", "Level02"}) {
            WriteText(m_GameData / "Titleset1" / (std::string(level) + ".dat"),
                      L"Width = 5 Height = 3 Time = 60 Items { } Enemies { }");
            WriteText(m_GameData / "Titleset1" / (std::string(level) + ".map"), L"R R R R R\r\n"
                                                                                  L"R S . . R\r\n"
                                                                                  L"R R R R R");
        }
    }

    // UTF-16LE with its mark, as the game's text files are.
    static void WriteText(const std::filesystem::path& path, const std::wstring& text)
    {
        std::string bytes = "\xFF\xFE";
        for (const wchar_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // One frame step after the given milliseconds of the test clock.
    void Step(LONGLONG ms = 20)
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        Win32Layer_AdvanceTestPerformanceCounter(frequency.QuadPart * ms / 1000);
        frame::ProcessFrame();
        Pump();
    }

    // Frames until the condition holds, for at most the given seconds of the
    // test clock; false when it never did.
    template <class Condition> bool StepUntil(Condition condition, float seconds = 30.0f)
    {
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            if (condition())
                return true;
            Step(20);
        }
        return condition();
    }

    void Tap(SDL_Scancode scancode, SDL_Keycode sym)
    {
        PushKey(scancode, sym, true);
        PushKey(scancode, sym, false);
        Pump();
    }
    void Enter() { Tap(SDL_SCANCODE_RETURN, SDLK_RETURN); }
    void Escape() { Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }
    void Type(const char* utf8)
    {
        PushText(utf8);
        Pump();
    }

    template <class Screen> bool TopIs(Screen* screen) const
    {
        return screen != nullptr && m_App->GetTopScreen() == screen;
    }

    std::wstring MusicName() const
    {
        return m_App->GetCurrentMusic() != nullptr ? m_App->GetCurrentMusic()->GetName() : L"";
    }

    // From the intro through a new profile to the main menu.
    void ReachMenu()
    {
        ASSERT_TRUE(TopIs(m_App->GetIntroScreen()));
        EXPECT_FALSE(g_CursorShown);
        Step();
        Enter();
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetProfileScreen()); }));
        EXPECT_EQ(m_App->GetIntroScreen(), nullptr);
        EXPECT_TRUE(g_CursorShown);
        Type("Tester");
        Enter();
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetMenuScreen()); }));
        ASSERT_NE(g_CurrentProfile, nullptr);
        EXPECT_EQ(g_CurrentProfile->GetName(), L"Tester");
        EXPECT_EQ(m_App->GetProfileScreen(), nullptr);
        EXPECT_EQ(MusicName(), L"Music_Menu");
        EXPECT_EQ(m_App->GetScreens().size(), 1u);
    }

    // From the first screen to a running first level.
    void StartFirstLevel()
    {
        ASSERT_NO_FATAL_FAILURE(ReachMenu());
        Enter();
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetNewGameScreen()); }));
        EXPECT_EQ(m_App->GetMenuScreen(), nullptr);
        Enter();
        ASSERT_TRUE(StepUntil([&] { return TopIs(m_App->GetGameplayScreen()); }));
        EXPECT_EQ(m_App->GetNewGameScreen(), nullptr);
        EXPECT_FALSE(g_CursorShown);
        EXPECT_EQ(MusicName(), L"Music_0");
        EXPECT_EQ(m_App->GetScreens().size(), 1u);
    }

    bool m_OwnLevels = true;
    // Display settings other than the framework fixture's.
    std::map<std::wstring, std::wstring> m_Display;
    std::filesystem::path m_GameData;
    std::unique_ptr<gfx2d::Canvas> m_Canvas;
    std::unique_ptr<Application> m_App;
};

} // namespace apptest
