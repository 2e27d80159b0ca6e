// The automated player wins every shipped level: the real gameplay screen on
// the shipped game data, driven only by arrow keys through the window (the
// messages a keyboard gives) under a fixed-step game clock, with the
// invincibility switch off. Each level is its own case; each prints its size,
// enemies, lives lost and game seconds and writes them into the build tree.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Random.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/frame/FrameworkFixture.hpp"
#include "tests/game/gameplay/player/AutoPlayer.hpp"
#include "tests/game/res/ResTestSupport.hpp"

namespace {

// The frame step of a 60 Hz display.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// The enemies' random choices start from this plus the level's number.
constexpr std::uint32_t LEVEL_SEED = 0x5EED0000;
// A level not won in this much game time counts as lost.
constexpr float MAX_GAME_SECONDS = 1200.0f;

// The shipped levels: TitlesetCount titlesets of LevelCount levels.
constexpr std::uint32_t TITLESETS = 6;
constexpr std::uint32_t LEVELS = 10;

struct LEVEL_CASE {
    std::uint32_t Titleset;
    std::uint32_t Level;
};

std::string CaseName(const LEVEL_CASE& c)
{
    std::ostringstream name;
    name << 'T' << c.Titleset + 1 << 'L' << (c.Level < 9 ? "0" : "") << c.Level + 1;
    return name.str();
}

struct SCAN_KEY {
    std::uint32_t Vk;
    SDL_Scancode Scancode;
    SDL_Keycode Sym;
};

constexpr SCAN_KEY ARROW_KEYS[] = {{VK_LEFT, SDL_SCANCODE_LEFT, SDLK_LEFT},
                                   {VK_RIGHT, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                                   {VK_UP, SDL_SCANCODE_UP, SDLK_UP},
                                   {VK_DOWN, SDL_SCANCODE_DOWN, SDLK_DOWN}};

// The framework's window and device with the shipped game data loaded as the
// game's start-up loads it.
class AutoPlayerLevelTest : public frametest::FrameworkFixture,
                            public ::testing::WithParamInterface<LEVEL_CASE>,
                            protected restest::ManagerState {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        Open();
        ASSERT_NE(frame::Dev, nullptr);
        StartManager();
        g_Vfs = OpenVFS(TIDEWICK_GAMEDATA_DIR);
        std::wstring defaults;
        common::LoadUnicodeFile(std::wstring(TIDEWICK_PROGRAM_DIR) + L"/Config.Defaults.cfg", defaults);
        MainConfig::Instance().GetConfig().ReadFromString(defaults);
        LoadConstants();
        ASSERT_EQ(TitlesetCount, TITLESETS);
        ASSERT_EQ(LevelCount, LEVELS);
        g_EngineBuffers = new EngineBuffers();
        res::RegisterD3dResourceTypes();
        res::QMesh::RegisterResourceType();
        sound::Init();
        res::g_ResManager->ReadResources(VFS_ReadWholeFile(g_Vfs, ResourceFileName), L"");
        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository();
        gfx2d::g_SpriteRepository->LoadFromString(VFS_ReadWholeFile(g_Vfs, SpritesFileName));
        g_ParticleDescs = new ParticleDescCollection();
        g_ParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, ParticleDescCollectionFileName));
        g_StateParticleDescs = new StateParticleDescCollection();
        g_StateParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, StateParticleDescCollectionFileName));
        g_EnemyTypeDefs = new EnemyTypeDefCollection();
        g_EnemyTypeDefs->Load(VFS_ReadWholeFile(g_Vfs, EnemyTypeDefCollectionFileName));
        g_CameraRotating = true;
        g_Invincible = false;
        // The clocks run from 0, as after the window's first activation.
        g_GlobalTimer = FrameTimer();
        g_GlobalTimer.Resume();
        g_GameTimer = FrameTimer();
        g_GameTimer.Resume();
    }

    void TearDown() override
    {
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = nullptr;
        delete g_StateParticleDescs;
        g_StateParticleDescs = nullptr;
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        delete gfx2d::g_SpriteRepository;
        gfx2d::g_SpriteRepository = nullptr;
        // The buffers give their resources back before the manager goes.
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        StopManager();
        sound::g_Device = nullptr;
        delete g_Vfs;
        g_Vfs = nullptr;
        MainConfig::Instance().GetConfig().Clear();
        g_GameTimer = FrameTimer();
        g_GlobalTimer = FrameTimer();
        FrameworkFixture::TearDown();
    }

    // Pressed and released at once, as a tap on the keyboard.
    void Tap(std::uint32_t vk)
    {
        for (const SCAN_KEY& key : ARROW_KEYS)
            if (key.Vk == vk) {
                PushKey(key.Scancode, key.Sym, true);
                PushKey(key.Scancode, key.Sym, false);
            }
        Pump();
        m_Log.clear();
    }

    // One frame step as the framework runs it, with a fixed time.
    ScreenCommand Step(GameplayScreen& screen)
    {
        g_GlobalTimer.Step(FRAME_SECONDS);
        g_GameTimer.Step(FRAME_SECONDS);
        ++frame::g_FrameNumber;
        return screen.Update(true);
    }
};

