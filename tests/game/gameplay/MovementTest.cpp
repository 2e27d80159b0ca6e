// The hero's way through small levels: queued keys at cell centres, walls,
// teleports, the camera heading, the touches with enemies under each power-up,
// and long frames giving what many short ones give.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/engine/MeshEntity.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/gameplay/Teleport.hpp"
#include "tests/game/gameplay/PlayFixture.hpp"

namespace {

using gameplaytest::FRAME_TIME;

constexpr float PI = std::numbers::pi_v<float>;

class MovementTest : public gameplaytest::PlayFixture {};

// A corridor on row 3 with a way down at column 3 to a dead end; the point
// at (5, 1) is walled in, so the level is never won.
const std::vector<std::string> JUNCTION = {
    "#######",
    "#S....#",
    "###.###",
    "###.#.#",
    "#######",
};

TEST_F(MovementTest, QueuedKeyWaitsForAFreeWayAtTheCentre)
{
    GameplayScreen_pimpl& level = Play(JUNCTION);
    HeroUnit& hero = Hero();
    Key(VK_RIGHT);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_PLUS_X);
    EXPECT_EQ(hero.Progress, 0.0f);
    Frame();
    Key(VK_DOWN);
    EXPECT_EQ(hero.WantedDirection, DIRECTION_MINUS_Z);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_PLUS_X);

    // (2, 2) is a wall: the hero goes on and the key stays queued.
    while (hero.CellX == 1)
        Frame();
    EXPECT_EQ(hero.CellX, 2u);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_PLUS_X);
    EXPECT_EQ(hero.WantedDirection, DIRECTION_MINUS_Z);
    while (hero.CellX == 2)
        Frame();
    EXPECT_EQ(hero.CellX, 3u);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_MINUS_Z);
    EXPECT_EQ(hero.WantedDirection, DIRECTION_NONE);

    // At the dead end it stops on the centre; a blocked key does nothing, a free one starts it at once.
    ASSERT_TRUE(RunTo(3, 1));
    EXPECT_EQ(hero.GetDirection(), DIRECTION_NONE);
    Frame();
    EXPECT_EQ(hero.CellY, 1u);
    EXPECT_EQ(hero.Progress, 0.0f);
    EXPECT_GT(level.GetCell(3, 1).HeroVisit, level.GetCell(3, 2).HeroVisit);
    EXPECT_GT(level.GetCell(3, 2).HeroVisit, level.GetCell(2, 3).HeroVisit);
    Key(VK_LEFT);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_NONE);
    Key(VK_UP);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_PLUS_Z);
    EXPECT_EQ(hero.Progress, 0.0f);
}

TEST_F(MovementTest, TheItemAheadGoesWhenTheProgressCrossesTheThreshold)
{
    GameplayScreen_pimpl& level = Play(JUNCTION);
    Key(VK_RIGHT);
    // 1/32 of a cell a frame: 19 frames stay below 0.6, the 20th crosses it.
    for (int i = 0; i < 19; ++i)
        Frame();
    EXPECT_EQ(level.PointsCollected, 0u);
    EXPECT_NE(level.GetCell(2, 3).Item, nullptr);
    Frame();
    EXPECT_EQ(level.PointsCollected, 1u);
    EXPECT_EQ(level.GetCell(2, 3).Item, nullptr);
    EXPECT_EQ(Hero().CellX, 1u);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(Hero().CellX, 2u);
    EXPECT_EQ(level.PointsCollected, 1u);
}

// Teleport 1 at (3, 3) leads out -X, teleport 2 at (5, 1) leads out -X too.
const std::vector<std::string> TELEPORTS = {
    "#######",
    "#S.@#.#",
    "#######",
    "#. ..@#",
    "#######",
};

