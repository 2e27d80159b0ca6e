// The shipped levels as the game plays them, on the game data the build lays
// out, at 1024 x 768 on a fixed 1/60 s step with the hero standing and
// invincible, so every level runs on with all its enemies moving:
// - the load of each titleset's tenth level;
// - the frame step of the largest level alone, without drawing;
// - the whole frame of each tenth level as the game makes it (frame step, the
//   scene, the HUD through the canvas, the wait for the graphics processor,
//   present), with its median and 99th percentile, the draw calls and each
//   phase's median as counters.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <d3d9.h>

#include "Common/Random.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/sound/SoundGroups.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "bench/game/BenchDevice.hpp"

namespace {

constexpr UINT Width = 1024;
constexpr UINT Height = 768;
constexpr float Step = 1.0f / 60.0f;
constexpr std::uint32_t TenthLevel = 9;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Percentile(std::vector<double> values, unsigned percent)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// The game's start-up on the shipped data: configuration, constants, the
// resource list, the particle, enemy and sprite collections, the sound
// device, the device's default state and flush objects, the canvas.
class Game {
public:
    Game()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        delete g_Vfs;
        g_Vfs = OpenVFS(std::wstring(TIDEWICK_GAMEDATA_DIR));
        std::wstring defaults;
        common::LoadUnicodeFile(std::wstring(TIDEWICK_PROGRAM_DIR) + L"/Config.Defaults.cfg", defaults);
        MainConfig::Instance().GetConfig().ReadFromString(defaults);
        LoadConstants();
        frame::g_CurrentDisplaySettings.BackBufferWidth = Width;
        frame::g_CurrentDisplaySettings.BackBufferHeight = Height;
        frame::PrepareDevice();

        res::RegisterD3dResourceTypes();
        res::QMesh::RegisterResourceType();
        sound::Init();
        res::g_ResManager->ReadResources(VFS_ReadWholeFile(g_Vfs, ResourceFileName), L"");
        g_ParticleDescs = new ParticleDescCollection();
        g_ParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, ParticleDescCollectionFileName));
        g_StateParticleDescs = new StateParticleDescCollection();
        g_StateParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, StateParticleDescCollectionFileName));
        g_EnemyTypeDefs = new EnemyTypeDefCollection();
        g_EnemyTypeDefs->Load(VFS_ReadWholeFile(g_Vfs, EnemyTypeDefCollectionFileName));
        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository();
        gfx2d::g_SpriteRepository->LoadFromString(VFS_ReadWholeFile(g_Vfs, SpritesFileName));
        m_Canvas = std::make_unique<gfx2d::Canvas>();
        gfx2d::g_Canvas = m_Canvas.get();
        g_Invincible = true;
    }

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    ~Game()
    {
        gfx2d::g_Canvas = nullptr;
        m_Canvas.reset();
        delete gfx2d::g_SpriteRepository;
        gfx2d::g_SpriteRepository = nullptr;
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = nullptr;
        delete g_StateParticleDescs;
        g_StateParticleDescs = nullptr;
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        frame::ReleaseDeviceObjects();
        sound::g_Device = nullptr;
        sound::g_SoundGroups.clear();
    }

    // A level loaded from the same state of the game's generator each time.
    std::unique_ptr<GameplayScreen> Load(std::uint32_t titleset, std::uint32_t level)
    {
        common::g_RandomSeed = 12345;
        auto screen = std::make_unique<GameplayScreen>(titleset, level);
        screen->GetPimpl()->LoadLevel();
        return screen;
    }

    // The step of the game clocks the framework makes each frame, fixed.
    static void AdvanceClocks()
    {
        ++frame::g_FrameNumber;
        g_GlobalTimer.Step(Step);
        g_GameTimer.Step(Step);
    }

private:
    benchgame::BenchDevice m_Host{L"TidewickGameplayBench", "tidewick-gameplay-bench-", Width, Height};
    std::unique_ptr<gfx2d::Canvas> m_Canvas;
};

Game& TheGame()
{
    static Game game;
    return game;
}

// The tenth level of each of the six titlesets, by its index from 0; the
// benchmarks are listed before the constants are read.
void TenthLevels(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("titleset")->DenseRange(0, 5);
}

void BM_LevelLoad(benchmark::State& state)
{
    Game& game = TheGame();
    const auto titleset = static_cast<std::uint32_t>(state.range(0));
    std::vector<double> loads;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<GameplayScreen> screen = game.Load(titleset, TenthLevel);
        loads.push_back(Milliseconds(start, Clock::now()));
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Percentile(loads, 50);
}

