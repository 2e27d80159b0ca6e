// One frame of 200 skinned mesh entities and 20 particle systems of each kind
// at 1024 x 768, each stalk of 425 vertices at its own phase of a looped sway,
// at the three animation qualities: the skinning alone (the poses the entities
// ask for), the particle update alone (the state particles' ageing and
// emission, the parametric particles' evaluation), the submission alone (the
// entities in their cached rest pose and the particles: vertex copies, states
// and draw calls), and the whole frame (update, skinning, submission, present
// and waiting for the graphics processor) in wall time. CPU times are the main
// thread's; the rasteriser's own threads show only in wall time.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <d3d9.h>

#include "Common/MathQuaternion.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/StateParticleEntity.hpp"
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
constexpr int EntityCount = 200;
// Of each kind, and the particles of each system.
constexpr int ParticleSystemCount = 20;
constexpr std::uint32_t ParticlesPerSystem = 100;

// A 2 x 2 texture of two greens, as an uncompressed TGA.
std::string StalkTexture()
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = tga[14] = 2;
    tga[16] = 32;
    tga[17] = 0x28;
    for (unsigned pixel : {0xFF40A060u, 0xFF207040u, 0xFF207040u, 0xFF40A060u})
        for (int shift : {0, 8, 16, 24})
            tga += static_cast<char>(pixel >> shift);
    return tga;
}

// A column of bubbles rising from a square, each at its own phase, fading.
PARTICLE_DESC Bubbles()
{
    PARTICLE_DESC desc;
    desc.TextureName = L"StalkTexture";
    desc.Count = ParticlesPerSystem;
    desc.Period = 3.0f;
    desc.PosBConst = {0.0f, 2.5f, 0.0f};
    desc.PosCRandom = {0.8f, 0.0f, 0.8f};
    desc.PosCConst = {-0.4f, 0.1f, -0.4f};
    desc.ColorCConst = {0.6f, 0.85f, 1.0f, 0.9f};
    desc.ColorBConst = {0.0f, 0.0f, 0.0f, -0.7f};
    desc.SizeCConst = 0.2f;
    desc.SizeBRandom = 0.2f;
    desc.PhaseRandom = 1.0f;
    return desc;
}

// A trail whose pool of 100 is about full: 2 s lives, one particle each 1/50 s.
STATE_PARTICLE_DESC Trail()
{
    STATE_PARTICLE_DESC desc;
    desc.TextureName = L"StalkTexture";
    desc.BlendMode = BLEND_NORMAL;
    desc.MaxParticleCount = ParticlesPerSystem;
    desc.StartVelMin = {-0.25f, 0.4f, -0.25f};
    desc.StartVelMax = {0.25f, 0.9f, 0.25f};
    desc.StartColorMin = {1.0f, 0.5f, 0.2f, 0.7f};
    desc.StartColorMax = {1.0f, 0.8f, 0.3f, 1.0f};
    desc.StartSizeMin = 0.15f;
    desc.StartSizeMax = 0.25f;
    desc.LifeTimeMin = desc.LifeTimeMax = 2.0f;
    desc.VelPerSec = {0.0f, -0.2f, 0.0f};
    desc.ColorPerSec = {0.0f, 0.0f, 0.0f, -0.35f};
    desc.SizePerSec = 0.1f;
    return desc;
}

