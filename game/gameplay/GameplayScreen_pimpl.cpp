/*
 * Builds and tears down a level and holds its smaller helpers for cells, lives, sounds, the free
 * camera and item thresholds. LoadLevel goes from the level file, which gives the grid size, to
 * the titleset, which gives the scene and the obstacle definitions, and then to the map, which
 * fills the cells; the hero, enemies and HUD come last. The destructor releases things roughly in
 * reverse, taking entities out of the scene before freeing them. Meshes and sounds are locked
 * while the level uses them, and each lock is given back once.
 */
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include <algorithm>

#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/Strings.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/ParticleRenderer.hpp"
#include "game/engine/Scene.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/FormatTime.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/gameplay/LEVEL_DESC.hpp"
#include "game/gameplay/LevelFiles.hpp"
#include "game/gameplay/MAP_DESC.hpp"
#include "game/gameplay/OBSTACLE_DEF.hpp"
#include "game/gameplay/TITLESET_DESC.hpp"
#include "game/gameplay/Teleport.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/Sound.hpp"

GameplayScreen_pimpl* g_CurrentGameplay = nullptr;

// LoadSounds uses one index for this array and for Sounds, so the order must follow LevelSound:
// entry 2 is both "Sound_Item" and SOUND_ITEM.
const std::array<const wchar_t*, LEVEL_SOUND_COUNT> LEVEL_SOUND_NAMES = {
    L"Sound_Defeat", L"Sound_Defeated", L"Sound_Item",     L"Sound_Kotwica",
    L"Sound_Point",  L"Sound_Teleport", L"Sound_Time",     L"Sound_Rakieta",
};

namespace {

// The item kinds' names, which form their resource names.
const std::array<const wchar_t*, ITEM_KIND_COUNT> ITEM_NAMES = {
    L"Point", L"ExtraPoint", L"Shield", L"Attack", L"Speed", L"Time", L"Artifact", L"Freeze", L"Life",
};

std::unique_ptr<Material> CreateColorMaterial(std::uint32_t color, std::uint32_t blendMode)
{
    MATERIAL_DESC desc;
    desc.Color = color;
    desc.BlendMode = blendMode;
    return std::make_unique<Material>(desc);
}

// Every call needs one matching unlock, so the pointer has to be kept where the destructor finds
// it.
res::QMesh* LockMesh(const std::wstring& name)
{
    res::QMesh* mesh = res::g_ResManager->MustGetResourceEx<res::QMesh>(name);
    mesh->Lock();
    return mesh;
}

// Null is accepted because loading may have stopped before this mesh was locked; clearing the
// pointer keeps a second call from unlocking twice.
void UnlockMesh(res::QMesh*& mesh)
{
    if (mesh != nullptr)
        mesh->Unlock();
    mesh = nullptr;
}

// Null when missing or of another type.
sound::Sound* FindSound(const std::wstring& name)
{
    return dynamic_cast<sound::Sound*>(res::g_ResManager->GetResource(name));
}

} // namespace

GameplayScreen_pimpl::GameplayScreen_pimpl(std::uint32_t titleset, std::uint32_t level)
    : TitlesetIndex(titleset), LevelIndex(level), Lives(START_LIVE_COUNT)
{
    CameraTarget.SmoothTime = CAMERA_SMOOTH_TIME;
    g_CurrentGameplay = this;
}

// Works on a partly built level too. If loading stopped before the scene was created, the speed
// bubbles and the entity lists are still empty, so the null scene is not touched. Users go before
// what they use: the hero before its mesh and material, the entities before the scene.
GameplayScreen_pimpl::~GameplayScreen_pimpl()
{
    ReleaseSounds();
    if (SpeedBubbles) {
        Scene->UnregisterEntity(SpeedBubbles.get());
        SpeedBubbles.reset();
    }
    Enemies.clear();
    Hero.reset();
    UnlockMesh(HeroMesh);
    HeroMaterial.reset();
    for (const TIMED_EFFECT& effect : TimedEffects)
        Scene->UnregisterEntity(effect.Effect.get());
    TimedEffects.clear();
    for (const auto& entity : ObstacleParticles)
        Scene->UnregisterEntity(entity.get());
    ObstacleParticles.clear();
    for (const auto& entity : ObstacleEntities)
        Scene->UnregisterEntity(entity.get());
    ObstacleEntities.clear();
    // The cells hold plain pointers into Items, so they are cleared before the items are freed.
    for (MAP_CELL& cell : Cells)
        cell.Item = nullptr;
    Items.clear();
    for (res::QMesh*& mesh : ItemMeshes)
        UnlockMesh(mesh);
    ItemMeshes.clear();
    ItemMaterials.clear();
    Teleport.reset();
    UnlockMesh(FrozenMesh);
    FrozenMaterial.reset();
    AttackBubbleMaterial.reset();
    ShieldBubbleMaterial.reset();
    UnlockMesh(BubbleMesh);
    Scene.reset();
    g_CurrentGameplay = nullptr;
    ObstacleDefs.clear();
    Hud.Release();
}

