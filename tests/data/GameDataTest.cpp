// The shipped game data as the game takes it at start-up, from the plain
// folder and from the archive: the constants, every resource of the
// definition file loaded, the sprites with every frame the screens draw, the
// particle collections with the textures they name, the enemy types with
// their meshes and materials, the six titlesets with every mesh, texture and
// particle system they name, the texts, and no name that the game registers
// itself at run time.
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Config.hpp"
#include "Common/Log.hpp"
#include "Common/Tokenizer.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gameplay/TITLESET_DESC.hpp"
#include "game/res/D3dCubeTexture.hpp"
#include "game/res/D3dCursor.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/QMesh.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/sound/SoundGroups.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

namespace fs = std::filesystem;

// Names the game makes in code; a definition of the same name would make its
// registration fail.
const wchar_t* const RUNTIME_NAMES[] = {L"ModelViewerTexture", L"ModelViewerMesh", L"MenuBkgSprite"};
// Sprites the menus and the intro register at run time. "Intro_Play" is also
// the intro's texture, which the resource file declares, so these are looked
// for in the sprite file only.
const wchar_t* const RUNTIME_SPRITE_NAMES[] = {L"MenuBkgSprite", L"Intro_Play"};

const wchar_t* const ICON_SPRITES[] = {
    L"Icon_Credits_Code",        L"Icon_Credits_Gfx",         L"Icon_Credits_Sfx",          L"Icon_Controls_Left",
    L"Icon_Controls_Right",      L"Icon_Controls_Up",         L"Icon_Controls_Down",        L"Icon_Controls_Esc",
    L"Icon_Settings_FullScreen", L"Icon_Settings_Resolution", L"Icon_Settings_RefreshRate", L"Icon_Settings_VSync",
    L"Icon_Settings_GfxQuality", L"Icon_Settings_VolumeMain", L"Icon_Settings_VolumeEffects",
    L"Icon_Settings_VolumeMusic", L"Icon_Settings_CameraRotation"};

const wchar_t* const ENEMY_TYPES[] = {L"Crab", L"Eel", L"Puffer", L"Jelly", L"Angler"};

const wchar_t* const ITEM_KINDS[] = {L"Point", L"ExtraPoint", L"Shield", L"Attack", L"Speed",
                                     L"Time",  L"Artifact",   L"Freeze", L"Life"};

struct DEFINITION {
    std::wstring Type;
    std::wstring Name;
    // The first string parameter: the file, or a font's face.
    std::wstring File;
};

// Every definition in file order: TYPE "NAME" [policy] and its parameters up
// to the ";".
std::vector<DEFINITION> ListDefinitions(const std::wstring& text)
{
    std::vector<DEFINITION> definitions;
    common::Tokenizer tokenizer(text, 0);
    tokenizer.Next();
    while (tokenizer.GetKind() != common::TOKEN_END_OF_DATA) {
        tokenizer.Expect(common::TOKEN_IDENTIFIER);
        DEFINITION definition{tokenizer.GetString(), L"", L""};
        tokenizer.Next();
        tokenizer.Expect(common::TOKEN_STRING);
        definition.Name = tokenizer.GetString();
        tokenizer.Next();
        while (!(tokenizer.GetKind() == common::TOKEN_SYMBOL && tokenizer.GetString() == L";")) {
            if (tokenizer.GetKind() == common::TOKEN_STRING && definition.File.empty())
                definition.File = tokenizer.GetString();
            tokenizer.Next();
        }
        tokenizer.Next();
        definitions.push_back(definition);
    }
    return definitions;
}

std::wstring ReadSourceFile(const std::wstring& name)
{
    std::wstring text;
    common::LoadUnicodeFile(std::wstring(TIDEWICK_DATA_DIR) + L"/" + name, text);
    return text;
}

