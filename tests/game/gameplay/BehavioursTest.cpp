// The enemy behaviours on small grids: bounce, turn at walls, wander, and the
// chase along the hero's trail, with the random picks taken from a fixed seed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Random.hpp"
#include "Common/Tokenizer.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/Scene.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ItemType.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"
#include "tests/game/gameplay/GridFixture.hpp"

namespace {

// The generator's next state.
std::uint32_t NextSeed(std::uint32_t seed)
{
    // The multiplication wraps at 32 bits, as it does in the generator. The tests use this to
    // foretell a pick, so it must stay in step with the generator behind common::g_RandomSeed.
    return seed * 0x0BB38435u + 0x3619636Bu;
}

class BehavioursTest : public gameplaytest::GameplayFixture {
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before its results are used.
        if (HasFatalFailure())
            return;
        AddTexture(L"Fog", {1, 1, {0xFFFFFFFF}});
        AddTexture(L"Caustics", {1, 1, {0xFFFFFFFF}});
        HERO_BASE_Y = 0.1f;
        HERO_SIZE = 0.75f;
        HERO_SHADOW_HALFSIZE = 0.4f;
        ORIENTATION_BLEND_TIME = 0.2f;
        STANDING_ANIM_SPEED_FACTOR = 0.5f;
        START_LIVE_COUNT = 3;
        // In the trail test the enemy starts exactly 3 cells from the hero, which is just still in
        // sight.
        LOS_MAX_DIST = 3;
        AI_3_CHASING_CELL_COUNT = 3;
        common::Tokenizer tokenizer(
            L"{ AI = 0 Speed = 1 PointsForKill = 0 Mesh = \"Msh_A\" Material { Texture = \"Tex_A\" } }", 0);
        // Moves to the first token, the opening brace, which the definition's constructor starts
        // from.
        tokenizer.Next();
        m_Def = std::make_unique<ENEMY_TYPE_DEF>(L"Fish", tokenizer);
        // The type keeps a pointer to the definition, so the definition must live longer, and
        // later changes to it are seen by enemies of this type.
        m_Type = std::make_unique<EnemyType>(m_Def.get());
        m_Material.reset(Material::CreateTextured(L"Tex_A", false, true));
        m_State = std::make_unique<GameplayScreen_pimpl>(0, 0);
        m_State->Scene = std::make_unique<Scene>(nullptr, nullptr, 0);
    }

    void TearDown() override
    {
        // Goes against the order of creation: the hero uses the scene and the material, and the
        // type points to the definition.
        m_State.reset();
        m_Material.reset();
        m_Type.reset();
        m_Def.reset();
        GameplayFixture::TearDown();
    }

    // The grid, the hero standing on (heroX, heroY) and no power-up.
    void SetLevel(const std::vector<std::string>& rows, std::uint32_t heroX = 0, std::uint32_t heroY = 0)
    {
        gameplaytest::SetGrid(*m_State, rows);
        // The old hero is destroyed before the new one is made. Assignment alone would build the
        // second while the first is still in the scene.
        m_State->Hero.reset();
        m_State->Hero =
            std::make_unique<HeroUnit>(m_State->Scene.get(), heroX, heroY, m_MeshA, m_Material.get());
        m_State->PowerUpState = POWER_UP_NONE;
    }

    std::unique_ptr<EnemyUnit> MakeEnemy(std::uint32_t ai, std::uint32_t x, std::uint32_t y, Direction d)
    {
        // The behaviour belongs to the shared definition, so this also changes enemies made
        // earlier in the same test.
        m_Def->AI = ai;
        return std::make_unique<EnemyUnit>(m_State->Scene.get(), x, y, d, m_Type.get());
    }

    // Moves the enemy one cell along its new direction, as the frame update does.
    static void Step(EnemyUnit& enemy, Direction d)
    {
        enemy.SetDirection(d);
        // The cells are unsigned and nothing is checked here, so the direction must be free: a
        // step to the left from column 0 would wrap round.
        enemy.CellX += DirectionDX(d);
        // The grid's y runs along the world's Z axis.
        enemy.CellY += DirectionDZ(d);
    }

    std::unique_ptr<ENEMY_TYPE_DEF> m_Def;
    std::unique_ptr<EnemyType> m_Type;
    std::unique_ptr<Material> m_Material;
    std::unique_ptr<GameplayScreen_pimpl> m_State;
};