// The largest shipped level: the most cells, then the most enemies.
std::pair<std::uint32_t, std::uint32_t> LargestLevel(Game& game)
{
    std::pair<std::uint32_t, std::uint32_t> largest{0, 0};
    std::uint64_t best = 0;
    for (std::uint32_t t = 0; t < TitlesetCount; ++t)
        for (std::uint32_t l = 0; l < LevelCount; ++l) {
            const std::unique_ptr<GameplayScreen> screen = game.Load(t, l);
            const GameplayScreen_pimpl& level = *screen->GetPimpl();
            const std::uint64_t size = (static_cast<std::uint64_t>(level.Width) * level.Height << 8) |
                                       level.Enemies.size();
            if (size > best) {
                best = size;
                largest = {t, l};
            }
        }
    return largest;
}

void BM_FrameUpdate(benchmark::State& state)
{
    Game& game = TheGame();
    static const std::pair<std::uint32_t, std::uint32_t> largest = LargestLevel(game);
    const std::unique_ptr<GameplayScreen> screen = game.Load(largest.first, largest.second);
    const GameplayScreen_pimpl& level = *screen->GetPimpl();
    const std::size_t enemies = level.Enemies.size();
    for (auto _ : state) {
        Game::AdvanceClocks();
        if (screen->Update(true) != SCREEN_CONTINUE)
            state.SkipWithError("the level ended");
    }
    std::size_t moving = 0;
    for (const auto& enemy : level.Enemies)
        moving += enemy->GetDirection() != DIRECTION_NONE ? 1 : 0;
    state.counters["titleset"] = largest.first + 1;
    state.counters["level"] = largest.second + 1;
    state.counters["cells"] = level.Width * level.Height;
    state.counters["enemies"] = static_cast<double>(enemies);
    state.counters["moving"] = static_cast<double>(moving);
}

// One frame as the framework and the gameplay screen make it; the phases'
// times in milliseconds.
struct PHASES {
    double Update, Scene, Hud, Flush, Present;
};

PHASES Frame(GameplayScreen& screen)
{
    IDirect3DDevice9* dev = frame::Dev;
    const Clock::time_point start = Clock::now();
    Game::AdvanceClocks();
    frame::g_DrawCalls = 0;
    frame::g_Triangles = 0;
    screen.Update(true);
    const Clock::time_point updated = Clock::now();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    screen.Draw3D();
    const Clock::time_point scene = Clock::now();
    gfx2d::g_Canvas->BeginFrame();
    screen.Draw2D();
    gfx2d::g_Canvas->EndAction();
    dev->EndScene();
    const Clock::time_point hud = Clock::now();
    frame::FlushGpu();
    const Clock::time_point flushed = Clock::now();
    dev->Present(nullptr, nullptr, nullptr, nullptr);
    const Clock::time_point presented = Clock::now();
    return {Milliseconds(start, updated), Milliseconds(updated, scene), Milliseconds(scene, hud),
            Milliseconds(hud, flushed), Milliseconds(flushed, presented)};
}

void BM_Frame(benchmark::State& state)
{
    Game& game = TheGame();
    const auto titleset = static_cast<std::uint32_t>(state.range(0));
    const std::unique_ptr<GameplayScreen> screen = game.Load(titleset, TenthLevel);
    // Past the fade in, the camera settled.
    for (int i = 0; i < 120; ++i)
        Frame(*screen);
    std::vector<double> frames, update, sceneDraw, hud, flush, present;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const PHASES p = Frame(*screen);
        frames.push_back(Milliseconds(start, Clock::now()));
        update.push_back(p.Update);
        sceneDraw.push_back(p.Scene);
        hud.push_back(p.Hud);
        flush.push_back(p.Flush);
        present.push_back(p.Present);
    }
    state.counters["median_ms"] = Percentile(frames, 50);
    state.counters["p99_ms"] = Percentile(frames, 99);
    state.counters["update_ms"] = Percentile(update, 50);
    state.counters["scene_ms"] = Percentile(sceneDraw, 50);
    state.counters["hud_ms"] = Percentile(hud, 50);
    state.counters["gpu_wait_ms"] = Percentile(flush, 50);
    state.counters["present_ms"] = Percentile(present, 50);
    state.counters["draw_calls"] = frame::g_DrawCalls;
    state.counters["triangles"] = frame::g_Triangles;
}

BENCHMARK(BM_LevelLoad)->Apply(TenthLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Frame)->Apply(TenthLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
