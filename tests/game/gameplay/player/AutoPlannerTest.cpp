// The automated player's planner on small hand-made levels: the relative
// arrow keys, the way to the nearest item (also through the teleport), the
// enemies' reach by behaviour, keeping away from enemies and from dead ends
// they close, and the power-ups that make enemies harmless.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/game/gameplay/player/ArrowKeys.hpp"
#include "tests/game/gameplay/player/AutoPlanner.hpp"

namespace {

using playertest::AutoPlanner;
using playertest::PLAY_SNAPSHOT;
using playertest::SNAPSHOT_ENEMY;

// '#' walls, '.' points, 'S' the hero standing, '1' and '2' the teleport pair
// (each leaving by its first free way: +X, -X, +Z, -Z), anything else free.
// The first line is the top row, y = Height - 1.
PLAY_SNAPSHOT Level(const std::vector<std::string>& rows)
{
    PLAY_SNAPSHOT s;
    s.Height = static_cast<std::uint32_t>(rows.size());
    s.Width = static_cast<std::uint32_t>(rows[0].size());
    s.Blocked.assign(s.Width * s.Height, 0);
    for (std::uint32_t line = 0; line < s.Height; ++line) {
        const std::uint32_t y = s.Height - 1 - line;
        for (std::uint32_t x = 0; x < s.Width; ++x) {
            const char c = rows[line][x];
            if (c == '#')
                s.Blocked[y * s.Width + x] = 1;
            else if (c == '.')
                s.Items.push_back({x, y, 0});
            else if (c == 'S')
                s.Hero = {x, y, DIRECTION_NONE, 0.0f};
            else if (c == '1')
                s.Teleport.X1 = x, s.Teleport.Y1 = y, s.HasTeleport = true;
            else if (c == '2')
                s.Teleport.X2 = x, s.Teleport.Y2 = y;
        }
    }
    const auto exitOf = [&s](std::uint32_t x, std::uint32_t y) {
        for (const Direction d : {DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z}) {
            const auto nx = static_cast<std::int64_t>(x) + DirectionDX(d);
            const auto ny = static_cast<std::int64_t>(y) + DirectionDZ(d);
            if (nx >= 0 && ny >= 0 && nx < s.Width && ny < s.Height && s.Blocked[ny * s.Width + nx] == 0)
                return d;
        }
        return DIRECTION_NONE;
    };
    s.Teleport.Exit1 = exitOf(s.Teleport.X1, s.Teleport.Y1);
    s.Teleport.Exit2 = exitOf(s.Teleport.X2, s.Teleport.Y2);
    return s;
}

SNAPSHOT_ENEMY Enemy(std::uint32_t x, std::uint32_t y, Direction d, std::uint32_t ai, float speed = 2.0f)
{
    return {{x, y, d, 0.0f}, speed, ai};
}

TEST(ArrowKeysTest, TheKeysFollowTheHeadingOnlyWhileTheCameraTurns)
{
    struct CASE {
        Direction Heading;
        Direction Left, Right, Up, Down;
    };
    const CASE cases[] = {
        {DIRECTION_PLUS_Z, DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
        {DIRECTION_MINUS_Z, DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z},
        {DIRECTION_MINUS_X, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z, DIRECTION_MINUS_X, DIRECTION_PLUS_X},
        {DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z, DIRECTION_PLUS_X, DIRECTION_MINUS_X},
        {DIRECTION_NONE, DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.Heading);
        const std::pair<std::uint32_t, Direction> keys[] = {
            {VK_LEFT, c.Left}, {VK_RIGHT, c.Right}, {VK_UP, c.Up}, {VK_DOWN, c.Down}};
        for (const auto& [vk, d] : keys) {
            EXPECT_EQ(playertest::DirectionOfArrowKey(vk, c.Heading, true), d);
            EXPECT_EQ(playertest::ArrowKeyFor(d, c.Heading, true), vk);
        }
        EXPECT_EQ(playertest::ArrowKeyFor(DIRECTION_MINUS_X, c.Heading, false), VK_LEFT);
        EXPECT_EQ(playertest::ArrowKeyFor(DIRECTION_MINUS_Z, c.Heading, false), VK_DOWN);
    }
    EXPECT_EQ(playertest::DirectionOfArrowKey('P', DIRECTION_PLUS_Z, true), DIRECTION_NONE);
}

TEST(AutoPlannerTest, GoesForTheNearestItem)
{
    PLAY_SNAPSHOT s = Level({"#########",
                             "#.     .#",
                             "#   S   #",
                             "#      .#",
                             "#########"});
    AutoPlanner planner;
    const Direction d = planner.Plan(s);
    EXPECT_EQ(planner.GetTargetCell(), 1 * 9 + 7);
    EXPECT_TRUE(d == DIRECTION_PLUS_X || d == DIRECTION_MINUS_Z) << d;
    EXPECT_EQ(AutoPlanner::KeyToPress(s, d), d) << "a standing hero starts at once";
}

TEST(AutoPlannerTest, TakesTheTeleportToAWalledOffItem)
{
    PLAY_SNAPSHOT s = Level({"#########",
                             "#S 1#2 .#",
                             "#   #   #",
                             "#########"});
    AutoPlanner planner;
    EXPECT_EQ(planner.Plan(s), DIRECTION_PLUS_X);

    // Swimming into the teleport: the choice waits for the far side.
    s.Hero = {2, 2, DIRECTION_PLUS_X, 0.5f};
    EXPECT_EQ(planner.Plan(s), DIRECTION_PLUS_X);
    EXPECT_EQ(AutoPlanner::KeyToPress(s, DIRECTION_MINUS_Z), DIRECTION_NONE);
}

TEST(AutoPlannerTest, KeysOnlyWhatTheHeroWouldNotDoByItself)
{
    PLAY_SNAPSHOT s = Level({"#####",
                             "#   #",
                             "#   #",
                             "#####"});
    s.Hero = {1, 1, DIRECTION_PLUS_X, 0.3f};
    // At (2, 1): straight on is free, so is +Z; -Z is a wall.
    EXPECT_EQ(AutoPlanner::KeyToPress(s, DIRECTION_PLUS_X), DIRECTION_NONE);
    EXPECT_EQ(AutoPlanner::KeyToPress(s, DIRECTION_PLUS_Z), DIRECTION_PLUS_Z);
    s.HeroWanted = DIRECTION_PLUS_Z;
    EXPECT_EQ(AutoPlanner::KeyToPress(s, DIRECTION_PLUS_Z), DIRECTION_NONE);
    EXPECT_EQ(AutoPlanner::KeyToPress(s, DIRECTION_PLUS_X), DIRECTION_PLUS_X) << "the queued turn has to be replaced";
    s.HeroWanted = DIRECTION_MINUS_Z;
    EXPECT_EQ(AutoPlanner::KeyToPress(s, DIRECTION_PLUS_X), DIRECTION_NONE) << "a blocked queued way is not taken";
    EXPECT_EQ(AutoPlanner::KeyToPress(s, DIRECTION_MINUS_X), DIRECTION_MINUS_X);
}

TEST(AutoPlannerTest, EnemiesReachCellsByTheirBehaviour)
{
    // A corridor from x = 1 to 9 with a side branch up from x = 5.
    const std::vector<std::string> rows = {"###########",
                                           "#####.#####",
                                           "#         #",
                                           "###########"};
    const auto at = [](const std::vector<float>& danger, std::uint32_t x, std::uint32_t y) {
        return danger[y * 11 + x];
    };
    struct CASE {
        std::uint32_t AI;
        bool ReachesBranch;
        // Seconds to x = 2, behind it.
        float Behind;
    };
    // An enemy at x = 3 swimming +X at 2 cells per second, touching from 0.3
    // seconds before it gets to a centre: AI 0 and 1 turn back at the far
    // wall, AI 2 in the dead end of the branch, a chaser at the next cell.
    const CASE cases[] = {{0, false, 6.5f}, {1, false, 6.5f}, {2, true, 3.5f}, {4, true, 1.5f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.AI);
        PLAY_SNAPSHOT s = Level(rows);
        s.Enemies.push_back(Enemy(3, 1, DIRECTION_PLUS_X, c.AI));
        AutoPlanner planner;
        planner.Plan(s);
        const std::vector<float>& danger = planner.GetDanger();
        EXPECT_EQ(at(danger, 3, 1), 0.0f);
        EXPECT_NEAR(at(danger, 4, 1), 0.5f - 0.3f, 1e-4f);
        EXPECT_NEAR(at(danger, 9, 1), 3.0f - 0.3f, 1e-4f);
        EXPECT_EQ(std::isfinite(at(danger, 5, 2)), c.ReachesBranch);
        EXPECT_NEAR(at(danger, 2, 1), c.Behind - 0.3f, 1e-4f);
    }

    PLAY_SNAPSHOT standing = Level(rows);
    standing.Enemies.push_back(Enemy(3, 1, DIRECTION_NONE, 2));
    AutoPlanner planner;
    planner.Plan(standing);
    EXPECT_EQ(at(planner.GetDanger(), 3, 1), 0.0f);
    EXPECT_FALSE(std::isfinite(at(planner.GetDanger(), 4, 1))) << "an enemy without a way never moves";
}

// Points left and right of the hero in a corridor, an enemy coming from the
// right towards the nearer one.
PLAY_SNAPSHOT HeadOn(std::uint32_t powerUp, float powerUpTime)
{
    PLAY_SNAPSHOT s = Level({"##############",
                             "#.   S  .    #",
                             "##############"});
    s.Enemies.push_back(Enemy(11, 1, DIRECTION_MINUS_X, 0));
    s.PowerUpState = powerUp;
    s.PowerUpTime = powerUpTime;
    return s;
}

TEST(AutoPlannerTest, AvoidsAnEnemyComingHeadOnUnlessItIsHarmless)
{
    struct CASE {
        std::uint32_t PowerUp;
        float Time;
        Direction Expected;
    };
    const CASE cases[] = {
        {9, 0.0f, DIRECTION_MINUS_X},  {2, 10.0f, DIRECTION_PLUS_X}, {3, 10.0f, DIRECTION_PLUS_X},
        {7, 10.0f, DIRECTION_PLUS_X},  {2, 0.5f, DIRECTION_MINUS_X}, {4, 10.0f, DIRECTION_MINUS_X},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PowerUp << " " << c.Time);
        AutoPlanner planner;
        EXPECT_EQ(planner.Plan(HeadOn(c.PowerUp, c.Time)), c.Expected);
    }
}

TEST(AutoPlannerTest, LeavesAnItemInADeadEndAnEnemyIsClosing)
{
    // The near point lies at the end of a dead end whose mouth a chaser
    // reaches after the hero has passed it but before it is back; the far
    // one lies on a loop.
    PLAY_SNAPSHOT s = Level({"###############",
                             "###.###########",
                             "### ###########",
                             "    S         #",
                             "######### ###.#",
                             "#########     #",
                             "###############"});
    AutoPlanner planner;
    EXPECT_EQ(planner.Plan(s), DIRECTION_MINUS_X) << "nothing threatens the dead end yet";

    EXPECT_EQ(planner.GetTargetCell(), 5 * 15 + 3);

    s.Enemies.push_back(Enemy(0, 3, DIRECTION_PLUS_X, 4, 1.8f));
    EXPECT_EQ(planner.Plan(s), DIRECTION_PLUS_X);
    EXPECT_EQ(planner.GetTargetCell(), 2 * 15 + 13);
}

TEST(AutoPlannerTest, FleesFromAChaserWhenNoItemIsSafe)
{
    PLAY_SNAPSHOT s = Level({"##########",
                             "#        #",
                             "# ###### #",
                             "#S      .#",
                             "##########"});
    s.Enemies.push_back(Enemy(6, 1, DIRECTION_MINUS_X, 4, 1.8f));
    AutoPlanner planner;
    const Direction d = planner.Plan(s);
    EXPECT_EQ(planner.GetTargetCell(), -1);
    EXPECT_EQ(d, DIRECTION_PLUS_Z) << "up the loop, away from the chaser";
}

TEST(AutoPlannerTest, HuntsEnemiesWithinReachUnderAttack)
{
    PLAY_SNAPSHOT s = Level({"###########",
                             "#   S    .#",
                             "#         #",
                             "###########"});
    s.Enemies.push_back(Enemy(1, 2, DIRECTION_MINUS_Z, 2, 1.2f));
    struct CASE {
        float AttackLeft;
        std::int64_t Target;
        Direction Way;
    };
    // Three cells to the enemy, five to the point.
    const CASE cases[] = {{8.0f, 2 * 11 + 1, DIRECTION_MINUS_X}, {1.5f, 2 * 11 + 9, DIRECTION_PLUS_X}};
    for (const CASE& c : cases) {
        s.PowerUpState = 3;
        s.PowerUpTime = c.AttackLeft;
        AutoPlanner planner;
        EXPECT_EQ(planner.Plan(s), c.Way) << c.AttackLeft;
        EXPECT_EQ(planner.GetTargetCell(), c.Target) << c.AttackLeft;
    }
}

// A point in the middle of a lane of three cells that a crab sweeps from end
// to end; the lane opens below the point only. No unprotected visit is safe.
PLAY_SNAPSHOT GuardedLane(const char* bottomRow)
{
    PLAY_SNAPSHOT s = Level({"#########",
                             "###   ###",
                             "#### ####",
                             bottomRow,
                             "#########"});
    s.Items.push_back({4, 3, 0});
    s.Enemies.push_back(Enemy(3, 3, DIRECTION_PLUS_X, 0, 1.6f));
    return s;
}

TEST(AutoPlannerTest, WaitsBesideAGuardedItemThenBravesTheGuard)
{
    PLAY_SNAPSHOT s = GuardedLane("#S      #");
    s.Hero = {4, 1, DIRECTION_PLUS_X, 0.5f};
    AutoPlanner planner;
    EXPECT_EQ(planner.Plan(s), DIRECTION_MINUS_X) << "back to the mouth of the lane";
    EXPECT_EQ(planner.GetTargetCell(), -1);

    s.Hero = {4, 2, DIRECTION_MINUS_Z, 0.5f};
    s.Now = 10.0f;
    planner.Plan(s);
    EXPECT_EQ(planner.GetTargetCell(), -1) << "still waiting";
    s.Now = 10.0f + AutoPlanner::STUCK_SECONDS + 1.0f;
    EXPECT_EQ(planner.Plan(s), DIRECTION_PLUS_Z);
    EXPECT_EQ(planner.GetTargetCell(), 3 * 9 + 4) << "nothing taken for long: the point is worth a life";
}

TEST(AutoPlannerTest, TakesTheGuardedItemFirstWhileProtected)
{
    struct CASE {
        std::uint32_t PowerUp;
        float Time;
        std::int64_t Target;
    };
    const CASE cases[] = {{9, 0.0f, 1 * 9 + 7}, {2, 10.0f, 3 * 9 + 4}, {7, 6.0f, 3 * 9 + 4}, {2, 2.0f, 1 * 9 + 7}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PowerUp << " " << c.Time);
        PLAY_SNAPSHOT s = GuardedLane("#S     .#");
        s.PowerUpState = c.PowerUp;
        s.PowerUpTime = c.Time;
        AutoPlanner planner;
        planner.Plan(s);
        EXPECT_EQ(planner.GetTargetCell(), c.Target);
    }
}

} // namespace