// A corridor along y = 1 with one opening upward at x = 1.
const std::vector<std::string> CORRIDOR = {"#.##", "....", "####"};
// A single free cell.
const std::vector<std::string> ENCLOSED = {"###", "#.#", "###"};

TEST_F(BehavioursTest, CanMoveOnlyIntoFreeCellsInsideTheGrid)
{
    SetLevel(CORRIDOR);
    const struct {
        // The index is the direction minus one: 0 is -X, 1 is +X, 2 is +Z and 3 is -Z. Rows are
        // written from the top down, so y = 0 is the last string, and index 2 from (1, 2) leaves
        // the grid.
        std::uint32_t x, y, index;
        bool free;
    } cases[] = {
        {0, 1, 0, false}, {0, 1, 1, true},  {0, 1, 2, false}, {0, 1, 3, false}, {1, 1, 2, true},
        {3, 1, 1, false}, {1, 2, 2, false}, {1, 2, 3, true},  {2, 1, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_State->CanMove(c.x, c.y, c.index), c.free) << c.x << "," << c.y << " index " << c.index;
}

TEST_F(BehavioursTest, BounceGoesStraightAndReversesAtWalls)
{
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::uint32_t x, y;
        Direction d;
        Direction expected;
    } cases[] = {
        {"straight past a side opening", CORRIDOR, 1, 1, DIRECTION_PLUS_X, DIRECTION_PLUS_X},
        {"grid edge", CORRIDOR, 3, 1, DIRECTION_PLUS_X, DIRECTION_MINUS_X},
        {"other end", CORRIDOR, 0, 1, DIRECTION_MINUS_X, DIRECTION_PLUS_X},
        {"top edge", CORRIDOR, 1, 2, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
        {"reverse blocked too", ENCLOSED, 1, 1, DIRECTION_PLUS_X, DIRECTION_MINUS_X},
    };
    for (const auto& c : cases) {
        SetLevel(c.rows);
        auto enemy = MakeEnemy(0, c.x, c.y, c.d);
        common::g_RandomSeed = 5;
        // In the enclosed cell the answer is still the way back, although it is blocked too.
        // Bounce doesn't test the reverse, so callers can't take its result as a free way.
        EXPECT_EQ(m_State->ChooseEnemyDirection(*enemy), c.expected) << c.name;
        // The unchanged seed proves that bounce draws no random number.
        EXPECT_EQ(common::g_RandomSeed, 5u) << c.name;
    }
}

TEST_F(BehavioursTest, BounceRunsACorridorToAndFro)
{
    SetLevel(CORRIDOR);
    auto enemy = MakeEnemy(0, 0, 1, DIRECTION_PLUS_X);
    std::string cells;
    for (int i = 0; i < 8; ++i) {
        Step(*enemy, m_State->ChooseEnemyDirection(*enemy));
        cells += std::to_string(enemy->CellX);
        EXPECT_EQ(enemy->CellY, 1u);
    }
    // From column 0 it reaches 3, comes back to 0 and sets out again. Each turn happens within one
    // decision, so no cell appears twice in a row.
    EXPECT_EQ(cells, "12321012");
}

TEST_F(BehavioursTest, TurnRandomPicksAmongFreeDirectionsOnlyWhenBlocked)
{
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::uint32_t x, y;
        Direction d;
        // The free directions in order 1..4; empty: straight on or none.
        std::vector<Direction> candidates;
        Direction straight;
    } cases[] = {
        {"free ahead", CORRIDOR, 1, 1, DIRECTION_PLUS_X, {}, DIRECTION_PLUS_X},
        {"corridor end", CORRIDOR, 3, 1, DIRECTION_PLUS_X, {DIRECTION_MINUS_X}, DIRECTION_NONE},
        {"T, the way back included", CORRIDOR, 1, 1, DIRECTION_MINUS_Z,
         {DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z}, DIRECTION_NONE},
        {"enclosed", ENCLOSED, 1, 1, DIRECTION_PLUS_X, {}, DIRECTION_NONE},
    };
    for (const auto& c : cases) {
        SetLevel(c.rows);
        auto enemy = MakeEnemy(1, c.x, c.y, c.d);
        std::map<Direction, int> seen;
        // Sixty neighbouring seeds are enough to hit each candidate at least once, which the size
        // of the map confirms afterwards.
        for (std::uint32_t seed = 0; seed < 60; ++seed) {
            common::g_RandomSeed = seed;
            const Direction result = m_State->ChooseEnemyDirection(*enemy);
            ++seen[result];
            if (c.candidates.empty()) {
                EXPECT_EQ(result, c.straight) << c.name;
                EXPECT_EQ(common::g_RandomSeed, seed) << c.name;
            } else {
                // Exactly one number is drawn for a pick, even with a single candidate. More or
                // fewer draws would shift all later random choices.
                EXPECT_EQ(common::g_RandomSeed, NextSeed(seed)) << c.name;
                // The new state modulo the number of candidates is the place in the list. Seed 0
                // gives 0x3619636B, which is divisible by 3, so at the T the first candidate, -X,
                // is taken.
                EXPECT_EQ(result, c.candidates[NextSeed(seed) % c.candidates.size()]) << c.name << " seed " << seed;
            }
        }
        if (!c.candidates.empty()) {
            EXPECT_EQ(seen.size(), c.candidates.size()) << c.name << ": every free way is taken for some seed";
        }
    }
}