// The game data as the plain development folder, or packed as it ships.
class GameDataTest : public restest::DeviceFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (HasFatalFailure())
            return;
        delete g_Vfs;
        g_Vfs = OpenVFS(std::string(GetParam()) == "archive" ? std::wstring(TIDEWICK_PROGRAM_DIR) + L"/GameData.qvfs"
                                                              : std::wstring(TIDEWICK_GAMEDATA_DIR));
        sound::g_SoundGroups.clear();
        sound::g_MainVolume = 1.0f;
        MainConfig::Instance().GetConfig().Clear();
        MainConfig::Instance().GetConfig().ReadFromString(ReadSourceFile(L"Config.Defaults.cfg"));
        LoadConstants();
    }

    void TearDown() override
    {
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        delete g_StateParticleDescs;
        g_StateParticleDescs = nullptr;
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = nullptr;
        sound::g_Device = nullptr;
        DeviceFixture::TearDown();
        sound::g_SoundGroups.clear();
        MainConfig::Instance().GetConfig().Clear();
    }

    // The types and the sound device as the application's start-up makes
    // them, then the definition file.
    std::vector<DEFINITION> ReadShippedResources()
    {
        res::RegisterD3dResourceTypes();
        res::QMesh::RegisterResourceType();
        sound::Init();
        const std::wstring text = VFS_ReadWholeFile(g_Vfs, ResourceFileName);
        res::g_ResManager->ReadResources(text, L"");
        return ListDefinitions(text);
    }

    template <class T> static void ExpectResource(const std::wstring& name)
    {
        EXPECT_NO_THROW(res::g_ResManager->MustGetResourceEx<T>(name)) << std::string(name.begin(), name.end());
    }
};

TEST_P(GameDataTest, EveryResourceIsDeclaredAndLoads)
{
    gametest::LogRecorder log;
    std::vector<DEFINITION> definitions;
    ASSERT_NO_THROW(definitions = ReadShippedResources());

    for (const wchar_t* kind : ITEM_KINDS) {
        ExpectResource<res::D3dTexture>(std::wstring(L"Tex_") + kind);
        ExpectResource<res::QMesh>(std::wstring(L"Msh_") + kind);
    }
    for (const wchar_t* name : {L"Hero", L"Bubble", L"Frozen", L"Teleport"}) {
        ExpectResource<res::D3dTexture>(std::wstring(L"Tex_") + name);
        ExpectResource<res::QMesh>(std::wstring(L"Msh_") + name);
    }
    for (const wchar_t* name : {L"Tex_HUD", L"Intro_Play", L"Bkg_Menu", L"Bkg_Profile", L"VictoryScreen", L"Fog",
                                L"Caustics", L"Shadow"})
        ExpectResource<res::D3dTexture>(name);
    for (std::uint32_t t = 0; t < TitlesetCount; ++t) {
        ExpectResource<res::D3dTexture>(L"Bkg_" + std::to_wstring(t));
        ExpectResource<sound::Sound>(L"Music_" + std::to_wstring(t));
    }
    for (int spot = 0; spot < 6; ++spot)
        ExpectResource<res::D3dTexture>(L"Bkg_Start_" + std::to_wstring(spot));
    ExpectResource<res::D3dFont>(L"MainFont");
    ExpectResource<res::D3dCursor>(L"Cursor");
    for (const wchar_t* name : {L"Music_Menu", L"Music_Credits", L"Sound_Point", L"Sound_Item", L"Sound_Kotwica",
                                L"Sound_Rakieta", L"Sound_Teleport", L"Sound_Time", L"Sound_Defeat",
                                L"Sound_Defeated", L"Sound_GameOver", L"Sound_Wygrana", L"Sound_MouseOn",
                                L"Sound_Click"})
        ExpectResource<sound::Sound>(name);

    // The overlays stay in memory; effects play from memory in their group,
    // music streams in its own.
    EXPECT_EQ(res::g_ResManager->MustGetResource(L"Fog")->GetState(), res::Locked);
    EXPECT_EQ(res::g_ResManager->MustGetResource(L"Caustics")->GetState(), res::Locked);
    for (const DEFINITION& d : definitions) {
        if (d.Type != L"Sound")
            continue;
        const bool music = d.Name.rfind(L"Music_", 0) == 0;
        const auto* sound = res::g_ResManager->MustGetResourceEx<sound::Sound>(d.Name);
        EXPECT_EQ(sound->GetGroup(), music ? sound::SOUND_GROUP_MUSIC : sound::SOUND_GROUP_EFFECTS)
            << std::string(d.Name.begin(), d.Name.end());
    }

    // Every file behind the definitions is there and is read by its type.
    for (const DEFINITION& d : definitions) {
        SCOPED_TRACE(std::string(d.Name.begin(), d.Name.end()));
        res::IResource* resource = res::g_ResManager->MustGetResource(d.Name);
        EXPECT_NO_THROW(resource->Load());
        EXPECT_NE(resource->GetState(), res::Unloaded);
    }
    const auto* cursor = res::g_ResManager->MustGetResourceEx<res::D3dCursor>(L"Cursor");
    EXPECT_EQ(cursor->GetWidth(), 32u);
    EXPECT_EQ(cursor->GetHeight(), 32u);

    // And every generated file is declared: none is made for nothing.
    std::set<std::wstring> files;
    for (const DEFINITION& d : definitions)
        files.insert(d.File);
    for (const char* folder : {"Meshes", "Textures", "Sounds", "Music"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(TIDEWICK_GAMEDATA_DIR) / folder)) {
            const std::wstring file = fs::path(folder).wstring() + L"\\" + entry.path().filename().wstring();
            EXPECT_EQ(files.count(file), 1u) << "not declared: " << entry.path();
        }
    }

    std::set<std::wstring> names;
    for (const DEFINITION& d : definitions)
        EXPECT_TRUE(names.insert(d.Name).second) << "defined twice: " << std::string(d.Name.begin(), d.Name.end());
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << log.All();
}