TEST_F(MovementTest, TeleportJumpsOnceFacingTheExit)
{
    // A teleport always sets the heading, even where a reversal would keep it.
    DO_NOT_TURN_BACK_CAMERA = true;
    GameplayScreen_pimpl& level = Play(TELEPORTS);
    ASSERT_TRUE(level.Teleport);
    EXPECT_EQ(level.Teleport->Exit1, DIRECTION_MINUS_X);
    EXPECT_EQ(level.Teleport->Exit2, DIRECTION_MINUS_X);
    HeroUnit& hero = Hero();
    Key(VK_RIGHT);
    EXPECT_EQ(level.Heading, DIRECTION_PLUS_X);
    Frame();
    Key(VK_UP);
    while (hero.CellY == 3)
        Frame();
    EXPECT_EQ(hero.CellX, 5u);
    EXPECT_EQ(hero.CellY, 1u);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_MINUS_X);
    EXPECT_EQ(hero.Progress, 0.0f);
    EXPECT_EQ(hero.WantedDirection, DIRECTION_NONE);
    EXPECT_EQ(level.Heading, DIRECTION_MINUS_X);
    EXPECT_EQ(level.GetCell(5, 1).HeroVisit, frame::g_FrameNumber);
    EXPECT_EQ(level.GetCell(3, 3).HeroVisit, frame::g_FrameNumber);
    EXPECT_NEAR(level.CameraYaw.Evaluate(g_GameTimer.GetTotal() + 1.0f), 3.0f * PI / 2.0f, 1e-5f);
    EXPECT_TRUE(TakeSound(L"Sound_Teleport"));

    // Leaving the arrival cell does not jump back; the hero runs to the wall.
    for (int i = 0; i < 4 * 64; ++i)
        Frame();
    EXPECT_FALSE(TakeSound(L"Sound_Teleport"));
    EXPECT_EQ(hero.CellX, 1u);
    EXPECT_EQ(hero.CellY, 1u);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_NONE);

    // The way back in through teleport 2 comes out of teleport 1.
    Key(VK_RIGHT);
    while (hero.CellY == 1)
        Frame();
    EXPECT_EQ(hero.CellX, 3u);
    EXPECT_EQ(hero.CellY, 3u);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_MINUS_X);
    EXPECT_TRUE(TakeSound(L"Sound_Teleport"));
}

TEST_F(MovementTest, HeadingRule)
{
    struct CASE {
        bool keepOnReversal;
        Direction heading;
        Direction next;
        Direction expected;
    };
    const CASE cases[] = {
        {false, DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_MINUS_X},
        {false, DIRECTION_PLUS_Z, DIRECTION_PLUS_X, DIRECTION_PLUS_X},
        {true, DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_PLUS_X},
        {true, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z},
        {true, DIRECTION_PLUS_Z, DIRECTION_MINUS_X, DIRECTION_MINUS_X},
        {true, DIRECTION_MINUS_Z, DIRECTION_PLUS_X, DIRECTION_PLUS_X},
        {false, DIRECTION_MINUS_Z, DIRECTION_NONE, DIRECTION_MINUS_Z},
    };
    GameplayScreen_pimpl& level = Play(JUNCTION);
    for (const CASE& c : cases) {
        DO_NOT_TURN_BACK_CAMERA = c.keepOnReversal;
        level.Heading = c.heading;
        level.CameraYaw.SetTarget(0.25f, 0.0f, 0.0f);
        level.ApplyHeadingRule(c.next);
        EXPECT_EQ(level.Heading, c.expected) << c.keepOnReversal << c.heading << c.next;
        // The yaw blends to pi/2 minus the heading's yaw.
        const float yaw = c.expected == c.heading ? 0.25f
                                                  : common::WrapAngle(PI / 2.0f - DirectionYaw(c.expected));
        EXPECT_NEAR(level.CameraYaw.Evaluate(g_GameTimer.GetTotal() + 1.0f), yaw, 1e-5f)
            << c.keepOnReversal << c.heading << c.next;
    }
}

TEST_F(MovementTest, FindExitDirectionTakesTheFirstFreeWay)
{
    GameplayScreen_pimpl& level = Play({
        "#####",
        "#S  #",
        "## ##",
        "#. ##",
        "#####",
    });
    EXPECT_EQ(level.FindExitDirection(1, 3), DIRECTION_PLUS_X);
    EXPECT_EQ(level.FindExitDirection(3, 3), DIRECTION_MINUS_X);
    EXPECT_EQ(level.FindExitDirection(2, 2), DIRECTION_PLUS_Z);
    EXPECT_EQ(level.FindExitDirection(1, 1), DIRECTION_PLUS_X);
    EXPECT_EQ(level.FindExitDirection(0, 0), DIRECTION_NONE);
}