class Bench {
public:
    Bench()
    {
        m_Host.Write("stalk.qmsh", enginetest::StalkMesh(17, 24, 2.0f, 0.25f).Bytes());
        m_Host.Write("stalk.tga", StalkTexture());
        // The default cache keeps only the poses of the current frame, as the game's meshes do.
        m_Mesh = new res::QMesh(L"Stalk", L"", L"stalk.qmsh");
        new res::D3dTexture(L"StalkTexture", L"", L"stalk.tga", false, 0, D3DFMT_UNKNOWN);
        m_Material.reset(Material::CreateTextured(L"StalkTexture", false, true));
        for (int i = 0; i < EntityCount; ++i) {
            auto entity = std::make_unique<MeshEntity>(m_Mesh, m_Material.get());
            entity->Position = {static_cast<float>(i % 20) - 9.5f, 0.0f, static_cast<float>(i / 20) * 1.5f + 4.0f};
            entity->Orientation = common::QuaternionRotationY(static_cast<float>(i));
            m_Entities.push_back(std::move(entity));
        }
        for (int i = 0; i < ParticleSystemCount; ++i) {
            const common::VEC3 place{static_cast<float>(i % 10) * 2.0f - 9.0f, 0.0f,
                                     static_cast<float>(i / 10) * 6.0f + 6.0f};
            auto bubbles = std::make_unique<ParticleEntity>(Bubbles(), 3.0f);
            bubbles->Position = place;
            m_Bubbles.push_back(std::move(bubbles));
            auto trail = std::make_unique<StateParticleEntity>(Trail(), 3.0f);
            trail->Position = {place.x + 1.0f, place.y, place.z + 3.0f};
            trail->EmitterExtent = {0.3f, 0.1f, 0.3f};
            trail->EmissionIntervalMin = trail->EmissionIntervalMax = 0.02f;
            m_Trails.push_back(std::move(trail));
        }
        m_Evaluated.resize(ParticlesPerSystem);
        // The trails full grown.
        for (int frame = 0; frame < 150; ++frame) {
            g_GameTimer.Step(1.0f / 60.0f);
            UpdateParticles();
        }
        SetLook();
    }

    ~Bench()
    {
        m_Entities.clear();
        m_Bubbles.clear();
        m_Trails.clear();
        m_Material.reset();
    }

    // Every entity playing the sway from its own phase and at its own speed, or in the rest pose.
    void Animate(bool animated)
    {
        for (int i = 0; i < EntityCount; ++i) {
            MeshEntity& entity = *m_Entities[i];
            entity.SetAnimation(animated ? 0 : ANIM_NONE, ANIM_LOOPED, 0.8f + 0.002f * static_cast<float>(i));
            // Phases 0.0123 s apart (more than the finest tolerance): no two entities share a pose.
            g_GameTimer.Step(0.0123f * static_cast<float>(i));
            entity.Update();
        }
    }

    static void SetQuality(std::uint32_t quality)
    {
        g_EngineBuffers->AnimQuality = quality;
        g_EngineBuffers->AnimInterval = g_MenuAnimQualityTimes[quality];
    }

    // One frame step of 1/60 s through every entity's update.
    void Update()
    {
        g_GameTimer.Step(1.0f / 60.0f);
        for (const auto& entity : m_Entities)
            entity->Update();
        UpdateParticles();
    }

    // The state particles' ageing and emission; the parametric ones have nothing to update.
    void UpdateParticles()
    {
        for (const auto& trail : m_Trails)
            trail->Update();
    }

    // The parametric particles' vertices at this frame's time, as their drawing writes them.
    void EvaluateBubbles()
    {
        for (const auto& bubbles : m_Bubbles)
            bubbles->GetRenderer().Evaluate(g_GameTimer.GetTotal(), m_Evaluated.data());
        benchmark::DoNotOptimize(m_Evaluated.data());
    }

    // The poses the entities' drawing would ask the mesh for.
    void Skin()
    {
        const float interval = g_EngineBuffers->AnimInterval;
        const float length = m_Mesh->GetAnimation(0).Duration;
        for (const auto& entity : m_Entities) {
            const ANIMATION_SLOT& slot = entity->GetCurrentAnimation();
            benchmark::DoNotOptimize(m_Mesh->GetSkinnedVertices(slot.Speed * interval, 0,
                                                                MeshEntity::WrapAnimTime(slot.Time, slot.Flags, length),
                                                                res::QMESH_NO_ANIMATION, 0.0f, 0.0f));
        }
    }