TEST_P(GameDataTest, ParticleSystemsNameLoadableTextures)
{
    ASSERT_NO_THROW(ReadShippedResources());
    g_ParticleDescs = new ParticleDescCollection();
    ASSERT_NO_THROW(g_ParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, ParticleDescCollectionFileName)));
    g_StateParticleDescs = new StateParticleDescCollection();
    ASSERT_NO_THROW(g_StateParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, StateParticleDescCollectionFileName)));

    auto expectTexture = [](const std::wstring& owner, const std::wstring& texture) {
        SCOPED_TRACE(std::string(owner.begin(), owner.end()));
        res::D3dTexture* resource = nullptr;
        ASSERT_NO_THROW(resource = res::g_ResManager->MustGetResourceEx<res::D3dTexture>(texture));
        EXPECT_NO_THROW(resource->Load());
    };
    std::vector<std::wstring> required = {L"Death", L"ExtraPoint", L"Speed", L"Artifact", L"Freeze"};
    for (const wchar_t* kind : ITEM_KINDS)
        required.push_back(std::wstring(L"Collect") + kind);
    for (const std::wstring& name : required) {
        const PARTICLE_DESC* desc = g_ParticleDescs->Find(name);
        ASSERT_NE(desc, nullptr) << std::string(name.begin(), name.end());
        expectTexture(name, desc->TextureName);
        // The collect effects are cut at 0.9 of a cycle: bursts, not loops.
        if (name.rfind(L"Collect", 0) == 0 || name == L"Death") {
            EXPECT_TRUE(desc->PhaseNumber == 0 && desc->PhaseRandom == 0 && desc->PhaseConst == 0) << desc->Count;
        }
    }
    for (const wchar_t* name : {L"VentSmoke", L"Embers", L"Bubbles", L"Sparkle"}) {
        const PARTICLE_DESC* desc = g_ParticleDescs->Find(name);
        ASSERT_NE(desc, nullptr);
        expectTexture(name, desc->TextureName);
    }
    const STATE_PARTICLE_DESC* speed = g_StateParticleDescs->Find(L"Speed");
    ASSERT_NE(speed, nullptr);
    expectTexture(L"state Speed", speed->TextureName);
    // The pool holds every bubble alive at the fastest emission.
    EXPECT_GE(static_cast<float>(speed->MaxParticleCount), speed->LifeTimeMax / SPEED_BUBBLES_EMIT_PERIOD_MIN);
}

// Texels of a plain frame: the texture's size times the frame's coordinates.
struct TEXELS {
    float Width, Height;
};