TEST_F(BehavioursTest, WanderPicksWithoutTurningBack)
{
    // A T-junction at (1, 1), reached along the stem from below.
    const std::vector<std::string> junction = {"...", "#.#"};
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::uint32_t x, y;
        Direction d;
        // The way back is left out as long as another way is free, and the order matters, because
        // the pick is an index into this list.
        std::vector<Direction> candidates;
        Direction deadEnd;
    } cases[] = {
        {"T from the stem", junction, 1, 1, DIRECTION_PLUS_Z, {DIRECTION_MINUS_X, DIRECTION_PLUS_X}, DIRECTION_NONE},
        // Straight on is listed twice.
        {"side opening", CORRIDOR, 1, 1, DIRECTION_PLUS_X, {DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_PLUS_X},
         DIRECTION_NONE},
        {"dead end", CORRIDOR, 3, 1, DIRECTION_PLUS_X, {}, DIRECTION_MINUS_X},
        {"enclosed", ENCLOSED, 1, 1, DIRECTION_PLUS_X, {}, DIRECTION_NONE},
    };
    for (const auto& c : cases) {
        SetLevel(c.rows);
        auto enemy = MakeEnemy(2, c.x, c.y, c.d);
        for (std::uint32_t seed = 0; seed < 60; ++seed) {
            common::g_RandomSeed = seed;
            const Direction result = m_State->ChooseEnemyDirection(*enemy);
            // With no candidate there is no draw: a dead end gives the way back, and an enclosed
            // cell gives DIRECTION_NONE.
            if (c.candidates.empty()) {
                EXPECT_EQ(result, c.deadEnd) << c.name;
                EXPECT_EQ(common::g_RandomSeed, seed) << c.name;
            } else {
                // For the T there are two candidates and seed 0 leads to an odd state, so it picks
                // the second one, +X.
                EXPECT_EQ(result, c.candidates[NextSeed(seed) % c.candidates.size()]) << c.name << " seed " << seed;
            }
        }
    }
}

TEST_F(BehavioursTest, WanderShares)
{
    const struct {
        const char* name;
        std::vector<std::string> rows;
        Direction d;
        Direction counted;
        double share;
    } cases[] = {
        {"T: left or right alike", {"...", "#.#"}, DIRECTION_PLUS_Z, DIRECTION_MINUS_X, 0.5},
        {"straight twice as likely as the side", {"#.#", "...", "###"}, DIRECTION_PLUS_X, DIRECTION_PLUS_X,
         2.0 / 3.0},
    };
    for (const auto& c : cases) {
        SetLevel(c.rows);
        auto enemy = MakeEnemy(2, 1, 1, c.d);
        // Seeded once and then left to run on, so the draws form one fixed sequence and the result
        // is the same on each run.
        common::g_RandomSeed = 12345;
        constexpr int DRAWS = 3000;
        int count = 0;
        // The enemy is not moved between draws, so each one decides on the same cell and
        // direction. With two candidates the lowest bit of the state decides, and it flips at each
        // draw, which gives exactly half.
        for (int i = 0; i < DRAWS; ++i)
            count += m_State->ChooseEnemyDirection(*enemy) == c.counted;
        EXPECT_NEAR(static_cast<double>(count) / DRAWS, c.share, 0.05) << c.name;
    }
}

