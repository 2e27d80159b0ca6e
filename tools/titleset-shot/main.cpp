// titleset-shot <program folder> <output folder>: draws a small sample level
// of every titleset of the game data, as the game lays one out (sea floor,
// obstacles and debris placed by the titleset's definitions, points and the
// hero), through the engine's scene at 1024 x 768 into "titleset<N>.png".
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <d3d9.h>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/Random.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/Ground.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/TITLESET_DESC.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace {

const wchar_t* const SOURCE = L"TitlesetShot";
constexpr UINT WIDTH = 1024;
constexpr UINT HEIGHT = 768;
constexpr std::uint32_t MAP_WIDTH = 12;
constexpr std::uint32_t MAP_HEIGHT = 9;

// One map per world in the map file's form: the first line is the row of
// greatest z.
const char* const MAPS[6][MAP_HEIGHT] = {
    {"R R K K R B R K K R R B", "K . . . . . . . . . . R", "K . R R . . K . B . . K", "B . . . . K K . . . . R",
     "R . K . . . . . . R . K", "K . K . S . . . . R . K", "R . . . . B . R . . . B", "K . . . . . . . . . . R",
     "B R K R K K R B R K R K"},
    {"C O C A C F C O A C O C", "A . . . . . . . . . . C", "C . F O . . A . C . . O", "O . . . . C O . . . . A",
     "C . A . . . . . . F . C", "F . C . S . . . . R . C", "C . . . . O . A . . . O", "A . . . . . . . . . . C",
     "O C F C A C O C F C A C"},
    {"W W R M W B W W R M W W", "B . . . . . . . . . . R", "W . M B . . R . W . . W", "R . . . . W W . . . . M",
     "W . B . . . . . . R . B", "M . W . S . . . . B . W", "W . . . . M . R . . . W", "B . . . . . . . . . . R",
     "W R W B W M W R W B M W"},
    {"P A P P A P P A P P A P", "P . . . . . . . . . . B", "P . B P . . R . P . . P", "A . . . . P P . . . . A",
     "P . R . . . . . . B . P", "P . P . S . . . . P . P", "A . . . . B . R . . . A", "P . . . . . . . . . . P",
     "P A P B P A P P B P A P"},
    {"I X I I R I X I I R I I", "X . . . . . . . . . . I", "I . X I . . R . I . . X", "I . . . . I X . . . . I",
     "R . I . . . . . . X . R", "I . X . S . . . . I . I", "X . . . . I . R . . . X", "I . . . . . . . . . . I",
     "I R I X I I R I X I I R"},
    {"L L V L R L L E L L R L", "R . . . . . . . . . . L", "L . V L . . R . E . . L", "L . . . . L V . . . . R",
     "E . L . . . . . . L . L", "L . R . S . . . . V . L", "L . . . . E . L . . . R", "R . . . . . . . . . . L",
     "L L R L V L L R L E L L"},
};

[[noreturn]] void Fail(const std::wstring& message)
{
    throw common::Error(message, SOURCE, __LINE__);
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t ch : text)
        out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return out;
}

// The window, the device as frame::Dev, the resource manager with every
// resource of the game data, the particle systems and the engine buffers.
class Stage {
public:
    explicit Stage(const std::filesystem::path& programDir)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"TidewickTitlesetShot";
        if (RegisterClassW(&wc) == 0)
            Fail(L"RegisterClass failed.");
        m_Wnd = CreateWindowW(wc.lpszClassName, L"Titleset", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 320, 240,
                              nullptr, nullptr, nullptr, nullptr);
        if (m_Wnd == nullptr)
            Fail(L"CreateWindow failed.");
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_D3d == nullptr)
            Fail(L"Direct3DCreate9 failed.");
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = WIDTH;
        p.BackBufferHeight = HEIGHT;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_Wnd;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_Device)))
            Fail(L"CreateDevice failed.");
        frame::Dev = m_Device;

        g_GlobalTimer = FrameTimer();
        g_GlobalTimer.Resume();
        g_GlobalTimer.Step(0.0f);
        std::wstring defaults;
        common::LoadUnicodeFile((programDir / "Config.Defaults.cfg").wstring(), defaults);
        MainConfig::Instance().GetConfig().ReadFromString(defaults);
        g_Vfs = OpenVFS((programDir / "GameData").wstring());
        LoadConstants();
        res::g_ResManager = new res::ResManager();
        res::RegisterD3dResourceTypes();
        res::QMesh::RegisterResourceType();
        sound::Init();
        res::g_ResManager->ReadResources(VFS_ReadWholeFile(g_Vfs, ResourceFileName), L"");
        g_ParticleDescs = new ParticleDescCollection();
        g_ParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, ParticleDescCollectionFileName));
        g_EngineBuffers = new EngineBuffers();
    }

    ~Stage()
    {
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        delete res::g_ResManager;
        res::g_ResManager = nullptr;
        sound::g_Device = nullptr;
        delete g_Vfs;
        g_Vfs = nullptr;
        frame::Dev = nullptr;
        if (m_Device)
            m_Device->Release();
        if (m_D3d)
            m_D3d->Release();
        if (m_Wnd)
            DestroyWindow(m_Wnd);
        UnregisterClassW(L"TidewickTitlesetShot", nullptr);
    }

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void Save(const std::filesystem::path& pngFile) const
    {
        IDirect3DSurface9* back = nullptr;
        if (FAILED(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
            Fail(L"GetBackBuffer failed.");
        D3DLOCKED_RECT locked{};
        if (FAILED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            back->Release();
            Fail(L"Cannot read the back buffer.");
        }
        std::vector<unsigned char> rgb(static_cast<std::size_t>(WIDTH) * HEIGHT * 3);
        const auto* bits = static_cast<const unsigned char*>(locked.pBits);
        for (UINT y = 0; y < HEIGHT; ++y)
            for (UINT x = 0; x < WIDTH; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<std::size_t>(y) * WIDTH + x) * 3 + c] =
                        bits[static_cast<std::size_t>(y) * locked.Pitch + x * 4 + (2 - c)];
        back->UnlockRect();
        back->Release();
        if (stbi_write_png(pngFile.string().c_str(), WIDTH, HEIGHT, 3, rgb.data(), WIDTH * 3) == 0)
            Fail(L"Cannot write " + pngFile.wstring());
    }

private:
    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
};

