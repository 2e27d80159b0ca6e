// The sixty shipped levels, each loaded by the game's own level loader from
// the game data the build lays out, held to the rules that keep them fair:
// every point within reach of the start (through the teleport pair), enough
// points for every listed item and the artifact to appear, no dead end where a
// chaser corners the hero, teleports far apart and never side by side, room
// for every enemy; and within a titleset the levels grow, the sixth titleset
// being the hardest.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Config.hpp"
#include "Common/Log.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/gameplay/Teleport.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/sound/SoundGroups.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

constexpr std::uint32_t MAX_LEVEL_WIDTH = 40;
constexpr std::uint32_t MAX_LEVEL_HEIGHT = 30;

// What the tests compare between levels, read off the loaded level.
struct LEVEL_FACTS {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::size_t Enemies = 0;
    // Enemies that hunt the hero (AI 3 and 4), and those that always do (4).
    std::size_t Chasers = 0;
    std::size_t Hunters = 0;
    std::size_t Items = 0;
    // Cells a unit walks to from the start.
    std::size_t Water = 0;
};

const Direction WAYS[] = {DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z};

CELL_POS Neighbour(CELL_POS cell, Direction d)
{
    return {cell.X + static_cast<std::uint32_t>(DirectionDX(d)), cell.Y + static_cast<std::uint32_t>(DirectionDZ(d))};
}

// The free cells a hero walking from the start can enter, by index: stepping
// onto a teleport lands on the other one, which the hero leaves by its exit.
std::vector<bool> HeroReach(const GameplayScreen_pimpl& level)
{
    const std::uint32_t w = level.Width;
    const std::uint32_t h = level.Height;
    std::vector<bool> reached(static_cast<std::size_t>(w) * h, false);
    const ::Teleport* teleport = level.Teleport.get();
    std::deque<CELL_POS> queue{{level.HeroStartX, level.HeroStartY}};
    reached[level.HeroStartY * w + level.HeroStartX] = true;
    auto enter = [&](CELL_POS cell) {
        if (!reached[cell.Y * w + cell.X]) {
            reached[cell.Y * w + cell.X] = true;
            queue.push_back(cell);
        }
    };
    while (!queue.empty()) {
        const CELL_POS cell = queue.front();
        queue.pop_front();
        for (const Direction d : WAYS) {
            if (!level.CanMove(cell.X, cell.Y, d - 1))
                continue;
            const CELL_POS next = Neighbour(cell, d);
            if (teleport != nullptr && next.X == teleport->X1 && next.Y == teleport->Y1) {
                reached[next.Y * w + next.X] = true;
                reached[teleport->Y2 * w + teleport->X2] = true;
                enter(Neighbour({teleport->X2, teleport->Y2}, teleport->Exit2));
            } else if (teleport != nullptr && next.X == teleport->X2 && next.Y == teleport->Y2) {
                reached[next.Y * w + next.X] = true;
                reached[teleport->Y1 * w + teleport->X1] = true;
                enter(Neighbour({teleport->X1, teleport->Y1}, teleport->Exit1));
            } else {
                enter(next);
            }
        }
    }
    return reached;
}

// Steps on foot between two cells, never through a teleport cell.
std::uint32_t WalkingDistance(const GameplayScreen_pimpl& level, CELL_POS from, CELL_POS to)
{
    const std::uint32_t w = level.Width;
    std::vector<std::uint32_t> dist(static_cast<std::size_t>(w) * level.Height, UINT32_MAX);
    std::deque<CELL_POS> queue{from};
    dist[from.Y * w + from.X] = 0;
    while (!queue.empty()) {
        const CELL_POS cell = queue.front();
        queue.pop_front();
        if (cell.X == to.X && cell.Y == to.Y)
            return dist[cell.Y * w + cell.X];
        for (const Direction d : WAYS) {
            if (!level.CanMove(cell.X, cell.Y, d - 1))
                continue;
            const CELL_POS next = Neighbour(cell, d);
            const bool isTeleport = (next.X == level.Teleport->X1 && next.Y == level.Teleport->Y1) ||
                                    (next.X == level.Teleport->X2 && next.Y == level.Teleport->Y2);
            if (isTeleport || dist[next.Y * w + next.X] != UINT32_MAX)
                continue;
            dist[next.Y * w + next.X] = dist[cell.Y * w + cell.X] + 1;
            queue.push_back(next);
        }
    }
    return UINT32_MAX;
}