TEXELS FrameTexels(const gfx2d::Sprite& sprite, std::uint32_t frame)
{
    float uL = 0, uR = 0, vT = 0, vB = 0;
    if (!sprite.GetFrameUV(frame, uL, uR, vT, vB))
        return {0, 0};
    EXPECT_TRUE(uL >= 0 && uR <= 1 && vT >= 0 && vB <= 1) << frame;
    // The whole-texture frame does not touch the texture.
    sprite.GetTexture()->Load();
    return {(uR - uL) * static_cast<float>(sprite.GetTexture()->GetWidth()),
            (vB - vT) * static_cast<float>(sprite.GetTexture()->GetHeight())};
}

// Every sprite the game takes, with the frames its screens draw: each plain
// frame cuts a picture out of the texture, and each part of a complex frame
// that is drawn is such a plain frame.
TEST_P(GameDataTest, SpritesHoldEveryFrameTheScreensDraw)
{
    gametest::LogRecorder log;
    ASSERT_NO_THROW(ReadShippedResources());
    const std::wstring text = VFS_ReadWholeFile(g_Vfs, SpritesFileName);
    gfx2d::SpriteRepository sprites;
    ASSERT_NO_THROW(sprites.LoadFromString(text));

    struct SPRITE_FRAMES {
        std::wstring Name;
        std::vector<std::uint32_t> Plain;
        std::vector<std::uint32_t> Complex;
    };
    std::vector<SPRITE_FRAMES> cases = {
        {L"HUD", {0, 1, 2}, {}},          {L"ItemSprites", {0, 1, 2, 3, 4}, {}}, {L"MenuButton", {}, {0, 1, 2}},
        {L"Ramka", {1, 2}, {0, 1, 2, 3, 4}}, {L"Artifact", {0}, {}},             {L"MenuCheckbox", {0, 1}, {}},
    };
    for (const wchar_t* icon : ICON_SPRITES)
        cases.push_back({icon, {gfx2d::FRAME_ALL}, {}});
    for (const SPRITE_FRAMES& c : cases) {
        SCOPED_TRACE(std::string(c.Name.begin(), c.Name.end()));
        const gfx2d::Sprite* sprite = sprites.GetSprite(c.Name);
        ASSERT_NE(sprite, nullptr);
        for (const std::uint32_t frame : c.Plain) {
            const TEXELS texels = FrameTexels(*sprite, frame);
            EXPECT_TRUE(texels.Width > 0 && texels.Height > 0) << frame;
        }
        for (const std::uint32_t k : c.Complex) {
            const gfx2d::ComplexFrame* complex = sprite->GetComplexFrame(k);
            ASSERT_NE(complex, nullptr) << k;
            EXPECT_GT(FrameTexels(*sprite, complex->CenterFrame).Width, 0) << k;
            bool present[4] = {};
            for (int b = 0; b < 4; ++b) {
                const float size = b < 2 ? complex->BorderSizeX[b] : complex->BorderSizeY[b];
                present[b] = complex->BorderFrames[b] != gfx2d::FRAME_NONE && size != 0;
                if (present[b]) {
                    EXPECT_GT(FrameTexels(*sprite, complex->BorderFrames[b]).Width, 0) << k << " border " << b;
                }
            }
            const bool cornerDrawn[4] = {present[gfx2d::BORDER_LEFT] && present[gfx2d::BORDER_TOP],
                                         present[gfx2d::BORDER_RIGHT] && present[gfx2d::BORDER_TOP],
                                         present[gfx2d::BORDER_LEFT] && present[gfx2d::BORDER_BOTTOM],
                                         present[gfx2d::BORDER_RIGHT] && present[gfx2d::BORDER_BOTTOM]};
            for (int corner = 0; corner < 4; ++corner)
                if (cornerDrawn[corner]) {
                    EXPECT_GT(FrameTexels(*sprite, complex->CornerFrames[corner]).Width, 0) << k << " corner " << corner;
                }
        }
    }
    // The HUD lays its texts and icons at fixed offsets inside the panels.
    for (const std::uint32_t panel : {0u, 1u}) {
        const TEXELS texels = FrameTexels(*sprites.MustGetSprite(L"HUD"), panel);
        EXPECT_GE(texels.Width, 260) << panel;
        EXPECT_GE(texels.Height, 160) << panel;
    }
    // The intro and the menus register these themselves; defining one makes that fail.
    for (const wchar_t* name : RUNTIME_SPRITE_NAMES) {
        EXPECT_EQ(sprites.GetSprite(name), nullptr);
        EXPECT_EQ(text.find(name), std::wstring::npos);
    }
    EXPECT_EQ(sprites.GetCount(), cases.size());
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << log.All();
}

