// Loading a small level: the grid, items, teleports, hero and enemies where
// the map and the random table put them, the scene's settings, a clean tear
// down, and the error of every missing resource.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MathQuaternion.hpp"
#include "game/engine/FOG_DESC.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/app/MainConfig.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/gameplay/Teleport.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/gameplay/LevelFixture.hpp"

namespace {

using CELLS = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class LevelLoadTest : public gameplaytest::LevelFixture {};

TEST_F(LevelLoadTest, BuildsTheLevel)
{
    AddResources();
    gametest::LogRecorder log;
    Step(2.0f);
    {
        GameplayScreen_pimpl level(0, 0);
        level.LoadLevel();
        EXPECT_EQ(level.LevelLabel, L"1 / 1");
        EXPECT_EQ(level.BubbleToggleTimes, (std::vector<float>{1.5f, 1.0f, 0.5f}));
        ASSERT_EQ(level.Width, 7u);
        ASSERT_EQ(level.Height, 5u);
        EXPECT_EQ(level.WholeSecondsLeft, 120u);
        EXPECT_EQ(level.TimeLeft, 120.0f);
        EXPECT_EQ(level.TimeText, L"2:00");
        EXPECT_EQ(level.LevelItems, (std::vector<std::uint32_t>{ITEM_SHIELD, ITEM_LIFE}));
        EXPECT_EQ(level.EnemyNames, (std::vector<std::wstring>{L"Crab", L"Crab", L"Eel"}));
        // The two crabs share their type.
        EXPECT_EQ(level.EnemyTypes.GetTypes().size(), 2u);

        // The map's rows from the top: line 1 is y = 4.
        EXPECT_TRUE(level.GetCell(0, 2).Blocked);
        EXPECT_TRUE(level.GetCell(2, 2).Blocked);
        EXPECT_FALSE(level.GetCell(5, 2).Blocked);
        EXPECT_EQ(level.HeroStartX, 1u);
        EXPECT_EQ(level.HeroStartY, 2u);
        EXPECT_EQ(level.PointsTotal, 8u);
        EXPECT_EQ(level.Items.size(), 9u);
        ASSERT_NE(level.GetCell(3, 3).Item, nullptr);
        EXPECT_EQ(level.GetCell(3, 3).Item->Kind, ITEM_ATTACK);
        EXPECT_EQ(level.GetCell(2, 1).Item->Kind, ITEM_POINT);
        EXPECT_EQ(level.GetCell(5, 2).Item, nullptr);
        EXPECT_EQ(level.ItemThresholds, (std::vector<std::uint32_t>{2, 4, 6}));
        EXPECT_EQ(level.PointsText, L"0 / 8");
        EXPECT_EQ(level.LivesText, L"3");
        // One obstacle per 'R', then 0.5 x 7 x 5 pieces of debris, cut to 17.
        EXPECT_EQ(level.ObstacleEntities.size(), 22u + 17u);
        EXPECT_EQ(level.ObstacleDefs.size(), 2u);

        ASSERT_NE(level.Teleport, nullptr);
        EXPECT_EQ(std::make_pair(level.Teleport->X1, level.Teleport->Y1), std::make_pair(5u, 3u));
        EXPECT_EQ(std::make_pair(level.Teleport->X2, level.Teleport->Y2), std::make_pair(1u, 1u));
        EXPECT_EQ(level.Teleport->Exit1, DIRECTION_MINUS_X);
        EXPECT_EQ(level.Teleport->Exit2, DIRECTION_PLUS_X);

        // Depth first from the start, never through a teleport cell.
        CELLS reachable;
        for (const CELL_POS& cell : level.ReachableCells)
            reachable.emplace_back(cell.X, cell.Y);
        EXPECT_EQ(reachable, (CELLS{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {3, 2}, {3, 1}, {2, 1}, {4, 1}, {5, 1}, {5, 2}}));

        ASSERT_NE(level.Hero, nullptr);
        EXPECT_EQ(std::make_pair(level.Hero->CellX, level.Hero->CellY), std::make_pair(1u, 2u));
        EXPECT_EQ(level.GetCell(1, 2).HeroVisit, frame::g_FrameNumber);
        EXPECT_EQ(level.PowerUpState, static_cast<std::uint32_t>(ITEM_SHIELD));
        EXPECT_EQ(level.PowerUpTime, 5.0f);

        // Entries 9, 10 and 20 of the table pick list entries 8, 8 and 6.
        ASSERT_EQ(level.Enemies.size(), 3u);
        CELLS enemies;
        for (const auto& enemy : level.Enemies)
            enemies.emplace_back(enemy->CellX, enemy->CellY);
        EXPECT_EQ(enemies, (CELLS{{5, 1}, {5, 1}, {2, 1}}));
        EXPECT_EQ(level.Enemies[0]->GetDirection(), DIRECTION_MINUS_X);
        EXPECT_EQ(level.Enemies[2]->GetDirection(), DIRECTION_PLUS_X);
        EXPECT_EQ(level.Enemies[2]->TurnCount, 0xFFFFFFFFu);

        ::Scene& scene = *level.Scene;
        EXPECT_NE(scene.GetGround(), nullptr);
        ASSERT_NE(scene.Fog, nullptr);
        EXPECT_EQ(scene.Fog->End, 9.0f);
        EXPECT_EQ(scene.FogTextureColor, 0x80204060u);
        EXPECT_EQ(scene.CausticsColor, 0x40FFFFFFu);
        EXPECT_NEAR(scene.GetLight().Ambient.g, 0.5f, 0.01f);
        EXPECT_FLOAT_EQ(scene.GetLight().Diffuse.r, 1.0f);
        EXPECT_EQ(scene.OverlayColor, 0xFF000000u);
        EXPECT_EQ(level.SpawnTime, 2.0f);
        EXPECT_FLOAT_EQ(scene.Rig.Target.x, 1.5f);
        EXPECT_FLOAT_EQ(scene.Rig.Target.z, 2.5f);
        EXPECT_EQ(scene.Rig.Distance, 8.0f);
        EXPECT_EQ(level.CameraTarget.Current.y, 0.1f);
        // Items, teleports, obstacles and debris, hero with its shield bubble, and enemies.
        EXPECT_EQ(scene.GetOpaqueEntities().size() + scene.GetBlendedEntities().size(), 9u + 2u + 39u + 2u + 3u);
        ASSERT_NE(level.Hero->GetOverlay(), nullptr);
        EXPECT_TRUE(level.Hero->GetOverlay()->Visible);
        EXPECT_EQ(level.SpeedBubbles, nullptr);
        EXPECT_TRUE(log.Has(common::LOG_ERROR, L"State particle \"Speed\" not found.")) << log.All();
        EXPECT_NE(level.Hud.Font, nullptr);

        // Entry 10 picks a cell with a point, entry 11 the only free cell;
        // then nothing is free.
        const ITEM_DATA* extra = level.SpawnItem(ITEM_EXTRA_POINT);
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(std::make_pair(extra->CellX, extra->CellY), std::make_pair(5u, 2u));
        EXPECT_EQ(level.GetCell(5, 2).Item, extra);
        EXPECT_FLOAT_EQ(extra->Entity->Position.y, 0.25f + scene.GetGroundHeight(5.5f, 2.5f));
        EXPECT_EQ(extra->Entity->Scale, 0.5f);
        EXPECT_EQ(extra->Particles, nullptr);
        EXPECT_TRUE(log.Has(common::LOG_ERROR, L"ITEM_DATA::GetParticleDescOrLogError: Particle desc not found: ExtraPoint"));
        EXPECT_EQ(level.SpawnItem(ITEM_LIFE), nullptr);
        EXPECT_EQ(level.Items.size(), 10u);

        Step(0.5f);
        level.Teleport->Update();
        const common::QUATERNION turn = common::QuaternionRotationY(2.5f);
        EXPECT_FLOAT_EQ(level.Teleport->Entity2->Orientation.y, turn.y);
        EXPECT_FLOAT_EQ(level.Teleport->Entity1->Position.y, 0.05f + scene.GetGroundHeight(5.5f, 3.5f));
    }
    EXPECT_EQ(g_CurrentGameplay, nullptr);
    ExpectAllUnlocked();
}

TEST_F(LevelLoadTest, SamePlacementEveryTime)
{
    AddResources();
    CELLS first;
    for (int play = 0; play < 2; ++play) {
        GameplayScreen_pimpl level(0, 0);
        level.LoadLevel();
        CELLS cells;
        for (const auto& enemy : level.Enemies)
            cells.emplace_back(enemy->CellX, enemy->CellY);
        const ITEM_DATA* item = level.SpawnItem(ITEM_SHIELD);
        ASSERT_NE(item, nullptr);
        cells.emplace_back(item->CellX, item->CellY);
        if (play == 0)
            first = cells;
        else
            EXPECT_EQ(cells, first);
    }
    ExpectAllUnlocked();
}

TEST_F(LevelLoadTest, EveryMissingResourceFails)
{
    for (const std::wstring& name : RequiredResources()) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        TearDown();
        SetUp();
        AddResources(name);
        GameplayScreen_pimpl* level = new GameplayScreen_pimpl(0, 0);
        const std::vector<std::wstring> messages = gametest::ErrorMessages([&] { level->LoadLevel(); });
        delete level;
        const bool named = std::any_of(messages.begin(), messages.end(), [&](const std::wstring& m) {
            return m.find(L"Resource with name \"" + name + L"\" doesn't exist.") != std::wstring::npos;
        });
        EXPECT_TRUE(named) << (messages.empty() ? std::string() : std::string(messages[0].begin(), messages[0].end()));
        ExpectAllUnlocked();
    }
}

