// titleset-shot <program folder> <work folder> <output folder>: draws a small
// sample level of every titleset of the game data, loaded by the gameplay's
// level loader from a copy of the data (sea floor, obstacles and debris of the
// titleset, points, items, teleports, the hero and a few creatures), through
// its scene at 1024 x 768 into "titleset<N>.png"; and the last shipped level
// of every titleset, the whole map from high above, into
// "titleset<N>-level10.png".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <d3d9.h>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Random.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/FOG_DESC.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/Scene.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tools/headless/HeadlessDevice.hpp"

namespace {

const wchar_t* const SOURCE = L"TitlesetShot";
constexpr UINT WIDTH = 1024;
constexpr UINT HEIGHT = 768;
constexpr std::uint32_t MAP_WIDTH = 12;
constexpr std::uint32_t MAP_HEIGHT = 9;

// One map per world in the map file's form: the first line is the row of
// greatest z.
const char* const MAPS[6][MAP_HEIGHT] = {
    {"R R K K R B R K K R R B", "K @ . . . * . . . . . R", "K . R R . . K . B . . K", "B . . . . K K . . . . R",
     "R . K . . . . . . R . K", "K . K . S . . . . R . K", "R . . . . B . R . . . B", "K . . . . . * . . . @ R",
     "B R K R K K R B R K R K"},
    {"C O C A C F C O A C O C", "A @ . . . * . . . . . C", "C . F O . . A . C . . O", "O . . . . C O . . . . A",
     "C . A . . . . . . F . C", "F . C . S . . . . R . C", "C . . . . O . A . . . O", "A . . . . . * . . . @ C",
     "O C F C A C O C F C A C"},
    {"W W R M W B W W R M W W", "B @ . . . * . . . . . R", "W . M B . . R . W . . W", "R . . . . W W . . . . M",
     "W . B . . . . . . R . B", "M . W . S . . . . B . W", "W . . . . M . R . . . W", "B . . . . . * . . . @ R",
     "W R W B W M W R W B M W"},
    {"P A P P A P P A P P A P", "P @ . . . * . . . . . B", "P . B P . . R . P . . P", "A . . . . P P . . . . A",
     "P . R . . . . . . B . P", "P . P . S . . . . P . P", "A . . . . B . R . . . A", "P . . . . . * . . . @ P",
     "P A P B P A P P B P A P"},
    {"I X I I R I X I I R I I", "X @ . . . * . . . . . I", "I . X I . . R . I . . X", "I . . . . I X . . . . I",
     "R . I . . . . . . X . R", "I . X . S . . . . I . I", "X . . . . I . R . . . X", "I . . . . . * . . . @ I",
     "I R I X I I R I X I I R"},
    {"L L V L R L L E L L R L", "R @ . . . * . . . . . L", "L . V L . . R . E . . L", "L . . . . L V . . . . R",
     "E . L . . . . . . L . L", "L . R . S . . . . V . L", "L . . . . E . L . . . R", "R . . . . . * . . . @ L",
     "L L R L V L L R L E L L"},
};

// Creatures of the sample levels, of the shipped enemy types.
const wchar_t* const ENEMIES[6] = {L"\"Crab\" \"Puffer\"", L"\"Puffer\" \"Eel\"", L"\"Eel\" \"Angler\"",
                                   L"\"Crab\" \"Jelly\"", L"\"Jelly\" \"Puffer\"", L"\"Angler\" \"Crab\""};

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

// The sample level of a titleset as its level and map files, in a copy of
// the game data.
void WriteSampleLevel(const std::filesystem::path& data, std::uint32_t titleset)
{
    const std::filesystem::path folder = data / ("Titleset" + std::to_string(titleset));
    std::wstring level = L"Width = " + std::to_wstring(MAP_WIDTH) + L" Height = " + std::to_wstring(MAP_HEIGHT) +
                         L" Time = 120 Items { Shield Life } Enemies { " + ENEMIES[titleset - 1] + L" }\r\n";
    common::SaveUnicodeFile((folder / "Level01.dat").wstring(), level);
    std::wstring map;
    for (const char* line : MAPS[titleset - 1])
        map += std::wstring(line, line + std::char_traits<char>::length(line)) + L"\r\n";
    common::SaveUnicodeFile((folder / "Level01.map").wstring(), map);
}

// The window, the device as frame::Dev, the resource manager with every
// resource of the game data, the particle systems and the engine buffers.
class Stage {
public:
    // The game data is copied into the work folder, with the sample levels.
    Stage(const std::filesystem::path& programDir, const std::filesystem::path& workDir)
        : m_Host(L"TidewickTitlesetShot", WIDTH, HEIGHT)
    {
        frame::Dev = m_Host.Device();

        g_GlobalTimer = FrameTimer();
        g_GlobalTimer.Resume();
        g_GlobalTimer.Step(0.0f);
        std::wstring defaults;
        common::LoadUnicodeFile((programDir / "Config.Defaults.cfg").wstring(), defaults);
        MainConfig::Instance().GetConfig().ReadFromString(defaults);
        frame::g_CurrentDisplaySettings.BackBufferWidth = WIDTH;
        frame::g_CurrentDisplaySettings.BackBufferHeight = HEIGHT;
        const std::filesystem::path data = workDir / "GameData";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(workDir);
        std::filesystem::copy(programDir / "GameData", data, std::filesystem::copy_options::recursive);
        for (std::uint32_t t = 1; t <= 6; ++t)
            WriteSampleLevel(data, t);
        g_Vfs = OpenVFS(data.wstring());
        LoadConstants();
        res::g_ResManager = new res::ResManager();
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
        // The HUD is not drawn, but the level takes its sprites.
        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository();
        gfx2d::g_SpriteRepository->LoadFromString(VFS_ReadWholeFile(g_Vfs, SpritesFileName));
        g_EngineBuffers = new EngineBuffers();
    }