// Five enemy types, one per behaviour, slower than the hero so that a chase
// can be escaped; each builds as a level builds it, on an animated mesh with
// one loadable texture per mesh part.
TEST_P(GameDataTest, EnemyTypesCoverEveryBehaviourOnAnimatedMeshes)
{
    gametest::LogRecorder log;
    ASSERT_NO_THROW(ReadShippedResources());
    g_EnemyTypeDefs = new EnemyTypeDefCollection();
    ASSERT_NO_THROW(g_EnemyTypeDefs->Load(VFS_ReadWholeFile(g_Vfs, EnemyTypeDefCollectionFileName)));

    std::set<std::uint32_t> behaviours;
    for (const wchar_t* name : ENEMY_TYPES) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        const ENEMY_TYPE_DEF* def = g_EnemyTypeDefs->Find(name);
        ASSERT_NE(def, nullptr);
        behaviours.insert(def->AI);
        EXPECT_GT(def->Speed, 0.0f);
        EXPECT_LT(def->Speed, HERO_SPEED);
        EXPECT_GT(def->PointsForKill, 0u);
        std::unique_ptr<EnemyType> type;
        ASSERT_NO_THROW(type = std::make_unique<EnemyType>(def));
        ASSERT_NO_THROW(type->Mesh->Load());
        EXPECT_GE(type->Mesh->GetAnimations().size(), 1u);
        EXPECT_EQ(type->Materials.size(), type->Mesh->GetSubsets().size());
        for (const std::unique_ptr<Material>& material : type->Materials) {
            ASSERT_NE(material->Texture, nullptr);
            EXPECT_NO_THROW(material->Texture->Load());
        }
    }
    EXPECT_EQ(behaviours, (std::set<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << log.All();
}

// Each world's titleset read as a level reads it, for a grid of 12 x 9: the
// sea floor's textures, the screen particles, every obstacle with its meshes,
// textured materials and particle system, visible walls for the maps to use
// and one debris definition for each debris count.
TEST_P(GameDataTest, SixTitlesetsNameOnlyWhatTheDataHolds)
{
    ASSERT_NO_THROW(ReadShippedResources());
    g_ParticleDescs = new ParticleDescCollection();
    ASSERT_NO_THROW(g_ParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, ParticleDescCollectionFileName)));
    g_EngineBuffers = new EngineBuffers();
    ASSERT_EQ(TitlesetCount, 6u);
    gametest::LogRecorder log;
    for (std::uint32_t t = 1; t <= TitlesetCount; ++t) {
        const std::wstring file = L"Titleset" + std::to_wstring(t) + L"\\Titleset.dat";
        SCOPED_TRACE(std::string(file.begin(), file.end()));
        TITLESET_DESC desc;
        ASSERT_NO_THROW(desc.Load(file, 12, 9));
        for (const std::wstring& texture : {desc.Ground.Texture, desc.Ground.DebrisTexture})
            EXPECT_NO_THROW(res::g_ResManager->MustGetResourceEx<res::D3dTexture>(texture)->Load());
        EXPECT_TRUE(desc.HasFog);
        EXPECT_NE(desc.ScreenParticles, nullptr);
        EXPECT_NE(desc.FogColor >> 24, 0u);
        EXPECT_NE(desc.CausticsColor >> 24, 0u);

        std::set<wchar_t> walls;
        std::size_t debris = 0;
        for (const auto& def : desc.ObstacleDefs) {
            SCOPED_TRACE(std::string(1, static_cast<char>(def->Character)));
            if (def->Character == L' ')
                ++debris;
            else
                EXPECT_TRUE(walls.insert(def->Character).second) << "defined twice";
            EXPECT_EQ(std::wstring(L".*#S@").find(def->Character), std::wstring::npos);
            EXPECT_EQ(def->Meshes.size(), def->MeshNames.size());
            ASSERT_FALSE(def->Materials.empty());
            for (const auto& material : def->Materials)
                EXPECT_NE(material->Texture, nullptr);
        }
        EXPECT_GE(walls.size(), 3u);
        EXPECT_EQ(debris, desc.Ground.MeshDebrisCounts.size());
    }
    delete g_EngineBuffers;
    g_EngineBuffers = nullptr;
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << log.All();
}