    void Draw()
    {
        IDirect3DDevice9* dev = frame::Dev;
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF103048, 1.0f, 0);
        dev->BeginScene();
        dev->SetTransform(D3DTS_VIEW, &m_View);
        dev->SetTransform(D3DTS_PROJECTION, &m_Projection);
        dev->SetMaterial(&m_DeviceMaterial);
        dev->SetLight(0, &m_Light);
        dev->LightEnable(0, TRUE);
        dev->SetRenderState(D3DRS_AMBIENT, 0);
        for (const auto& entity : m_Entities)
            entity->Draw(nullptr);
        for (const auto& bubbles : m_Bubbles)
            bubbles->Draw(nullptr);
        for (const auto& trail : m_Trails)
            trail->Draw(nullptr);
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }

    void WaitForGpu()
    {
        m_Host.WaitForGpu();
    }

    // Each entity's pose of this frame was computed once.
    void NewFrame() { ++frame::g_FrameNumber; }

private:
    void SetLook()
    {
        // From above and in front, looking down at the field of stalks.
        const float c = 0.8f, s = 0.6f;
        m_View = D3DMATRIX{};
        m_View._11 = 1.0f;
        m_View._22 = c;
        m_View._23 = s;
        m_View._32 = -s;
        m_View._33 = c;
        m_View._42 = -6.0f * c;
        m_View._43 = 6.0f * s + 2.0f;
        m_View._44 = 1.0f;
        m_Projection = D3DMATRIX{};
        m_Projection._11 = 1.0f / (static_cast<float>(Width) / Height);
        m_Projection._22 = 1.0f;
        m_Projection._33 = 50.0f / 49.5f;
        m_Projection._34 = 1.0f;
        m_Projection._43 = -0.5f * 50.0f / 49.5f;
        m_Light.Type = D3DLIGHT_DIRECTIONAL;
        m_Light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
        m_Light.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        m_Light.Direction = {0.3866223f, -0.7732447f, 0.5026090f};
        m_DeviceMaterial.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        m_DeviceMaterial.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    }

    benchgame::BenchDevice m_Host{L"TidewickEngineBench", "tidewick-engine-bench-", Width, Height};
    res::QMesh* m_Mesh = nullptr;
    std::unique_ptr<Material> m_Material;
    std::vector<std::unique_ptr<MeshEntity>> m_Entities;
    std::vector<std::unique_ptr<ParticleEntity>> m_Bubbles;
    std::vector<std::unique_ptr<StateParticleEntity>> m_Trails;
    std::vector<PARTICLE_VERTEX> m_Evaluated;
    D3DMATRIX m_View{};
    D3DMATRIX m_Projection{};
    D3DLIGHT9 m_Light{};
    D3DMATERIAL9 m_DeviceMaterial{};
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

void BM_Skinning(benchmark::State& state)
{
    Bench& bench = TheBench();
    Bench::SetQuality(static_cast<std::uint32_t>(state.range(0)));
    bench.Animate(true);
    for (auto _ : state) {
        bench.NewFrame();
        bench.Update();
        bench.Skin();
    }
    state.SetItemsProcessed(state.iterations() * EntityCount);
}

void BM_ParticleUpdate(benchmark::State& state)
{
    Bench& bench = TheBench();
    for (auto _ : state) {
        g_GameTimer.Step(1.0f / 60.0f);
        bench.UpdateParticles();
        bench.EvaluateBubbles();
    }
    state.SetItemsProcessed(state.iterations() * 2 * ParticleSystemCount);
}

void BM_Submission(benchmark::State& state)
{
    Bench& bench = TheBench();
    bench.Animate(false);
    for (auto _ : state) {
        bench.NewFrame();
        bench.Draw();
    }
    bench.WaitForGpu();
    state.SetItemsProcessed(state.iterations() * EntityCount);
}

void BM_Frame(benchmark::State& state)
{
    Bench& bench = TheBench();
    Bench::SetQuality(static_cast<std::uint32_t>(state.range(0)));
    bench.Animate(true);
    for (auto _ : state) {
        bench.NewFrame();
        bench.Update();
        bench.Draw();
        bench.WaitForGpu();
    }
    state.SetItemsProcessed(state.iterations() * EntityCount);
}

BENCHMARK(BM_Skinning)->ArgName("quality")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Submission)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame)->ArgName("quality")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