// A sample level's entities in the scene; unregistered before they go.
class Level {
public:
    Level(Scene& scene, const TITLESET_DESC& desc) : m_Scene(scene), m_Desc(desc) {}

    ~Level()
    {
        for (const auto& entity : m_Entities)
            m_Scene.UnregisterEntity(entity.get());
    }

    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The obstacle as the game places one: material, mesh, height, yaw and
    // tilt drawn from the shared generator in that order.
    void PlaceObstacle(const OBSTACLE_DEF& def, float x, float z)
    {
        std::unique_ptr<MeshEntity> entity;
        if (def.RandomMaterial) {
            common::Random();
            Material* material = def.Materials[(common::g_RandomSeed >> 3) % def.Materials.size()].get();
            entity = std::make_unique<MeshEntity>(PickMesh(def), material);
        } else {
            std::vector<Material*> materials;
            for (const auto& material : def.Materials)
                materials.push_back(material.get());
            entity = std::make_unique<MeshEntity>(PickMesh(def), materials.data(),
                                                  static_cast<std::uint32_t>(materials.size()));
        }
        float y = def.BaseYMin + common::Random() * (def.BaseYMax - def.BaseYMin);
        if (m_Desc.Ground.RaiseObstaclesOnHeightmap)
            y += m_Scene.GetGroundHeight(x, z);
        entity->Position = {x, y, z};
        entity->Scale = def.Size;
        if (!entity->GetMesh()->GetAnimations().empty())
            entity->SetAnimation(0, ANIM_LOOPED, 1.0f);
        const float yaw = Angle(def.YawRandom, def.Yaw, def.YawMayFlip);
        const float tilt = Angle(def.TiltRandom, def.Tilt, def.TiltMayFlip);
        entity->Orientation = common::QuaternionYawPitchRoll(yaw, tilt, 0.0f);
        if (def.Particles != nullptr) {
            auto particles = std::make_unique<ParticleEntity>(*def.Particles, 2.0f);
            particles->Position = entity->Position;
            particles->Scale = entity->Scale;
            particles->Orientation = entity->Orientation;
            Add(std::move(particles));
        }
        Add(std::move(entity));
    }

    // A mesh entity of one of the game's meshes with its own skin.
    void PlaceModel(const std::wstring& name, float x, float y, float z, float scale)
    {
        m_Materials.emplace_back(Material::CreateTextured(L"Tex_" + name, false, true));
        auto entity = std::make_unique<MeshEntity>(res::g_ResManager->MustGetResourceEx<res::QMesh>(L"Msh_" + name),
                                                   m_Materials.back().get());
        entity->Position = {x, y, z};
        entity->Scale = scale;
        if (!entity->GetMesh()->GetAnimations().empty())
            entity->SetAnimation(0, ANIM_LOOPED, 1.0f);
        Add(std::move(entity));
    }

private:
    static res::QMesh* PickMesh(const OBSTACLE_DEF& def)
    {
        const float r = common::Random();
        for (std::size_t i = 0; i < def.Meshes.size(); ++i)
            if (r < def.MeshProbabilities[i])
                return def.Meshes[i];
        return def.Meshes.back();
    }