void GameplayScreen_pimpl::LoadLevel()
{
    LevelLabel = (common::Formatter(L"# / #") % (TitlesetIndex + 1) % (LevelIndex + 1)).str();
    BubbleToggleTimes.clear();
    // Fills the blink times from the longest to the shortest, ending at one step: a count of 3 and
    // a step of 0.5 would give 1.5, 1.0, 0.5.
    for (std::uint32_t i = 0; i < TOGGLE_BUBBLE_TIMES; ++i)
        BubbleToggleTimes.push_back(static_cast<float>(TOGGLE_BUBBLE_TIMES - i) * TOGGLE_BUBBLE_TIME);
    LoadItemResources();
    LoadSounds();
    BubbleMesh = LockMesh(L"Msh_Bubble");
    ShieldBubbleMaterial = CreateColorMaterial(0x6AA4A4A4, BLEND_NORMAL);
    AttackBubbleMaterial = CreateColorMaterial(0x6AFF0000, BLEND_NORMAL);
    FrozenMaterial.reset(Material::CreateBlended(L"Tex_Frozen", true, true, BLEND_ADD));
    FrozenMesh = LockMesh(L"Msh_Frozen");

    // Loaded before the titleset and the map, since both are read with this width and height.
    LEVEL_DESC level;
    level.Load(GetLevelFileName(TitlesetIndex, LevelIndex), &EnemyTypes);
    Width = level.Width;
    Height = level.Height;
    WholeSecondsLeft = level.Time;
    TimeLeft = static_cast<float>(level.Time);
    TimeText = FormatTime(WholeSecondsLeft);
    LevelItems = level.Items;
    EnemyNames = level.EnemyNames;

    // The argument is evaluated first, so the scene and the obstacle definitions exist by the time
    // the map places its teleports and obstacles.
    ParseMap(LoadTitleset());
    FindReachableCells();
    PlaceDebris();
    ComputeItemThresholds();

    // The smoothed target and the rig both start at the hero's cell, so the camera does not glide
    // in from elsewhere.
    const common::VEC3 start = GetCellCenter(HeroStartX, HeroStartY);
    CameraTarget.Reset(start);
    const DisplaySettings& display = frame::g_CurrentDisplaySettings;
    Scene->Rig.SetOrbit(start, CameraAngleX, 0.0f, CameraDist, CameraZ_Near, CameraZ_Far, CameraFovY,
                        static_cast<float>(display.BackBufferWidth) / static_cast<float>(display.BackBufferHeight));

    CreateHero();
    // Leaves a first mark on the start cell, so that chasers have a trail to follow before the
    // hero moves.
    MarkHeroVisit(HeroStartX, HeroStartY);
    EnterPowerUp(ITEM_SHIELD);
    SpawnEnemies();

    UpdatePointsText();
    LivesText = std::to_wstring(Lives);
    SpawnTime = g_GameTimer.GetTotal();
    UpdateFadeOverlay();
    Hud.Init();
    LayoutHud();
    CreateSpeedBubbles();
}

// Both lists are filled in the order of ITEM_NAMES, which lets an item kind serve as the index
// into either.
void GameplayScreen_pimpl::LoadItemResources()
{
    for (const wchar_t* name : ITEM_NAMES) {
        MATERIAL_DESC desc;
        desc.TextureName = std::wstring(L"Tex_") + name;
        ItemMaterials.push_back(std::make_shared<Material>(desc));
    }
    std::vector<res::QMesh*> meshes;
    for (const wchar_t* name : ITEM_NAMES)
        meshes.push_back(res::g_ResManager->MustGetResourceEx<res::QMesh>(std::wstring(L"Msh_") + name));
    // Kept only once locked, so that the destructor unlocks exactly those locked.
    for (res::QMesh* mesh : meshes) {
        mesh->Lock();
        ItemMeshes.push_back(mesh);
    }
}

