// The level state without a device: the reachability search, picking cells
// from the fixed random table, the item thresholds, lives, the direction
// helpers and the angle blend.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/gameplay/AngleSmoother.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/RandomTable.hpp"
#include "tests/game/gameplay/GridFixture.hpp"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

using gameplaytest::SetGrid;

std::vector<std::pair<std::uint32_t, std::uint32_t>> Pairs(const std::vector<CELL_POS>& cells)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (const CELL_POS& cell : cells)
        pairs.emplace_back(cell.X, cell.Y);
    return pairs;
}

TEST(GameplayStateTest, ReachableCellsInDiscoveryOrder)
{
    struct CASE {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
    };
    const std::vector<CASE> cases = {
        // Neighbours -x, +x, -y, +y of the cell last pushed.
        {"open", {"...", ".S.", "..."}, {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}},
        {"corridor", {"S..#."}, {{1, 0}, {2, 0}}},
        {"walled in", {"#.#", "###", "#S#"}, {}},
        {"single cell", {"S"}, {}},
        {"around a wall", {"..", "#.", "S."}, {{1, 0}, {1, 1}, {1, 2}, {0, 2}}},
    };
    for (const CASE& c : cases) {
        GameplayScreen_pimpl state(0, 0);
        SetGrid(state, c.rows);
        state.FindReachableCells();
        EXPECT_EQ(Pairs(state.ReachableCells), c.expected) << c.name;
    }
}