TEST_F(LevelLoadTest, MissingHudSpriteFails)
{
    AddResources(L"", false);
    GameplayScreen_pimpl level(0, 0);
    const std::vector<std::wstring> messages = gametest::ErrorMessages([&] { level.LoadLevel(); });
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find(L"HUD"), std::wstring::npos);
}

TEST_F(LevelLoadTest, NoReachableCellPlacesNoEnemy)
{
    AddResources();
    WriteText("Titleset1/Level01.map", L"R R R R R R R\r\n"
                                       L"R . R R R R R\r\n"
                                       L"R R R R R R R\r\n"
                                       L"R S R R R R R\r\n"
                                       L"R R R R R R R");
    GameplayScreen_pimpl level(0, 0);
    level.LoadLevel();
    EXPECT_TRUE(level.ReachableCells.empty());
    EXPECT_TRUE(level.Enemies.empty());
    EXPECT_EQ(level.SpawnItem(ITEM_LIFE), nullptr);
    EXPECT_EQ(level.Teleport, nullptr);
}

TEST_F(LevelLoadTest, SpeedBubblesAndItemParticles)
{
    AddResources();
    SPEED_BUBBLES_EMITTER_HALF_SIZE = 0.125f;
    g_StateParticleDescs = new StateParticleDescCollection;
    g_StateParticleDescs->Load(L"\"Speed\" { TextureName = \"Dot\" BlendMode = add MaxParticleCount = 16\n"
                               L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 StartSize = 1 LifeTime = 1\n"
                               L"VelPerSec = 0, 1, 0 ColorPerSec = 0, 0, 0, -1 SizePerSec = 0 }");
    g_ParticleDescs = new ParticleDescCollection;
    g_ParticleDescs->Load(L"\"ExtraPoint\" { TextureName = \"Dot\" BlendMode = add Count = 4 Period = 1 }");
    {
        GameplayScreen_pimpl level(0, 0);
        level.LoadLevel();
        ASSERT_NE(level.SpeedBubbles, nullptr);
        EXPECT_FALSE(level.SpeedBubbles->EmitterOn);
        EXPECT_EQ(level.SpeedBubbles->EmitterExtent.y, 0.125f);
        EXPECT_EQ(level.SpeedBubbles->EmissionIntervalMin, 0.1f);
        EXPECT_EQ(level.SpeedBubbles->EmissionIntervalMax, 0.2f);
        EXPECT_EQ(level.SpeedBubbles->Radius, 100000.0f);
        const std::size_t registered =
            level.Scene->GetOpaqueEntities().size() + level.Scene->GetBlendedEntities().size();

        const ITEM_DATA* extra = level.SpawnItem(ITEM_EXTRA_POINT);
        ASSERT_NE(extra, nullptr);
        ASSERT_NE(extra->Particles, nullptr);
        EXPECT_EQ(extra->Particles->Radius, 2.0f);
        EXPECT_FLOAT_EQ(extra->Particles->Position.x, 5.5f);
        EXPECT_EQ(level.Scene->GetOpaqueEntities().size() + level.Scene->GetBlendedEntities().size(),
                  registered + 2);
    }
    delete g_ParticleDescs;
    g_ParticleDescs = nullptr;
    delete g_StateParticleDescs;
    g_StateParticleDescs = nullptr;
    ExpectAllUnlocked();
}