TEST_F(BehavioursTest, OtherAiStandsStill)
{
    SetLevel(CORRIDOR);
    // No behaviour answers to the number 5, and the enemy stays put although the way ahead is
    // free.
    auto enemy = MakeEnemy(5, 1, 1, DIRECTION_PLUS_X);
    EXPECT_EQ(m_State->ChooseEnemyDirection(*enemy), DIRECTION_NONE);
}

// A loop around a wall; the hero went up the left side, along the top and
// down the right side, and stands at (4, 0). A wall cuts the bottom row.
const std::vector<std::string> LOOP = {".....", ".###.", "..#.."};
// The second value is the frame in which the hero entered the cell: a larger number is a newer
// mark, and 0 means never entered.
const std::vector<std::pair<CELL_POS, std::uint32_t>> LOOP_TRAIL = {
    {{0, 0}, 1}, {{0, 1}, 2}, {{0, 2}, 3}, {{1, 2}, 4}, {{2, 2}, 5},
    {{3, 2}, 6}, {{4, 2}, 7}, {{4, 1}, 8}, {{4, 0}, 9},
};

TEST_F(BehavioursTest, ChaseFollowsTheTrailSeenBehindAWall)
{
    for (const std::uint32_t ai : {3u, 4u}) {
        SetLevel(LOOP, 4, 0);
        // The marks are written after SetLevel has laid out the grid, and they rise along the loop
        // towards the hero. The start cell (1, 0) keeps 0, as the hero was never there.
        for (const auto& [cell, frame] : LOOP_TRAIL)
            m_State->GetCell(cell.X, cell.Y).HeroVisit = frame;
        // Three cells from the hero, the wall between them.
        auto enemy = MakeEnemy(ai, 1, 0, DIRECTION_MINUS_X);
        std::string path;
        std::vector<bool> chasing;
        for (int i = 0; i < 9; ++i) {
            // Set again before each decision, so a wander pick doesn't depend on how many numbers
            // were drawn earlier.
            common::g_RandomSeed = 77;
            const Direction d = m_State->ChooseEnemyDirection(*enemy);
            // Noted before the step, so entry i belongs to the cell where the decision was made
            // and not to the one it leads to.
            chasing.push_back(enemy->Chasing);
            // Has to stop the test, since Step would otherwise carry the enemy into a wall or off
            // the grid.
            ASSERT_TRUE(m_State->CanMove(enemy->CellX, enemy->CellY, d - 1)) << "ai " << ai << " step " << i;
            Step(*enemy, d);
            if (ai == 4) {
                EXPECT_NE(m_State->GetCell(enemy->CellX, enemy->CellY).HeroVisit, 0u)
                    << "a cell the hero never entered, step " << i;
            }
            path += std::to_string(enemy->CellX) + std::to_string(enemy->CellY) + " ";
        }
        // The loop leaves the wanderer a single way on, so both take the same path.
        EXPECT_EQ(path, "00 01 02 12 22 32 42 41 40 ") << "ai " << ai;
        if (ai == 4) {
            // The second decision is made at (0, 0), four cells from the hero and out of sight.
            // This behaviour keeps to the chase as long as the trail leads on.
            EXPECT_EQ(chasing, std::vector<bool>(9, true));
        } else {
            // Chooses at the cell where it started and at the next N - 2, then
            // wanders until the hero is in sight again above it.
            EXPECT_EQ(chasing, (std::vector<bool>{true, true, false, false, false, false, false, true, true}));
        }
    }
}