// The rules of one loaded level.
void ExpectFairLevel(const GameplayScreen_pimpl& level)
{
    const std::uint32_t w = level.Width;
    const std::uint32_t h = level.Height;
    EXPECT_LE(w, MAX_LEVEL_WIDTH);
    EXPECT_LE(h, MAX_LEVEL_HEIGHT);

    // Every listed item and the artifact come, one threshold after another.
    EXPECT_GE(level.PointsTotal, level.LevelItems.size() + 2);
    ASSERT_EQ(level.ItemThresholds.size(), level.LevelItems.size() + 1);
    EXPECT_GT(level.ItemThresholds.front(), 0u);
    EXPECT_TRUE(std::adjacent_find(level.ItemThresholds.begin(), level.ItemThresholds.end(),
                                   [](std::uint32_t a, std::uint32_t b) { return a >= b; }) ==
                level.ItemThresholds.end());

    // Every enemy placed, with room to spare for the items that come.
    EXPECT_EQ(level.Enemies.size(), level.EnemyNames.size());
    EXPECT_GT(level.ReachableCells.size(), level.EnemyNames.size() + level.LevelItems.size());

    // Every point and attack within the hero's reach.
    const std::vector<bool> reached = HeroReach(level);
    std::size_t attacks = 0;
    for (const auto& item : level.Items) {
        EXPECT_TRUE(reached[item->CellY * w + item->CellX]) << "item at " << item->CellX << ", " << item->CellY;
        attacks += item->Kind == ITEM_ATTACK ? 1 : 0;
    }
    EXPECT_GE(attacks, 1u);

    // No dead end: from every free cell two ways lead on.
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            if (level.Cells[y * w + x].Blocked)
                continue;
            std::uint32_t ways = 0;
            for (std::uint32_t index = 0; index < 4; ++index)
                ways += level.CanMove(x, y, index) ? 1 : 0;
            EXPECT_GE(ways, 2u) << "dead end at " << x << ", " << y;
        }

    // The teleports: apart, and joining parts of the map far from each other.
    if (const ::Teleport* teleport = level.Teleport.get()) {
        const std::uint32_t dx = teleport->X1 > teleport->X2 ? teleport->X1 - teleport->X2 : teleport->X2 - teleport->X1;
        const std::uint32_t dy = teleport->Y1 > teleport->Y2 ? teleport->Y1 - teleport->Y2 : teleport->Y2 - teleport->Y1;
        EXPECT_GT(std::max(dx, dy), 1u) << "teleports side by side";
        const CELL_POS exit1 = Neighbour({teleport->X1, teleport->Y1}, teleport->Exit1);
        const CELL_POS exit2 = Neighbour({teleport->X2, teleport->Y2}, teleport->Exit2);
        EXPECT_GE(WalkingDistance(level, exit1, exit2), (w + h) / 2);
    }

    // A time limit leaves a second per point and half a minute more.
    if (level.WholeSecondsLeft != 0) {
        EXPECT_GE(level.WholeSecondsLeft, level.PointsTotal + 30);
    }
}

// The shipped game data as the game loads it at start-up, from the plain folder.
class LevelsTest : public restest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (HasFatalFailure())
            return;
        delete g_Vfs;
        g_Vfs = OpenVFS(std::wstring(TIDEWICK_GAMEDATA_DIR));
        sound::g_SoundGroups.clear();
        sound::g_MainVolume = 1.0f;
        std::wstring defaults;
        common::LoadUnicodeFile(std::wstring(TIDEWICK_PROGRAM_DIR) + L"/Config.Defaults.cfg", defaults);
        MainConfig::Instance().GetConfig().Clear();
        MainConfig::Instance().GetConfig().ReadFromString(defaults);
        LoadConstants();
        frame::g_CurrentDisplaySettings.BackBufferWidth = 1024;
        frame::g_CurrentDisplaySettings.BackBufferHeight = 768;
        g_GameTimer = FrameTimer();
        g_GameTimer.Resume();
        g_GameTimer.Step(0.0f);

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
        g_EngineBuffers = new EngineBuffers();
    }

    void TearDown() override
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
        sound::g_Device = nullptr;
        DeviceFixture::TearDown();
        sound::g_SoundGroups.clear();
        MainConfig::Instance().GetConfig().Clear();
    }
};