TEST_P(AutoPlayerLevelTest, WinsTheLevel)
{
    const LEVEL_CASE c = GetParam();
    // The game seeds its generator from the wall clock; a fixed seed per
    // level makes each run the same.
    common::g_RandomSeed = LEVEL_SEED + c.Titleset * LEVELS + c.Level;
    auto screen = std::make_unique<GameplayScreen>(c.Titleset, c.Level);
    GameplayScreen_pimpl& level = *screen->GetPimpl();
    ASSERT_NO_THROW(level.LoadLevel());
    frame::AddInputObject(screen.get());

    playertest::AutoPlayer player(level);
    const std::size_t enemies = level.Enemies.size();
    std::uint32_t deaths = 0;
    std::uint32_t frames = 0;
    bool alive = true;
    ScreenCommand command = SCREEN_CONTINUE;
    while (command == SCREEN_CONTINUE && static_cast<float>(frames) * FRAME_SECONDS < MAX_GAME_SECONDS) {
        if (const std::uint32_t vk = player.ChooseKey(); vk != 0)
            Tap(vk);
        command = Step(*screen);
        ++frames;
        if (alive && !level.Hero->Active)
            ++deaths;
        alive = level.Hero->Active;
    }
    const std::uint32_t collected = level.PointsCollected;
    const std::uint32_t total = level.PointsTotal;
    const std::uint32_t width = level.Width;
    const std::uint32_t height = level.Height;
    std::erase(frame::g_InputObjects, screen.get());
    screen.reset();

    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << CaseName(c) << ": " << width << " x " << height << ", " << enemies << " enemies, "
         << deaths << " lives lost, " << static_cast<float>(frames) * FRAME_SECONDS << " game seconds, " << collected << " / " << total << " points, "
         << (command == SCREEN_LEVEL_WON ? "won" : command == SCREEN_LEVEL_LOST ? "lost" : "not finished");
    std::cout << line.str() << std::endl;
    std::filesystem::create_directories(TIDEWICK_PLAYER_RESULTS_DIR);
    std::ofstream(std::filesystem::path(TIDEWICK_PLAYER_RESULTS_DIR) / (CaseName(c) + ".txt")) << line.str() << "\n";
    EXPECT_EQ(command, SCREEN_LEVEL_WON) << line.str();
}

std::vector<LEVEL_CASE> ShippedLevels()
{
    std::vector<LEVEL_CASE> levels;
    for (std::uint32_t t = 0; t < TITLESETS; ++t)
        for (std::uint32_t l = 0; l < LEVELS; ++l)
            levels.push_back({t, l});
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutoPlayerLevelTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<LEVEL_CASE>& info) { return CaseName(info.param); });

} // namespace
