// The built program played through as a player would, in a child process under
// the layer's test driver (fixed 1/64 s frames, input as SDL events): the
// intro, a new profile, a new game, the first level won, its summary and the
// new high score, the next level, Escape to the menu over it, the settings
// (music volume, camera mode) changed and saved, and the exit. The level is
// steered by the automated player on a mirror of it run here in lockstep with
// the child: the hero's way depends only on its keys and the clock, but the
// enemies' random choices differ between the two, so both play with the
// invincibility switch (Ctrl+Shift+P) on. What the child wrote is then read
// back with the game's own readers.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Config.hpp"
#include "Common/ConfigValue.hpp"
#include "Common/MathVector.hpp"
#include "game/app/HighScores.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "game/app/Profile.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "tests/game/gameplay/player/AutoPlayer.hpp"
#include "tests/game/gameplay/player/LevelFixture.hpp"
#include "tests/game/application/ReadNarrow.hpp"
#include "tests/platform/win32/DrivenChild.hpp"

namespace {

namespace fs = std::filesystem;

// The child's frame: 1/64 s, exact in float, so the child's game clock and
// the mirror's add up to the same values.
constexpr int FRAME_MICROSECONDS = 15625;
constexpr float FRAME_SECONDS = 1.0f / 64.0f;
// Frames (a quarter of a game second) a screen gets to come up before the
// next key, and the most a wait for the cursor may take.
constexpr int SETTLE_FRAMES = 16;
constexpr int MAX_WAIT_FRAMES = 64 * 60;
// The first level is won well within this many frames.
constexpr int MAX_LEVEL_FRAMES = 64 * 600;

class PlayThroughTest : public playertest::LevelFixture {
protected:
    // Waits for the child's next frame, which then stands until Send.
    bool Status()
    {
        if (m_Pending)
            return true;
        const std::optional<std::string> status = m_Child->ReadLine();
        if (!status) {
            ADD_FAILURE() << "the program ended or stood still after frame " << m_Frames;
            return false;
        }
        std::istringstream words(*status);
        std::string frameWord;
        std::string cursorWord;
        int cursor = -1;
        if (!(words >> frameWord >> m_Frames >> cursorWord >> cursor) || frameWord != "frame") {
            ADD_FAILURE() << "status line: " << *status;
            return false;
        }
        m_CursorShown = cursor == 1;
        m_Pending = true;
        return true;
    }

    // The standing frame runs with these commands.
    bool Frame(const std::vector<std::string>& commands = {})
    {
        if (!Status())
            return false;
        std::vector<std::string> lines = commands;
        lines.push_back("frame " + std::to_string(FRAME_MICROSECONDS));
        m_Pending = false;
        return m_Child->Send(lines);
    }

    bool Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Frame())
                return false;
        return true;
    }

    bool Tap(const std::string& name) { return Frame({"down " + name, "up " + name}); }
    bool Key(const std::string& name) { return Tap(name) && Frames(SETTLE_FRAMES); }

    // Frames until the child shows (or hides) the cursor; the frame after it stands.
    bool UntilCursor(bool shown)
    {
        for (int i = 0; i < MAX_WAIT_FRAMES; ++i) {
            if (!Status())
                return false;
            if (m_CursorShown == shown)
                return true;
            if (!Frame())
                return false;
        }
        ADD_FAILURE() << "the cursor never got " << (shown ? "shown" : "hidden");
        return false;
    }

    // The child's first level, steered by the automated player on the
    // mirror: each frame's key goes to both before the frame. True when the
    // mirror won and the child then showed its summary (the cursor).
    bool WinFirstLevel()
    {
        auto mirror = std::make_unique<GameplayScreen>(0, 0);
        GameplayScreen_pimpl& level = *mirror->GetPimpl();
        level.LoadLevel();
        frame::AddInputObject(mirror.get());
        playertest::AutoPlayer player(level);
        // The child's clocks have long run; the fixture's, just resumed,
        // would stand still for their first step.
        g_GlobalTimer.Step(0.0f);
        g_GameTimer.Step(0.0f);
        ScreenCommand command = SCREEN_CONTINUE;
        bool ok = true;
        for (int i = 0; ok && command == SCREEN_CONTINUE && i < MAX_LEVEL_FRAMES; ++i) {
            std::vector<std::string> keys;
            if (const std::uint32_t vk = player.ChooseKey(); vk != 0) {
                for (const playertest::ARROW_KEY_EVENT& key : playertest::ARROW_KEY_EVENTS)
                    if (key.Vk == vk)
                        keys = {std::string("down ") + key.Name, std::string("up ") + key.Name};
                LevelFixture::Tap(vk);
            }
            ok = Frame(keys);
            command = Step(*mirror, FRAME_SECONDS);
            ok = ok && !m_CursorShown;
        }
        std::erase(frame::g_InputObjects, mirror.get());
        EXPECT_EQ(command, SCREEN_LEVEL_WON) << "the mirror's level";
        if (!ok || command != SCREEN_LEVEL_WON || !Status())
            return false;
        // In lockstep the child's summary comes with the mirror's win.
        EXPECT_TRUE(m_CursorShown) << "the child's level went on after the mirror's win";
        return UntilCursor(true);
    }

    std::unique_ptr<win32test::DrivenChild> m_Child;
    long m_Frames = 0;
    bool m_CursorShown = false;
    bool m_Pending = false;
};