TEST_F(MovementTest, ContactOutcomeUnderEachPowerUp)
{
    struct CASE {
        std::uint32_t powerUp;
        bool invincible;
        bool heroDies;
        bool enemyDefeated;
    };
    const CASE cases[] = {
        {POWER_UP_NONE, false, true, false}, {POWER_UP_NONE, true, false, false},
        {ITEM_SPEED, false, true, false},    {ITEM_SPEED, true, false, false},
        {ITEM_SHIELD, false, false, false},  {ITEM_SHIELD, true, false, false},
        {ITEM_FREEZE, false, false, false},  {ITEM_FREEZE, true, false, false},
        {ITEM_ATTACK, false, false, true},   {ITEM_ATTACK, true, false, true},
    };
    for (const CASE& c : cases) {
        GameplayScreen_pimpl& level = Play(JUNCTION);
        g_Invincible = c.invincible;
        if (c.powerUp != POWER_UP_NONE)
            level.EnterPowerUp(c.powerUp);
        // 0.4 apart along the row.
        EnemyUnit& enemy = AddEnemy(L"Rock", 2, 3, DIRECTION_MINUS_X);
        enemy.Progress = 0.6f;
        // A second one that would touch as well, so one death stops the tests.
        AddEnemy(L"Rock", 1, 3, DIRECTION_NONE);
        TakeAllSounds();
        EXPECT_EQ(Frame(), SCREEN_CONTINUE);
        EXPECT_EQ(Hero().Active, !c.heroDies) << c.powerUp << c.invincible;
        EXPECT_EQ(Hero().GetEntity()->Visible, !c.heroDies) << c.powerUp << c.invincible;
        EXPECT_EQ(TakeSound(L"Sound_Defeated"), c.heroDies) << c.powerUp << c.invincible;
        EXPECT_FALSE(TakeSound(L"Sound_GameOver"));
        EXPECT_EQ(level.Lives, 3u);
        EXPECT_EQ(level.Enemies.size(), c.enemyDefeated ? 0u : 2u) << c.powerUp << c.invincible;
        EXPECT_EQ(level.Score, c.enemyDefeated ? 14u : 0u) << c.powerUp << c.invincible;
        EXPECT_EQ(TakeSound(L"Sound_Defeat"), c.enemyDefeated) << c.powerUp << c.invincible;
        EXPECT_EQ(level.TimedEffects.size(), c.heroDies ? 1u : c.enemyDefeated ? 2u : 0u)
            << c.powerUp << c.invincible;
    }
}

// A long corridor of points with a runner coming the other way.
const std::vector<std::string> CORRIDOR = {
    "##########",
    "#S.....  #",
    "##########",
    "#.########",
    "##########",
};

struct RUN_RESULT {
    std::uint32_t CellX;
    Direction Heading;
    std::uint32_t Points;
    bool HeroActive;
    std::size_t Enemies;
    std::uint32_t Score;
    std::uint32_t EnemyCellX;
};

TEST_F(MovementTest, ALongFrameGivesWhatShortFramesGive)
{
    HERO_SPEED = 2.2f;
    for (const bool attack : {false, true}) {
        RUN_RESULT results[2];
        for (int run = 0; run < 2; ++run) {
            GameplayScreen_pimpl& level = Play(CORRIDOR);
            if (attack)
                level.EnterPowerUp(ITEM_ATTACK);
            // Neither unit ends the second near a cell centre.
            AddEnemy(L"Runner", 5, 3, DIRECTION_MINUS_X).Progress = 0.25f;
            Key(VK_RIGHT);
            if (run == 0) {
                Frame(1.0f);
            } else {
                for (int i = 0; i < 100; ++i)
                    Frame(0.01f);
            }
            results[run] = {Hero().CellX,
                            level.Heading,
                            level.PointsCollected,
                            Hero().Active,
                            level.Enemies.size(),
                            level.Score,
                            level.Enemies.empty() ? 0u : level.Enemies.front()->CellX};
        }
        EXPECT_EQ(results[0].CellX, results[1].CellX) << attack;
        EXPECT_EQ(results[0].Heading, results[1].Heading) << attack;
        EXPECT_EQ(results[0].Points, results[1].Points) << attack;
        EXPECT_EQ(results[0].HeroActive, results[1].HeroActive) << attack;
        EXPECT_EQ(results[0].Enemies, results[1].Enemies) << attack;
        EXPECT_EQ(results[0].Score, results[1].Score) << attack;
        EXPECT_EQ(results[0].EnemyCellX, results[1].EnemyCellX) << attack;
        // Both points on the way were taken, and the runner was met, not passed.
        EXPECT_EQ(results[0].Points, 2u) << attack;
        EXPECT_EQ(results[0].HeroActive, attack);
        EXPECT_EQ(results[0].Enemies, attack ? 0u : 1u);
        EXPECT_EQ(results[0].Score, attack ? 11u : 0u);
    }
}

} // namespace