TEST_F(BehavioursTest, ChaseDecisions)
{
    // An open 3 x 3 grid; the enemy at the centre arrived along +X.
    const std::vector<std::string> open = {"...", "...", "..."};
    struct MARKS {
        // Marks of the four neighbours of the centre. As the enemy arrived along +X, minusX is the
        // cell it came from.
        std::uint32_t plusX, minusX, plusZ, minusZ;
    };
    const struct {
        const char* name;
        std::uint32_t powerUp;
        // At (1, 2) the hero is in the enemy's column and in sight; at (0, 0) he is on the
        // diagonal and is not.
        CELL_POS hero;
        bool wasChasing;
        // Decisions since the last turn back, which is allowed again only when more than 3 have
        // passed. 0xFFFFFFFF marks a new enemy and passes that test at once.
        std::uint32_t turnCount;
        MARKS marks;
        // A chase can be on while the wander picks the way: with no usable mark, or a turn back
        // that is still refused, this stays true and the direction comes from the random pick.
        bool chasing;
        // DIRECTION_NONE: the wander's pick.
        Direction expected;
    } cases[] = {
        {"newest mark", POWER_UP_NONE, {1, 2}, false, 0xFFFFFFFF, {5, 3, 9, 7}, true, DIRECTION_PLUS_Z},
        {"ties keep the first neighbour", POWER_UP_NONE, {1, 2}, false, 7, {9, 3, 9, 7}, true, DIRECTION_PLUS_X},
        {"out of sight", POWER_UP_NONE, {0, 0}, false, 7, {5, 3, 9, 7}, false, DIRECTION_NONE},
        {"no trail around", POWER_UP_NONE, {1, 2}, false, 7, {0, 0, 0, 0}, true, DIRECTION_NONE},
        {"a new enemy turns back at once", POWER_UP_NONE, {1, 2}, false, 0xFFFFFFFF, {1, 9, 2, 3}, true,
         DIRECTION_MINUS_X},
        {"no turning back after 3 decisions", POWER_UP_NONE, {1, 2}, true, 3, {1, 9, 2, 3}, true, DIRECTION_NONE},
        {"turning back after 4 decisions", POWER_UP_NONE, {1, 2}, true, 4, {1, 9, 2, 3}, true, DIRECTION_MINUS_X},
        {"shield: no start", ITEM_SHIELD, {1, 2}, false, 7, {5, 3, 9, 7}, false, DIRECTION_NONE},
        {"shield: the chase ends", ITEM_SHIELD, {0, 0}, true, 7, {5, 3, 9, 7}, false, DIRECTION_NONE},
        {"attack: flee to the oldest mark", ITEM_ATTACK, {1, 2}, false, 7, {5, 8, 9, 2}, true, DIRECTION_MINUS_Z},
        {"attack: a never entered neighbour", ITEM_ATTACK, {1, 2}, false, 7, {5, 8, 9, 0}, true, DIRECTION_NONE},
    };
    for (const auto& c : cases) {
        SetLevel(open, c.hero.X, c.hero.Y);
        // Comes after SetLevel, which sets the power-up back to none.
        m_State->PowerUpState = c.powerUp;
        m_State->GetCell(2, 1).HeroVisit = c.marks.plusX;
        m_State->GetCell(0, 1).HeroVisit = c.marks.minusX;
        m_State->GetCell(1, 2).HeroVisit = c.marks.plusZ;
        m_State->GetCell(1, 0).HeroVisit = c.marks.minusZ;
        auto enemy = MakeEnemy(4, 1, 1, DIRECTION_PLUS_X);
        enemy->Chasing = c.wasChasing;
        // A running chase must have a count above zero to look as it does after its first
        // decision.
        enemy->ChasedCells = c.wasChasing ? 1 : 0;
        enemy->TurnCount = c.turnCount;

        Direction expected = c.expected;
        // The wander is asked directly with the same seed, so the table doesn't depend on the
        // generator's numbers.
        if (expected == DIRECTION_NONE) {
            common::g_RandomSeed = 31;
            expected = m_State->AiWander(*enemy);
        }
        // The call above may have drawn a number, so the seed is put back to let the decision make
        // the same pick.
        common::g_RandomSeed = 31;
        const Direction result = m_State->ChooseEnemyDirection(*enemy);
        EXPECT_EQ(result, expected) << c.name;
        EXPECT_EQ(enemy->Chasing, c.chasing) << c.name;
        // A turn back sets the count to 0 and any other result adds one, also when the wander
        // chose: 7 becomes 8. For a new enemy 0xFFFFFFFF + 1 wraps to 0, so its count starts
        // properly with the first decision.
        EXPECT_EQ(enemy->TurnCount, result == DIRECTION_MINUS_X ? 0u : c.turnCount + 1) << c.name;
    }
}

} // namespace