TEST_F(LevelsTest, EveryLevelLoadsFairAndTheyGrowTowardsTheLast)
{
    ASSERT_EQ(TitlesetCount, 6u);
    ASSERT_EQ(LevelCount, 10u);
    gametest::LogRecorder log;
    std::vector<std::vector<LEVEL_FACTS>> facts(TitlesetCount, std::vector<LEVEL_FACTS>(LevelCount));
    for (std::uint32_t t = 0; t < TitlesetCount; ++t)
        for (std::uint32_t l = 0; l < LevelCount; ++l) {
            SCOPED_TRACE("titleset " + std::to_string(t + 1) + ", level " + std::to_string(l + 1));
            GameplayScreen_pimpl level(t, l);
            ASSERT_NO_THROW(level.LoadLevel());
            ExpectFairLevel(level);
            LEVEL_FACTS& f = facts[t][l];
            f.Width = level.Width;
            f.Height = level.Height;
            f.Enemies = level.Enemies.size();
            for (const auto& enemy : level.Enemies) {
                f.Chasers += enemy->Type->Def->AI >= 3 ? 1 : 0;
                f.Hunters += enemy->Type->Def->AI == 4 ? 1 : 0;
            }
            f.Items = level.LevelItems.size();
            f.Water = level.ReachableCells.size();
        }
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << log.All();

    // Within a titleset nothing shrinks from one level to the next, and the
    // last is larger, fuller and cleverer than the first, which has no chaser.
    for (std::uint32_t t = 0; t < TitlesetCount; ++t) {
        SCOPED_TRACE("titleset " + std::to_string(t + 1));
        const std::vector<LEVEL_FACTS>& f = facts[t];
        for (std::uint32_t l = 1; l < LevelCount; ++l) {
            SCOPED_TRACE("level " + std::to_string(l + 1));
            EXPECT_GE(f[l].Width, f[l - 1].Width);
            EXPECT_GE(f[l].Height, f[l - 1].Height);
            EXPECT_GE(f[l].Enemies, f[l - 1].Enemies);
            EXPECT_GE(f[l].Chasers, f[l - 1].Chasers);
            EXPECT_GE(f[l].Items, f[l - 1].Items);
            EXPECT_GE(f[l].Water, f[l - 1].Water);
        }
        const LEVEL_FACTS& first = f.front();
        const LEVEL_FACTS& last = f.back();
        EXPECT_GT(last.Width * last.Height, first.Width * first.Height);
        EXPECT_GT(last.Water, first.Water);
        EXPECT_GT(last.Enemies, first.Enemies);
        EXPECT_GT(last.Items, first.Items);
        EXPECT_EQ(first.Chasers, 0u);
        EXPECT_GE(last.Hunters, 1u);
    }

    // The sixth titleset is the hardest: at every level as many enemies as
    // any other, and over its ten levels the most enemies and chasers.
    const std::uint32_t hardest = TitlesetCount - 1;
    auto total = [&](std::uint32_t t, std::size_t LEVEL_FACTS::* field) {
        return std::accumulate(facts[t].begin(), facts[t].end(), std::size_t{0},
                               [&](std::size_t sum, const LEVEL_FACTS& f) { return sum + f.*field; });
    };
    for (std::uint32_t t = 0; t < hardest; ++t) {
        SCOPED_TRACE("titleset " + std::to_string(t + 1));
        for (std::uint32_t l = 0; l < LevelCount; ++l)
            EXPECT_GE(facts[hardest][l].Enemies, facts[t][l].Enemies) << "level " << l + 1;
        EXPECT_GT(total(hardest, &LEVEL_FACTS::Enemies), total(t, &LEVEL_FACTS::Enemies));
        EXPECT_GT(total(hardest, &LEVEL_FACTS::Chasers), total(t, &LEVEL_FACTS::Chasers));
    }
}

} // namespace