TEST(GameplayStateTest, RandomTablePicks)
{
    struct CASE {
        std::uint32_t length;
        std::uint32_t salt;
        std::uint32_t attempt;
        std::uint32_t expected;
    };
    // floor(r x (n - 1) + 0.5) with r the entry (salt x 10 + attempt) mod 100.
    const CASE cases[] = {
        {1, 3, 4, 0},    {11, 0, 0, 9},  {11, 0, 2, 0},   {11, 1, 1, 10},
        {100, 8, 3, 92}, {50, 12, 0, 32}, {7, 9, 9, 1},    {2, 0, 5, 0},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(PickRandomIndex(c.length, c.salt, c.attempt), c.expected)
            << c.length << " " << c.salt << " " << c.attempt;
    EXPECT_FALSE(PickRandomIndex(0, 0, 0).has_value());
    EXPECT_FLOAT_EQ(g_RandomTable[35], 0.00463881f);
    EXPECT_FLOAT_EQ(g_RandomTable[99], 0.125278f);
}

TEST(GameplayStateTest, PickingFromTheReachableCells)
{
    GameplayScreen_pimpl state(0, 0);
    SetGrid(state, {"S..........."});
    state.FindReachableCells();
    ASSERT_EQ(state.ReachableCells.size(), 11u);
    const auto any = [](std::uint32_t, std::uint32_t) { return true; };
    // Salt 0, try 0: entry 9 of the list, the cell x = 10.
    EXPECT_EQ(state.PickReachableCell(0, any)->X, 10u);
    // The same pick every time.
    EXPECT_EQ(state.PickReachableCell(0, any)->X, 10u);

    // Try 0 refused: try 1 (r = 0.305094) gives entry 3, the cell x = 4.
    const auto notTen = [](std::uint32_t x, std::uint32_t) { return x != 10; };
    EXPECT_EQ(state.PickReachableCell(0, notTen)->X, 4u);

    // Ten refused tries fall back to the first passing cell in list order.
    const auto onlyTwo = [](std::uint32_t x, std::uint32_t) { return x == 2; };
    EXPECT_EQ(state.PickReachableCell(0, onlyTwo)->X, 2u);

    const auto none = [](std::uint32_t, std::uint32_t) { return false; };
    EXPECT_FALSE(state.PickReachableCell(0, none).has_value());

    state.ReachableCells.clear();
    EXPECT_FALSE(state.PickReachableCell(0, any).has_value());

    // Without a hero every cell without an item is free for an item.
    EXPECT_TRUE(state.IsFreeItemCell(3, 0));
    EXPECT_TRUE(state.IsAwayFromHero(0, 0));
}

TEST(GameplayStateTest, ItemThresholds)
{
    struct CASE {
        std::uint32_t points;
        std::uint32_t items;
        std::vector<std::uint32_t> expected;
    };
    const std::vector<CASE> cases = {
        {30, 2, {7, 15, 22}},
        {9, 0, {4}},
        {3, 3, {0, 1, 1, 2}},
    };
    for (const CASE& c : cases) {
        GameplayScreen_pimpl state(0, 0);
        state.PointsTotal = c.points;
        state.LevelItems.assign(c.items, ITEM_LIFE);
        state.ComputeItemThresholds();
        EXPECT_EQ(state.ItemThresholds, c.expected) << c.points;
    }
}

TEST(GameplayStateTest, NewStateAndLives)
{
    START_LIVE_COUNT = 3;
    CAMERA_SMOOTH_TIME = 0.25f;
    {
        GameplayScreen_pimpl state(1, 4);
        EXPECT_EQ(g_CurrentGameplay, &state);
        EXPECT_EQ(state.Width, 0xFFFFFFFFu);
        EXPECT_EQ(state.Lives, 3u);
        EXPECT_EQ(state.PowerUpState, POWER_UP_NONE);
        EXPECT_EQ(state.Heading, DIRECTION_PLUS_Z);
        EXPECT_EQ(state.CameraTarget.SmoothTime, 0.25f);
        state.SetLives(7);
        EXPECT_EQ(state.Lives, 5u);
        EXPECT_EQ(state.LivesText, L"5");
        state.SetLives(2);
        EXPECT_EQ(state.LivesText, L"2");
    }
    EXPECT_EQ(g_CurrentGameplay, nullptr);
}

TEST(GameplayStateTest, SightReachesAlongRowsAndColumnsOnBothSides)
{
    START_LIVE_COUNT = 3;
    LOS_MAX_DIST = 3;
    const GameplayScreen_pimpl state(0, 0);
    const struct {
        CELL_POS Hero;
        bool Seen;
    } cases[] = {
        {{8, 4}, true},   // three to the right
        {{2, 4}, true},   // three to the left: no unsigned wrap hides it
        {{9, 4}, false},  // four to the right
        {{1, 4}, false},  // four to the left
        {{5, 1}, true},   // three below
        {{5, 7}, true},   // three above
        {{5, 0}, false},  // four below
        {{6, 5}, false},  // diagonal
        {{5, 4}, true},   // the same cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(state.HasLineOfSight(c.Hero, {5, 4}), c.Seen) << c.Hero.X << "," << c.Hero.Y;
}

TEST(GameplayStateTest, Directions)
{
    struct CASE {
        Direction d;
        int dx;
        int dz;
        float yaw;
        Direction opposite;
    };
    const CASE cases[] = {
        {DIRECTION_NONE, 0, 0, 0.0f, DIRECTION_NONE},
        {DIRECTION_MINUS_X, -1, 0, PI, DIRECTION_PLUS_X},
        {DIRECTION_PLUS_X, 1, 0, 0.0f, DIRECTION_MINUS_X},
        {DIRECTION_PLUS_Z, 0, 1, PI / 2.0f, DIRECTION_MINUS_Z},
        {DIRECTION_MINUS_Z, 0, -1, 3.0f * PI / 2.0f, DIRECTION_PLUS_Z},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(DirectionDX(c.d), c.dx) << c.d;
        EXPECT_EQ(DirectionDZ(c.d), c.dz) << c.d;
        EXPECT_FLOAT_EQ(DirectionYaw(c.d), c.yaw) << c.d;
        EXPECT_EQ(OppositeDirection(c.d), c.opposite) << c.d;
    }
}

TEST(GameplayStateTest, AnglesBlendTheShorterWay)
{
    struct CASE {
        float a;
        float b;
        float s;
        float expected;
    };
    const CASE cases[] = {
        {0.5f, 1.5f, 0.5f, 1.0f},
        // Across 0 both ways, a negative result raised by 2 pi.
        {0.25f, 2.0f * PI - 0.25f, 0.5f, 0.0f},
        {0.25f, 2.0f * PI - 0.25f, 0.75f, 2.0f * PI - 0.125f},
        {2.0f * PI - 0.5f, 0.5f, 0.75f, 0.25f},
    };
    for (const CASE& c : cases)
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.s), c.expected, 1e-5f) << c.a << " " << c.b << " " << c.s;

    AngleSmoother smoother;
    smoother.SetTarget(1.0f, 0.0f, 3.0f);
    EXPECT_FALSE(smoother.Blending);
    EXPECT_EQ(smoother.Evaluate(3.0f), 1.0f);
    smoother.SetTarget(2.0f, 2.0f, 10.0f);
    EXPECT_TRUE(smoother.Blending);
    // Half way in time is half way by the smoothstep.
    EXPECT_NEAR(smoother.Evaluate(11.0f), 1.5f, 1e-5f);
    EXPECT_NEAR(smoother.Evaluate(10.5f), 1.0f + 0.15625f, 1e-5f);
    EXPECT_EQ(smoother.Evaluate(12.0f), 2.0f);
    EXPECT_FALSE(smoother.Blending);
}

} // namespace