TEST_F(LevelLoadTest, FreeCameraToggle)
{
    AddResources();
    GameplayScreen_pimpl level(0, 0);
    level.LoadLevel();
    CameraRig& rig = level.Scene->Rig;
    FreeCameraTurnOffCaustics = true;
    FreeCameraTurnOffScreenParticles = false;
    FreeCameraTurnOffFogTexture = true;
    rig.Pitch = 0.1f;
    rig.Distance = 3.0f;
    const common::VEC3 eye = rig.GetCamera().GetEye();

    level.ToggleFreeCamera();
    EXPECT_TRUE(level.FreeCamera);
    EXPECT_TRUE(frame::g_RelativeMouse);
    EXPECT_EQ(rig.Distance, 0.0f);
    EXPECT_FLOAT_EQ(rig.Target.x, eye.x);
    EXPECT_FLOAT_EQ(rig.Target.y, eye.y);
    EXPECT_FALSE(rig.Valid);
    EXPECT_FALSE(level.Scene->CausticsOn);
    EXPECT_FALSE(level.Scene->FogTextureOn);
    EXPECT_TRUE(level.Scene->ScreenParticlesOn);

    // Off again: the orbit from the constants, whatever it was before.
    g_CameraRotating = false;
    level.ToggleFreeCamera();
    EXPECT_FALSE(level.FreeCamera);
    EXPECT_FALSE(frame::g_RelativeMouse);
    EXPECT_EQ(rig.Pitch, 0.8f);
    EXPECT_EQ(rig.Distance, 8.0f);
    EXPECT_EQ(rig.Yaw, 0.0f);
    EXPECT_TRUE(level.Scene->CausticsOn);
    EXPECT_TRUE(level.Scene->FogTextureOn);
    g_CameraRotating = true;
}

TEST_F(LevelLoadTest, CameraRotatingSetting)
{
    struct CASE {
        const wchar_t* config;
        bool read;
        bool value;
    };
    const CASE cases[] = {
        {L"Gameplay { CameraRotating = false }", true, false},
        {L"Gameplay { CameraRotating = true }", true, true},
        {L"Gameplay { CameraRotating = maybe }", false, true},
        {L"Gameplay { }", false, true},
    };
    common::Config& config = MainConfig::Instance().GetConfig();
    for (const CASE& c : cases) {
        config.Clear();
        config.ReadFromString(c.config);
        g_CameraRotating = true;
        EXPECT_EQ(ReadCameraRotating(), c.read) << c.config;
        EXPECT_EQ(g_CameraRotating, c.value) << c.config;
    }
    config.Clear();
    g_CameraRotating = false;
    WriteCameraRotating();
    EXPECT_EQ(config.MustGetValue(L"Gameplay/CameraRotating"), L"false");
    g_CameraRotating = true;
    WriteCameraRotating();
    EXPECT_EQ(config.MustGetValue(L"Gameplay/CameraRotating"), L"true");
}

} // namespace