std::wstring GameplayScreen_pimpl::LoadTitleset()
{
    TITLESET_DESC titleset;
    titleset.Load(GetTitlesetFileName(TitlesetIndex), Width, Height);
    // The scene takes over the screen particles through release. The last argument combines both
    // indices: titleset 2 with level 5 gives 205, distinct from other pairs while level indices
    // stay below 100.
    Scene = std::make_unique<::Scene>(&titleset.Ground, titleset.ScreenParticles.release(),
                                      TitlesetIndex * 100 + LevelIndex);
    Scene->FogTextureColor = titleset.FogColor;
    Scene->CausticsColor = titleset.CausticsColor;
    Scene->SetLightColors(titleset.AmbientColor, titleset.LightColor);
    if (titleset.HasFog)
        Scene->SetFog(titleset.Fog);
    // Taken before the next line moves the definitions out of the description.
    const std::wstring obstacleCharacters = titleset.GetObstacleCharacters();
    ObstacleDefs = std::move(titleset.ObstacleDefs);
    return obstacleCharacters;
}

void GameplayScreen_pimpl::ParseMap(const std::wstring& obstacleCharacters)
{
    MAP_DESC map;
    map.Load(GetMapFileName(TitlesetIndex, LevelIndex), Width, Height, obstacleCharacters);

    // The cells get their final size before items are added, because AddItem links each item to
    // its cell.
    Cells.assign(static_cast<std::size_t>(Width) * Height, MAP_CELL{});
    for (std::size_t i = 0; i < Cells.size(); ++i)
        Cells[i].Blocked = map.Cells[i].Blocked;
    for (const MAP_DESC_PLACE& place : map.Items)
        AddItem(place.X, place.Y, place.What);
    HeroStartX = map.HeroStartX;
    HeroStartY = map.HeroStartY;
    // Only exactly two ends make a pair; with another number the pointer stays null and the level
    // has no teleport.
    if (map.Teleports.size() == 2) {
        const MAP_DESC_TELEPORT& first = map.Teleports[0];
        const MAP_DESC_TELEPORT& second = map.Teleports[1];
        Teleport = std::make_unique<::Teleport>(Scene.get(), first.X, first.Y, second.X, second.Y, first.Exit,
                                                second.Exit);
    }
    for (const MAP_DESC_PLACE& place : map.Obstacles) {
        // The map reader knows only the characters, so each has a definition;
        // of several, the first counts.
        const auto def = std::find_if(ObstacleDefs.begin(), ObstacleDefs.end(),
                                      [&](const auto& d) { return d->Character == static_cast<wchar_t>(place.What); });
        // Adding 0.5 moves from the cell's corner to its centre: cell (3, 7) gives (3.5, 7.5).
        PlaceObstacle(**def, static_cast<float>(place.X) + 0.5f, static_cast<float>(place.Y) + 0.5f);
    }
    PointsTotal = map.PointsTotal;
}

void GameplayScreen_pimpl::CreateHero()
{
    HeroMaterial.reset(Material::CreateTextured(L"Tex_Hero", false, true));
    HeroMesh = LockMesh(L"Msh_Hero");
    Hero = std::make_unique<HeroUnit>(Scene.get(), HeroStartX, HeroStartY, HeroMesh, HeroMaterial.get());
}

// A missing description is logged and does not stop the level, so users of SpeedBubbles must
// expect null. When created, the emitter starts switched off.
void GameplayScreen_pimpl::CreateSpeedBubbles()
{
    const STATE_PARTICLE_DESC* desc = g_StateParticleDescs != nullptr ? g_StateParticleDescs->Find(L"Speed") : nullptr;
    if (desc == nullptr) {
        if (g_Log != nullptr)
            g_Log->Write(common::LOG_ERROR, L"State particle \"Speed\" not found.");
        return;
    }
    SpeedBubbles = std::make_unique<StateParticleEntity>(*desc, 100000.0f);
    Scene->RegisterEntity(SpeedBubbles.get());
    SpeedBubbles->EmissionIntervalMin = SPEED_BUBBLES_EMIT_PERIOD_MIN;
    SpeedBubbles->EmissionIntervalMax = SPEED_BUBBLES_EMIT_PERIOD_MAX;
    const float s = SPEED_BUBBLES_EMITTER_HALF_SIZE;
    SpeedBubbles->EmitterExtent = {s, s, s};
    SpeedBubbles->EmitterOn = false;
}

// The map row becomes the world's z: cell (2, 5) has its centre at x 2.5 and z 5.5.
common::VEC3 GameplayScreen_pimpl::GetCellCenter(std::uint32_t x, std::uint32_t y) const
{
    return {static_cast<float>(x) + 0.5f, HERO_BASE_Y, static_cast<float>(y) + 0.5f};
}