    ~Stage()
    {
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        delete gfx2d::g_SpriteRepository;
        gfx2d::g_SpriteRepository = nullptr;
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = nullptr;
        delete g_StateParticleDescs;
        g_StateParticleDescs = nullptr;
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        delete res::g_ResManager;
        res::g_ResManager = nullptr;
        sound::g_Device = nullptr;
        delete g_Vfs;
        g_Vfs = nullptr;
        frame::Dev = nullptr;
    }

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void Save(const std::filesystem::path& pngFile, unsigned downsample) const { m_Host.SavePng(pngFile, downsample); }

private:
    headless::HeadlessDevice m_Host;
};

// The camera's pitch and distance for a picture, and the blocks of pixels
// averaged into one of the picture.
struct VIEW {
    float Pitch;
    float Distance;
    unsigned Downsample;
};

// The sample level from the game's camera angle, a little further away.
VIEW SampleView(GameplayScreen_pimpl&)
{
    return {CameraAngleX, CameraDist * 1.3f, 1};
}

// A whole level from high above, without the fog that would hide its far
// side, at half the size: a map to look at, not art.
VIEW OverviewView(GameplayScreen_pimpl& level)
{
    level.Scene->Fog.reset();
    const float aspect = static_cast<float>(WIDTH) / HEIGHT;
    const float extent = std::max(static_cast<float>(level.Height), static_cast<float>(level.Width) / aspect);
    return {1.25f, 1.3f * extent / (2.0f * std::tan(CameraFovY * 0.5f)), 2};
}

void Shoot(Stage& stage, std::uint32_t titleset, std::uint32_t levelIndex, VIEW (*view)(GameplayScreen_pimpl&),
           const std::filesystem::path& pngFile)
{
    // The same picture on every run.
    common::g_RandomSeed = 1000u + titleset;
    g_GameTimer = FrameTimer();
    g_GameTimer.Resume();
    g_GameTimer.Step(0.0f);

    GameplayScreen_pimpl level(titleset - 1, levelIndex);
    level.LoadLevel();
    ::Scene& scene = *level.Scene;
    // The whole map in view.
    const VIEW v = view(level);
    scene.Rig.SetOrbit({level.Width * 0.5f, 0.0f, level.Height * 0.5f - 0.5f}, v.Pitch, 0.0f, v.Distance,
                       CameraZ_Near, CameraZ_Far, CameraFovY, static_cast<float>(WIDTH) / HEIGHT);
    // Past the fade-in, the particles and the sway under way.
    for (int frame = 0; frame < 40; ++frame) {
        g_GameTimer.Step(0.1f);
        scene.Update();
    }
    level.UpdateFadeOverlay();

    IDirect3DDevice9* dev = frame::Dev;
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene.Fog != nullptr ? scene.Fog->Color : 0xFF000000,
               1.0f, 0);
    if (FAILED(dev->BeginScene()))
        Fail(L"BeginScene failed.");
    scene.Draw();
    dev->EndScene();
    stage.Save(pngFile, v.Downsample);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: titleset-shot <program folder> <work folder> <output folder>\n", stderr);
        return 2;
    }
    try {
        Stage stage(argv[1], argv[2]);
        const std::filesystem::path out = argv[3];
        for (std::uint32_t t = 1; t <= 6; ++t) {
            const std::string name = "titleset" + std::to_string(t);
            Shoot(stage, t, 0, SampleView, out / (name + ".png"));
            Shoot(stage, t, LevelCount - 1, OverviewView, out / (name + "-level" + std::to_string(LevelCount) + ".png"));
        }
        return 0;
    } catch (const common::Error& error) {
        std::fprintf(stderr, "titleset-shot: %s\n", Narrow(error.GetText(L"", L"; ")).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "titleset-shot: %s\n", error.what());
    }
    return 1;
}