    static float Angle(bool random, float angle, bool mayFlip)
    {
        if (random)
            return 2.0f * std::numbers::pi_v<float> * common::Random();
        if (mayFlip) {
            common::Random();
            if (common::g_RandomSeed >= 0x7FFFFFFFu)
                return angle + std::numbers::pi_v<float>;
        }
        return angle;
    }

    void Add(std::unique_ptr<Entity> entity)
    {
        m_Scene.RegisterEntity(entity.get());
        m_Entities.push_back(std::move(entity));
    }

    Scene& m_Scene;
    const TITLESET_DESC& m_Desc;
    std::vector<std::unique_ptr<Material>> m_Materials;
    std::vector<std::unique_ptr<Entity>> m_Entities;
};

const OBSTACLE_DEF* FindObstacle(const TITLESET_DESC& desc, wchar_t character)
{
    for (const auto& def : desc.ObstacleDefs)
        if (def->Character == character)
            return def.get();
    return nullptr;
}

void Shoot(Stage& stage, std::uint32_t titleset, const std::filesystem::path& pngFile)
{
    // The same picture on every run.
    common::g_RandomSeed = 1000u + titleset;
    g_GameTimer = FrameTimer();
    g_GameTimer.Resume();
    g_GameTimer.Step(0.0f);

    TITLESET_DESC desc;
    desc.Load(L"Titleset" + std::to_wstring(titleset) + L"\\Titleset.dat", MAP_WIDTH, MAP_HEIGHT);
    Scene scene(&desc.Ground, desc.ScreenParticles.release(), titleset * 100);
    scene.CausticsColor = desc.CausticsColor;
    scene.FogTextureColor = desc.FogColor;
    scene.SetLightColors(desc.AmbientColor, desc.LightColor);
    if (desc.HasFog)
        scene.SetFog(desc.Fog);
    const common::VEC3 centre{MAP_WIDTH * 0.5f, 0.0f, MAP_HEIGHT * 0.5f - 0.6f};
    scene.Rig.SetOrbit(centre, CameraAngleX, 0.0f, 12.5f, CameraZ_Near, CameraZ_Far, CameraFovY,
                       static_cast<float>(WIDTH) / HEIGHT);

    Level level(scene, desc);
    const auto& map = MAPS[titleset - 1];
    for (std::uint32_t r = 0; r < MAP_HEIGHT; ++r) {
        const std::uint32_t y = MAP_HEIGHT - 1 - r;
        for (std::uint32_t x = 0; x < MAP_WIDTH; ++x) {
            const char cell = map[r][2 * x];
            const float cx = x + 0.5f, cz = y + 0.5f;
            if (cell == '.') {
                level.PlaceModel(L"Point", cx, ITEM_Y[0], cz, ITEM_SIZE[0]);
            } else if (cell == 'S') {
                level.PlaceModel(L"Hero", cx, HERO_BASE_Y, cz, HERO_SIZE);
            } else if (cell != ' ') {
                const OBSTACLE_DEF* def = FindObstacle(desc, static_cast<wchar_t>(cell));
                if (def == nullptr)
                    Fail(L"No obstacle definition for a character of the sample map.");
                level.PlaceObstacle(*def, cx, cz);
            }
        }
    }
    std::size_t pair = 0;
    for (const auto& def : desc.ObstacleDefs) {
        if (def->Character != L' ' || pair == desc.Ground.MeshDebrisCounts.size())
            continue;
        const auto n = static_cast<std::uint32_t>(desc.Ground.MeshDebrisCounts[pair++] * MAP_WIDTH * MAP_HEIGHT);
        for (std::uint32_t i = 0; i < n; ++i) {
            const float x = common::Random() * MAP_WIDTH;
            const float z = common::Random() * MAP_HEIGHT;
            level.PlaceObstacle(*def, x, z);
        }
    }

    // A few seconds of the game clock, so the particles and the sway are under way.
    for (int frame = 0; frame < 40; ++frame) {
        g_GameTimer.Step(0.1f);
        scene.Update();
    }
    IDirect3DDevice9* dev = frame::Dev;
    const std::uint32_t water = desc.HasFog ? desc.Fog.Color : desc.Ground.BackgroundColor;
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, water, 1.0f, 0);
    if (FAILED(dev->BeginScene()))
        Fail(L"BeginScene failed.");
    scene.Draw();
    dev->EndScene();
    stage.Save(pngFile);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: titleset-shot <program folder> <output folder>\n", stderr);
        return 2;
    }
    try {
        Stage stage(argv[1]);
        for (std::uint32_t t = 1; t <= 6; ++t)
            Shoot(stage, t, std::filesystem::path(argv[2]) / ("titleset" + std::to_string(t) + ".png"));
        return 0;
    } catch (const common::Error& error) {
        std::fprintf(stderr, "titleset-shot: %s\n", Narrow(error.GetText(L"", L"; ")).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "titleset-shot: %s\n", error.what());
    }
    return 1;
}