// The bounds within which the game's rules hold: divisors above zero, the
// hero's longest step of a frame (0.25 s) short of the point where it takes
// an item, the bubble's warning blinks inside every power-up.
TEST_P(GameDataTest, ConstantsKeepTheGameWithinItsRules)
{
    const float longestFrame = 0.25f;
    EXPECT_GT(COLLECT_ITEM_PROGRESS, 0.0f);
    EXPECT_LT(COLLECT_ITEM_PROGRESS, 1.0f);
    EXPECT_LT(HERO_SPEED * longestFrame, COLLECT_ITEM_PROGRESS);
    EXPECT_LT(HERO_SUPER_SPEED * longestFrame, COLLECT_ITEM_PROGRESS);
    EXPECT_GT(HERO_SUPER_SPEED, HERO_SPEED);
    EXPECT_TRUE(TitlesetCount >= 1 && TitlesetCount <= TITLESET_BUTTON_COUNT) << TitlesetCount;
    EXPECT_TRUE(LevelCount >= 2 && LevelCount <= 10 && LevelCount % 2 == 0) << LevelCount;
    EXPECT_TRUE(START_LIVE_COUNT >= 1 && START_LIVE_COUNT <= 5) << START_LIVE_COUNT;
    EXPECT_LT(COLLISION_RADIUS, 1.0f);
    for (const float divisor : {START_FADE_IN_TIME, TEXT_ENTITY_TIME, CAMERA_SMOOTH_TIME, SummaryStageTime,
                                SummaryCountingPercentTime})
        EXPECT_GT(divisor, 0.0f);
    EXPECT_LT(SummaryCountingPercentTime, 1.0f);
    for (const float powerUp : {ITEM_TIME_SHIELD, ITEM_TIME_ATTACK, ITEM_TIME_SPEED, ITEM_TIME_FREEZE})
        EXPECT_LT(static_cast<float>(TOGGLE_BUBBLE_TIMES) * TOGGLE_BUBBLE_TIME, powerUp);
    EXPECT_LE(std::fabs(CameraAngleX), 1.5697963f);
    EXPECT_GT(GUI_Settings_TrackbarRight - GUI_Settings_TrackbarLeft, 2.0f * GUI_Settings_BarHalfCX);
    EXPECT_LE(SPEED_BUBBLES_EMIT_PERIOD_MIN, SPEED_BUBBLES_EMIT_PERIOD_MAX);
}

TEST_P(GameDataTest, TextsAndDefaultsOfTheProgramFolder)
{
    const I18n table(std::wstring(TIDEWICK_PROGRAM_DIR) + L"/I18n.dat");
    for (std::uint32_t t = 0; t < TitlesetCount; ++t) {
        std::wstring name;
        EXPECT_TRUE(table.Get(L"TitlesetName_" + std::to_wstring(t), name) && !name.empty()) << t;
    }
    // A first run starts in a 1024 x 768 window with the camera setting present.
    const common::Config& config = MainConfig::Instance().GetConfig();
    EXPECT_NE(config.FindItem(L"Gameplay/CameraRotating"), nullptr);
    EXPECT_EQ(config.MustGetValue(L"Display/BackBufferWidth"), L"1024");
    EXPECT_EQ(config.MustGetValue(L"Display/BackBufferHeight"), L"768");
    EXPECT_EQ(config.MustGetValue(L"Display/FullScreen"), L"false");
}

INSTANTIATE_TEST_SUITE_P(Shipped, GameDataTest, ::testing::Values("folder", "archive"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(GameDataFiles, NoRuntimeNameIsDefined)
{
    for (const auto& entry : fs::directory_iterator(fs::path(TIDEWICK_DATA_DIR))) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".dat" && extension != ".cfg")
            continue;
        std::wstring text;
        common::LoadUnicodeFile(entry.path().wstring(), text);
        for (const wchar_t* name : RUNTIME_NAMES)
            EXPECT_EQ(text.find(name), std::wstring::npos) << entry.path() << " names " << name;
    }
}

} // namespace
