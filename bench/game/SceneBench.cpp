// Whole scene frames at 1024 x 768: a 64 x 64-cell sea floor with debris, 50
// skinned mesh entities with blob shadows, screen particles, caustics and
// fog, drawn by the scene (update, drawing, present and waiting for the
// graphics processor) in wall time. Each run adds one drawing step to the
// previous run's, so the differences of the medians give each step's share;
// the median and 99th percentile of the frames are reported as counters. An
// empty frame (clear, present, wait) gives the base every frame pays.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <d3d9.h>

#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/FOG_DESC.hpp"
#include "game/engine/GROUND_DESC.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleRenderer.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "bench/game/BenchDevice.hpp"
#include "tests/game/engine/TestMeshes.hpp"

namespace {

constexpr UINT Width = 1024;
constexpr UINT Height = 768;
constexpr int EntityCount = 50;

// A 2 x 2 uncompressed TGA of two colours.
std::string Texture(unsigned a, unsigned b)
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = tga[14] = 2;
    tga[16] = 32;
    tga[17] = 0x28;
    for (unsigned pixel : {a, b, b, a})
        for (int shift : {0, 8, 16, 24})
            tga += static_cast<char>(pixel >> shift);
    return tga;
}

// Motes drifting across the screen in clip space.
PARTICLE_DESC Motes()
{
    PARTICLE_DESC desc;
    desc.TextureName = L"Mote";
    desc.BlendMode = BLEND_NORMAL;
    desc.Count = 200;
    desc.Period = 8.0f;
    desc.PosBConst = {0.0f, 2.0f, 0.0f};
    desc.PosCRandom = {2.0f, 0.0f, 0.0f};
    desc.PosCConst = {-1.0f, -1.0f, 0.5f};
    desc.ColorCConst = {1.0f, 1.0f, 1.0f, 0.4f};
    desc.SizeCConst = 0.03f;
    desc.PhaseRandom = 1.0f;
    return desc;
}

class Bench {
public:
    Bench()
    {
        m_Host.Write("stalk.qmsh", enginetest::StalkMesh(17, 24, 2.0f, 0.25f).Bytes());
        const std::pair<const char*, std::string> textures[] = {
            {"Stalk", Texture(0xFF40A060, 0xFF207040)}, {"Sand", Texture(0xFFC8B078, 0xFFA89060)},
            {"Shells", Texture(0xC0F0E8D8, 0x00F0E8D8)}, {"Shadow", Texture(0x80000000, 0x40000000)},
            {"Caustics", Texture(0x80FFFFFF, 0x00FFFFFF)}, {"Fog", Texture(0x40FFFFFF, 0x20FFFFFF)},
            {"Mote", Texture(0xFFFFFFFF, 0x80FFFFFF)}};
        for (const auto& [name, bytes] : textures) {
            m_Host.Write(std::string(name) + ".tga", bytes);
            const std::wstring wide(name, name + std::char_traits<char>::length(name));
            auto* texture = new res::D3dTexture(wide, L"", wide + L".tga", false, 0, D3DFMT_UNKNOWN);
            texture->Lock();
            m_Textures.push_back(texture);
        }
        GROUND_OUTER_RECT_EXTEND_SIZE = 4;
        GroundSectorSize = 8;
        GROUND_LIGHT_FACTOR = 0.75f;
        GROUND_NORMAL_INTENSITY = 1.0f;

        GROUND_DESC ground;
        ground.Width = ground.Depth = 64;
        ground.Texture = L"Sand";
        ground.DebrisTexture = L"Shells";
        ground.DebrisCount = 1.0f;
        ground.DebrisMinSize = 0.1f;
        ground.DebrisMaxSize = 0.3f;
        ground.InnerTexScale = 0.5f;
        ground.MinY = -1.0f;
        ground.MaxY = 1.0f;
        ground.OctaveCount = 4;
        ground.OctavePersistence = 0.5f;
        m_Scene = std::make_unique<Scene>(&ground, new ParticleRenderer(Motes()), 102);
        m_Scene->Rig.SetOrbit({32.0f, 0.0f, 20.0f}, 0.6f, 0.3f, 14.0f, 0.5f, 60.0f, 0.9599311f,
                              static_cast<float>(Width) / Height);
        FOG_DESC fog;
        fog.Mode = D3DFOG_LINEAR;
        fog.Color = 0xFF103048;
        fog.Start = 10.0f;
        fog.End = 50.0f;
        m_Scene->SetFog(fog);

        m_Mesh = new res::QMesh(L"StalkMesh", L"", L"stalk.qmsh");
        m_Material.reset(Material::CreateTextured(L"Stalk", false, true));
        for (int i = 0; i < EntityCount; ++i) {
            auto entity = std::make_unique<MeshEntity>(m_Mesh, m_Material.get());
            const float x = 26.0f + static_cast<float>(i % 10) * 1.3f;
            const float z = 18.0f + static_cast<float>(i / 10) * 2.0f;
            entity->Position = {x, m_Scene->GetGroundHeight(x, z), z};
            entity->Radius = 2.0f;
            entity->SetAnimation(0, ANIM_LOOPED, 0.8f + 0.01f * static_cast<float>(i));
            m_Entities.push_back(std::move(entity));
        }
    }

    ~Bench()
    {
        SetSteps(0);
        m_Scene.reset();
        m_Entities.clear();
        m_Material.reset();
        for (res::D3dTexture* texture : m_Textures)
            texture->Unlock();
    }

    // 0 the sea floor alone; 1 with the entities; 2 with their shadows; 3 with
    // the screen particles; 4 with caustics and the fog texture.
    void SetSteps(int steps)
    {
        for (const auto& entity : m_Entities) {
            m_Scene->UnregisterEntity(entity.get());
            if (steps >= 1)
                m_Scene->RegisterEntity(entity.get());
            m_Scene->SetShadow(entity.get(), steps >= 2 ? 0.6f : 0.0f);
        }
        m_Scene->ScreenParticlesOn = steps >= 3;
        m_Scene->CausticsColor = steps >= 4 ? 0x60A0E0FF : 0;
        m_Scene->FogTextureColor = steps >= 4 ? 0x40FFFFFF : 0;
    }

    // Without the scene: the clear, present and wait every frame pays.
    void Frame(bool scene)
    {
        ++frame::g_FrameNumber;
        g_GameTimer.Step(1.0f / 60.0f);
        if (scene)
            m_Scene->Update();
        IDirect3DDevice9* dev = frame::Dev;
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF103048, 1.0f, 0);
        dev->BeginScene();
        if (scene)
            m_Scene->Draw();
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
        m_Host.WaitForGpu();
    }

private:
    benchgame::BenchDevice m_Host{L"TidewickSceneBench", "tidewick-scene-bench-", Width, Height};
    std::vector<res::D3dTexture*> m_Textures;
    std::unique_ptr<Scene> m_Scene;
    res::QMesh* m_Mesh = nullptr;
    std::unique_ptr<Material> m_Material;
    std::vector<std::unique_ptr<MeshEntity>> m_Entities;
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

// Steps -1: the empty frame.
void BM_SceneFrame(benchmark::State& state)
{
    Bench& bench = TheBench();
    const int steps = static_cast<int>(state.range(0));
    bench.SetSteps(std::max(steps, 0));
    for (int i = 0; i < 10; ++i)
        bench.Frame(steps >= 0);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.Frame(steps >= 0);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}

BENCHMARK(BM_SceneFrame)->ArgName("steps")->DenseRange(-1, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