TEST_F(PlayThroughTest, ThePlayerGoesFromTheIntroThroughTwoLevelsToTheExit)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* tmp = std::getenv("TIDEWICK_TEST_TMP");
    ASSERT_TRUE(configHome != nullptr && dataHome != nullptr && tmp != nullptr);
    // The game's own names of these folders are Windows paths; these are the host's.
    const fs::path userFolder = fs::path(configHome) / "Tidewick 2";
    fs::remove_all(userFolder);
    fs::remove_all(fs::path(dataHome) / "Tidewick 2");
    fs::create_directories(tmp);
    m_Child = std::make_unique<win32test::DrivenChild>(TIDEWICK_PROGRAM, std::vector<std::string>{"--Debug"},
                                                       std::vector<std::string>{},
                                                       (fs::path(tmp) / "playthrough-console.txt").string());
    ASSERT_TRUE(m_Child->Started());

    // The intro hides the cursor, the profile screen shows it.
    ASSERT_TRUE(Frames(SETTLE_FRAMES));
    EXPECT_FALSE(m_CursorShown);
    ASSERT_TRUE(Tap("Return"));
    ASSERT_TRUE(UntilCursor(true));
    ASSERT_TRUE(Frames(SETTLE_FRAMES));
    ASSERT_TRUE(Frame({"text Tester"}));
    ASSERT_TRUE(Key("Return"));
    // In the main menu: invincibility on, then the new game and its first level.
    ASSERT_TRUE(Frame({"down Left Ctrl", "down Left Shift"}));
    ASSERT_TRUE(Tap("P"));
    ASSERT_TRUE(Frame({"up Left Shift", "up Left Ctrl"}));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Tap("Return"));
    ASSERT_TRUE(UntilCursor(false));
    g_Invincible = true;
    ASSERT_TRUE(WinFirstLevel());

    // The summary: the first Enter shows every row, the second leaves for the
    // high scores, whose Enter starts the next level.
    ASSERT_TRUE(Frames(SETTLE_FRAMES));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(m_CursorShown);
    ASSERT_TRUE(Tap("Return"));
    ASSERT_TRUE(UntilCursor(false));
    ASSERT_TRUE(Frames(SETTLE_FRAMES));

    // Escape: the menu over the level. Settings are four buttons down; there
    // up to the camera mode (off), up to the music volume (two steps less).
    ASSERT_TRUE(Tap("Escape"));
    ASSERT_TRUE(UntilCursor(true));
    ASSERT_TRUE(Frames(SETTLE_FRAMES));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Tap("Down"));
    ASSERT_TRUE(Key("Return"));
    for (const char* key : {"Up", "Left", "Up", "Left", "Left"})
        ASSERT_TRUE(Tap(key));
    ASSERT_TRUE(Key("Return"));
    // Up from the first button is the exit; the query's Enter ends the program.
    ASSERT_TRUE(Tap("Up"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Tap("Return"));
    for (int i = 0; i < MAX_WAIT_FRAMES && m_Child->ReadLine().has_value(); ++i)
        ASSERT_TRUE(m_Child->Send({"frame " + std::to_string(FRAME_MICROSECONDS)}));
    EXPECT_EQ(m_Child->Wait(), 0);

    EXPECT_FALSE(fs::exists(userFolder / "Errors.log")) << apptest::ReadNarrow(userFolder / "Errors.log");
    const std::string log = apptest::ReadNarrow(userFolder / "Log.txt");
    EXPECT_NE(log.find("Cheat enabled: Invincibility."), std::string::npos);
    // The one error of a first run: the profile screen finds no profile folder yet.
    const std::wstring profilesWide = g_Paths.GetSharedFile(L"Profiles");
    const std::string profiles(profilesWide.begin(), profilesWide.end());
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("ERROR: ") != std::string::npos) {
            EXPECT_TRUE(line.find("Cannot enumerate profiles in \"" + profiles + "\".") != std::string::npos ||
                        line.find("Cannot start directory listing: " + profiles) != std::string::npos)
                << line;
        }
    }

    // The settings screen saved "Config.cfg": no camera rotation, a lower music volume.
    ASSERT_TRUE(fs::exists(userFolder / "Config.cfg"));
    MainConfig config(g_Paths);
    ASSERT_NO_THROW(config.Load());
    const auto* rotating = dynamic_cast<const common::Value*>(config.GetConfig().FindItem(L"Gameplay/CameraRotating"));
    ASSERT_NE(rotating, nullptr);
    EXPECT_EQ(rotating->GetText(), L"false");
    const auto* music = dynamic_cast<const common::Value*>(config.GetConfig().FindItem(L"Sound/MusicVolume"));
    ASSERT_NE(music, nullptr);
    float volume = 1.0f;
    ASSERT_TRUE(common::ParseFloat(music->GetText(), volume));
    EXPECT_LT(volume, 0.6f);

    // The profile holds the won level, the high scores its entry.
    const Profile profile(L"Tester");
    EXPECT_EQ(profile.GetFurthestTitleset(), 0u);
    EXPECT_EQ(profile.GetFurthestLevel(), 1u);
    const HighScores scores;
    ASSERT_EQ(scores.GetEntryCount(0, 0), 1u);
    EXPECT_EQ(scores.GetEntry(0, 0, 0).Name, L"Tester");
    EXPECT_GT(scores.GetEntry(0, 0, 0).Score, 0u);
}

} // namespace