// Signed 64-bit coordinates let a caller pass -1 for the neighbour left of column 0 and still hold
// any 32-bit size.
bool GameplayScreen_pimpl::IsInside(std::int64_t x, std::int64_t y) const
{
    return x >= 0 && y >= 0 && x < static_cast<std::int64_t>(Width) && y < static_cast<std::int64_t>(Height);
}

// Caps the count and renews its text together, so the HUD does not show an old number: 7 becomes
// 5.
void GameplayScreen_pimpl::SetLives(std::uint32_t lives)
{
    Lives = std::min(lives, MAX_LIVES);
    LivesText = std::to_wstring(Lives);
}

// A sound that is not found leaves null in its slot and the level loads without it.
void GameplayScreen_pimpl::LoadSounds()
{
    for (std::size_t i = 0; i < LEVEL_SOUND_COUNT; ++i) {
        sound::Sound* const found = FindSound(LEVEL_SOUND_NAMES[i]);
        if (found != nullptr)
            found->Lock();
        Sounds[i] = found;
    }
}

void GameplayScreen_pimpl::ReleaseSounds()
{
    // The speed sound loops: it would go on after the level.
    if (Sounds[SOUND_RAKIETA] != nullptr && Sounds[SOUND_RAKIETA]->GetStream() != nullptr)
        Sounds[SOUND_RAKIETA]->Stop();
    for (sound::Sound*& s : Sounds) {
        if (s != nullptr)
            s->Unlock();
        s = nullptr;
    }
}

// This sound is not among the locked level sounds, so it is loaded on demand and ReleaseSounds
// does not touch it.
void GameplayScreen_pimpl::PlayWinSound()
{
    if (sound::Sound* s = FindSound(L"Sound_Wygrana")) {
        s->Load();
        s->Play();
    }
}

void GameplayScreen_pimpl::PlayGameOverSound()
{
    if (sound::Sound* s = FindSound(L"Sound_GameOver")) {
        s->Load();
        s->Play();
    }
}

// Switches between the orbiting camera and free flight. The scene effects follow the new state
// only where their constants ask for it.
void GameplayScreen_pimpl::ToggleFreeCamera()
{
    FreeCamera = !FreeCamera;
    if (FreeCameraTurnOffScreenParticles)
        Scene->ScreenParticlesOn = !FreeCamera;
    if (FreeCameraTurnOffCaustics)
        Scene->CausticsOn = !FreeCamera;
    if (FreeCameraTurnOffFogTexture)
        Scene->FogTextureOn = !FreeCamera;
    CameraRig& rig = Scene->Rig;
    if (FreeCamera) {
        // With the target at the current eye and no distance, the free camera starts exactly where
        // the orbiting one stood. The eye is read before the distance changes.
        rig.Target = rig.GetCamera().GetEye();
        rig.Distance = 0.0f;
    } else {
        rig.SetPitch(CameraAngleX);
        rig.Distance = CameraDist;
        ResetCameraYaw();
    }
    rig.Valid = false;
    // The cursor position is saved before centring and restored after relative mode ends. Testing
    // the mode first avoids saving or restoring it twice.
    if (FreeCamera && !frame::g_RelativeMouse) {
        frame::SaveCursorPos();
        frame::CenterCursor();
        frame::g_RelativeMouse = true;
    } else if (!FreeCamera && frame::g_RelativeMouse) {
        frame::g_RelativeMouse = false;
        frame::RestoreCursorPos();
    }
}

// Spreads one threshold per listed item, plus one for the artifact, evenly over the level's
// points. With 2 items and 100 points they are 25, 50 and 75, so the last falls before the level's
// end. Division rounds down: 10 points give 2, 5 and 7. The product is 64-bit so that it cannot
// overflow.
void GameplayScreen_pimpl::ComputeItemThresholds()
{
    const auto k = static_cast<std::uint32_t>(LevelItems.size());
    ItemThresholds.clear();
    for (std::uint32_t i = 1; i <= k + 1; ++i)
        ItemThresholds.push_back(static_cast<std::uint32_t>(static_cast<std::uint64_t>(PointsTotal) * i / (k + 2)));
    NextItemIndex = 0;
}

void GameplayScreen_pimpl::UpdatePointsText()
{
    PointsText = (common::Formatter(L"# / #") % PointsCollected % PointsTotal).str();
}
