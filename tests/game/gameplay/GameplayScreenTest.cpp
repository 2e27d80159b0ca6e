// The gameplay screen's keys and frame step on small levels: the arrows with
// and without the rotating camera, the pause and the menu, the time limit,
// death, respawn and the end of the level, and what stands still when.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/gameplay/FLOATING_INDICATOR.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/gameplay/ItemType.hpp"
#include "tests/game/gameplay/PlayFixture.hpp"

namespace {

using gameplaytest::FRAME_TIME;

// Plays small text levels frame by frame through the screen object: a test starts a level, sends
// keys or sets fields of the level, steps frames and checks the returned command, the level's
// state and the sounds. Cells are counted from the bottom left of the text, so the S of ROOM is
// cell (2, 4). A frame lasts 1/64 second, which makes the expected times exact. The game timer's
// pause count, the relative mouse and the input list are global and outlive a level, so tests that
// change them also undo it.
class GameplayScreenTest : public gameplaytest::PlayFixture {};

// An open room; the point at (1, 1) is walled in, so the level is never won.
const std::vector<std::string> ROOM = {
    "#########",
    "#  .    #",
    "# S     #",
    "#       #",
    "#########",
    "#.#######",
    "#########",
};

TEST_F(GameplayScreenTest, ArrowsFollowTheHeadingWithTheRotatingCamera)
{
    struct CASE {
        bool rotating;
        Direction heading;
        Direction left, right, up, down;
    };
    // The fixed camera ignores the heading. The rotating one takes Up as straight ahead, so with
    // the heading at minus X, Left means minus Z. No heading yet counts as plus Z.
    const CASE cases[] = {
        {false, DIRECTION_MINUS_X, DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
        {true, DIRECTION_PLUS_Z, DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
        {true, DIRECTION_NONE, DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
        {true, DIRECTION_MINUS_Z, DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z},
        {true, DIRECTION_MINUS_X, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z, DIRECTION_MINUS_X, DIRECTION_PLUS_X},
        {true, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z, DIRECTION_PLUS_X, DIRECTION_MINUS_X},
    };
    GameplayScreen_pimpl& level = Play(ROOM);
    HeroUnit& hero = Hero();
    // Moving, so that each key is only queued.
    Key(VK_RIGHT);
    for (const CASE& c : cases) {
        g_CameraRotating = c.rotating;
        const std::pair<std::uint32_t, Direction> keys[] = {
            {VK_LEFT, c.left}, {VK_RIGHT, c.right}, {VK_UP, c.up}, {VK_DOWN, c.down}};
        for (const auto& [key, expected] : keys) {
            // Set again before each key, so that every expectation starts from the heading of its
            // case.
            level.Heading = c.heading;
            Key(key);
            EXPECT_EQ(hero.WantedDirection, expected) << c.rotating << c.heading << key;
        }
    }
}

TEST_F(GameplayScreenTest, HeldDownReversesOnce)
{
    g_CameraRotating = true;
    GameplayScreen_pimpl& level = Play(ROOM);
    HeroUnit& hero = Hero();
    // With this heading Up means plus X, so the hero sets off to the right.
    level.Heading = DIRECTION_PLUS_X;
    Key(VK_UP);
    EXPECT_EQ(hero.GetDirection(), DIRECTION_PLUS_X);
    Frame();
    // Down is the reverse of the heading; its repeats are ignored until it is released.
    m_Screen->OnKeyDown(VK_DOWN);
    EXPECT_EQ(hero.WantedDirection, DIRECTION_MINUS_X);
    // The queued turn is carried out when the hero arrives in the next cell, so the loop ends with
    // him already reversed.
    while (hero.CellX == 2)
        Frame();
    EXPECT_EQ(hero.GetDirection(), DIRECTION_MINUS_X);
    EXPECT_EQ(level.Heading, DIRECTION_MINUS_X);
    // A second key down without a key up stands for the keyboard's auto-repeat. Down is relative
    // to the heading, which has just flipped, so accepting it would turn the hero round again and
    // again while the key is held.
    m_Screen->OnKeyDown(VK_DOWN);
    EXPECT_EQ(hero.WantedDirection, DIRECTION_NONE);
    m_Screen->OnKeyUp(VK_DOWN);
    m_Screen->OnKeyDown(VK_DOWN);
    // Once released, Down works again and now means the reverse of minus X.
    EXPECT_EQ(hero.WantedDirection, DIRECTION_PLUS_X);
}

TEST_F(GameplayScreenTest, KeysArriveThroughTheWindowMessages)
{
    GameplayScreen_pimpl& level = Play(ROOM);
    // WindowProc passes events on to the registered input objects, so the screen has to be in the
    // list first.
    frame::AddInputObject(m_Screen.get());
    frame::WindowProc(nullptr, WM_KEYDOWN, VK_RIGHT, 0);
    frame::WindowProc(nullptr, WM_KEYUP, VK_RIGHT, 0);
    EXPECT_EQ(Hero().GetDirection(), DIRECTION_PLUS_X);
    frame::WindowProc(nullptr, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_TRUE(level.ReverseLatched);
    frame::WindowProc(nullptr, WM_KEYUP, VK_DOWN, 0);
    EXPECT_FALSE(level.ReverseLatched);
    frame::WindowProc(nullptr, WM_KEYDOWN, 'P', 0);
    EXPECT_TRUE(level.Paused);
    // P and Pause are the same toggle, so one can undo the other.
    frame::WindowProc(nullptr, WM_KEYDOWN, VK_PAUSE, 0);
    EXPECT_FALSE(level.Paused);
    // Every key and mouse event is the screen's.
    EXPECT_TRUE(m_Screen->OnChar(L'x'));
    EXPECT_TRUE(m_Screen->OnKeyDown('Z'));
    EXPECT_TRUE(m_Screen->OnMouseButton({0.0f, 0.0f}, frame::MouseButton::Left, frame::MouseAction::Press));
    EXPECT_TRUE(m_Screen->OnMouseWheel({0.0f, 0.0f}, 1.0f));
    EXPECT_TRUE(m_Screen->OnMouseMove({1.0f, 1.0f}));
    // The list holds a plain pointer to the screen, which must not stay there after the screen is
    // gone.
    frame::g_InputObjects.clear();
}

TEST_F(GameplayScreenTest, PauseHoldsTheGameClockUntilResumedOrDestroyed)
{
    GameplayScreen_pimpl& level = Play(ROOM, 60);
    // Checks are made against the count found at the start, since the timer counts nested pauses
    // and is shared.
    const std::int32_t count = g_GameTimer.GetPauseCount();
    Key(VK_RIGHT);
    Key('P');
    EXPECT_TRUE(level.Paused);
    EXPECT_EQ(g_GameTimer.GetPauseCount(), count + 1);
    const float time = level.TimeLeft;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Frame(), SCREEN_CONTINUE);
    EXPECT_EQ(level.TimeLeft, time);
    EXPECT_EQ(Hero().Progress, 0.0f);
    EXPECT_EQ(level.Scene->OverlayColor, PAUSED_FULLSCREEN_COLOR);
    Key(VK_PAUSE);
    EXPECT_FALSE(level.Paused);
    EXPECT_EQ(g_GameTimer.GetPauseCount(), count);
    // Resuming also resets the timer.
    EXPECT_TRUE(g_GameTimer.IsReset());
    Frame();
    Frame();
    EXPECT_GT(Hero().Progress, 0.0f);
    EXPECT_LT(level.TimeLeft, time);

    // Paused, then the menu, then the level left: the clock runs again.
    Key('P');
    Key(VK_ESCAPE);
    EXPECT_EQ(Frame(), SCREEN_BACK);
    // The menu request is used up by the frame that reports it, so the next frame goes on as
    // usual.
    EXPECT_FALSE(level.MenuRequested);
    EXPECT_EQ(Frame(), SCREEN_CONTINUE);
    // The level is still paused, and opening the menu has not added a pause of its own.
    EXPECT_EQ(g_GameTimer.GetPauseCount(), count + 1);
    // The screen gives back the pause it still holds when destroyed; otherwise the shared clock
    // would stand still for whatever runs next. The level reference must not be used after this.
    m_Screen.reset();
    EXPECT_EQ(g_GameTimer.GetPauseCount(), count);
    EXPECT_TRUE(g_GameTimer.IsReset());
}

TEST_F(GameplayScreenTest, EscLeavesTheFreeCameraForTheMenu)
{
    GameplayScreen_pimpl& level = Play(ROOM);
    // Without Ctrl the C key does nothing.
    Key('C');
    EXPECT_FALSE(level.FreeCamera);
    level.ToggleFreeCamera();
    Key(VK_RIGHT);
    // While the camera flies, the arrow keys do not reach the hero.
    EXPECT_EQ(Hero().GetDirection(), DIRECTION_NONE);
    Key(VK_ESCAPE);
    EXPECT_EQ(Frame(), SCREEN_BACK);
    // Asking for the menu also ends the free camera and frees the mouse, so the menu gets a normal
    // pointer.
    EXPECT_FALSE(level.FreeCamera);
    EXPECT_FALSE(frame::g_RelativeMouse);
}

TEST_F(GameplayScreenTest, TimeRunningOutOnlyStopsTheClock)
{
    GameplayScreen_pimpl& level = Play(ROOM, 60);
    Frame();
    // The text shows whole seconds rounded down: after one frame 59.98 are left, shown as 59.
    EXPECT_EQ(level.TimeText, L"0:59");
    level.TimeLeft = 10.4f;
    std::vector<int> ticks;
    // Twelve seconds of frames outlast the 10.4 seconds left, so the run goes on well past zero.
    for (int frame = 0; frame < 12 * 64; ++frame) {
        EXPECT_EQ(Frame(), SCREEN_CONTINUE);
        // The sound comes just after a whole second is passed, for instance at 9.99, so rounding
        // up gives the second it stands for.
        if (TakeSound(L"Sound_Time"))
            ticks.push_back(static_cast<int>(std::ceil(level.TimeLeft)));
        // This is the 65th frame, with 10.4 - 65 / 64, about 9.38 seconds, left.
        if (frame == 64) {
            EXPECT_EQ(level.TimeText, L"0:09");
        }
    }
    // Passing 10.0, 9.0 ... 1.0, then once at 0.
    EXPECT_EQ(ticks, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(level.TimeLeft, 0.0f);
    EXPECT_EQ(level.WholeSecondsLeft, 0u);
    EXPECT_EQ(level.TimeText, L"0");
    EXPECT_TRUE(Hero().Active);
    EXPECT_EQ(level.Lives, 3u);

    // A level without a limit never counts down.
    GameplayScreen_pimpl& unlimited = Play(ROOM, 0);
    for (int frame = 0; frame < 64; ++frame)
        Frame();
    // A limit of 0 means no limit, so standing at zero must not set off the last tick either.
    EXPECT_EQ(unlimited.TimeLeft, 0.0f);
    EXPECT_FALSE(TakeSound(L"Sound_Time"));
}

TEST_F(GameplayScreenTest, DeathRespawnUnderShieldThenGameOver)
{
    GameplayScreen_pimpl& level = Play(ROOM);
    // The rock stands on the hero's start cell, so the first frame kills him.
    AddEnemy(L"Rock", 2, 4, DIRECTION_NONE);
    EnemyUnit& runner = AddEnemy(L"Runner", 6, 3, DIRECTION_MINUS_X);
    EXPECT_EQ(Frame(), SCREEN_CONTINUE);
    EXPECT_FALSE(Hero().Active);
    EXPECT_TRUE(TakeSound(L"Sound_Defeated"));
    // The power-up timer stands while the hero is dead; the enemies go on.
    level.EnterPowerUp(ITEM_ATTACK);
    const float power = level.PowerUpTime;
    const float runnerX = runner.GetPosition().x;
    for (int i = 0; i < 62; ++i)
        EXPECT_EQ(Frame(), SCREEN_CONTINUE);
    EXPECT_FALSE(Hero().Active);
    EXPECT_EQ(level.PowerUpTime, power);
    EXPECT_NE(runner.GetPosition().x, runnerX);
    // The screen fades to black in 64 steps: 62 frames after the death the alpha is 255 * 62 / 64,
    // about 247.
    EXPECT_EQ(level.Scene->OverlayColor >> 24, 247u);

    // The rock was added first; it goes so that the start cell is free for the respawn.
    level.Enemies.erase(level.Enemies.begin());
    // A changed cell and a queued direction show that the respawn resets both.
    Hero().CellX = 5;
    Hero().WantedDirection = DIRECTION_PLUS_X;
    // This is the 64th frame counted from the one of the death, and it brings the respawn.
    EXPECT_EQ(Frame(), SCREEN_CONTINUE);
    EXPECT_TRUE(Hero().Active);
    EXPECT_TRUE(Hero().GetEntity()->Visible);
    EXPECT_EQ(Hero().CellX, level.HeroStartX);
    EXPECT_EQ(Hero().CellY, level.HeroStartY);
    EXPECT_EQ(Hero().WantedDirection, DIRECTION_NONE);
    EXPECT_EQ(level.Lives, 2u);
    EXPECT_EQ(level.LivesText, L"2");
    // The shield given at the respawn takes the place of the attack power-up that was still
    // running.
    EXPECT_EQ(level.PowerUpState, static_cast<std::uint32_t>(ITEM_SHIELD));
    EXPECT_EQ(level.SpawnTime, g_GameTimer.GetTotal());
    EXPECT_EQ(level.GetCell(level.HeroStartX, level.HeroStartY).HeroVisit, frame::g_FrameNumber);
    // The fade-in starts again from black.
    Frame();
    // One frame into the fade-in the alpha is 255 * 63 / 64, about 251.
    EXPECT_EQ(level.Scene->OverlayColor >> 24, 251u);

    // On the last life the death ends the level.
    level.LeavePowerUp();
    level.SetLives(1);
    AddEnemy(L"Rock", level.HeroStartX, level.HeroStartY, DIRECTION_NONE);
    // Sounds of the first death are dropped, so that the check for Sound_Defeated sees this death
    // only.
    TakeAllSounds();
    EXPECT_EQ(Frame(), SCREEN_CONTINUE);
    EXPECT_TRUE(TakeSound(L"Sound_GameOver"));
    EXPECT_FALSE(TakeSound(L"Sound_Defeated"));
    // The frame of the death has already run and counts as the first.
    int frames = 1;
    ScreenCommand result = SCREEN_CONTINUE;
    // The limit keeps a level that fails to end from looping forever.
    while (result == SCREEN_CONTINUE && frames < 1000) {
        result = Frame();
        ++frames;
    }
    EXPECT_EQ(result, SCREEN_LEVEL_LOST);
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(level.Lives, 0u);
}

TEST_F(GameplayScreenTest, TheLastPointWinsEvenInTheFrameOfADeath)
{
    GameplayScreen_pimpl& level = Play({
        "#####",
        "#S. #",
        "#####",
    });
    // The rock stands in the same cell as the level's only point.
    AddEnemy(L"Rock", 2, 1, DIRECTION_NONE);
    Key(VK_RIGHT);
    // The hero is put far enough along that the next frame brings both the pick-up and the
    // collision.
    Hero().Progress = 0.59f;
    // The win is what the frame returns although the hero died in it, so the last point outweighs
    // the death.
    EXPECT_EQ(Frame(), SCREEN_LEVEL_WON);
    EXPECT_FALSE(Hero().Active);
    EXPECT_EQ(level.PointsCollected, level.PointsTotal);
    EXPECT_TRUE(TakeSound(L"Sound_Wygrana"));
}

TEST_F(GameplayScreenTest, WhenEnemiesMove)
{
    struct CASE {
        const char* name;
        bool moves;
    };
    const CASE cases[] = {{"playing", true}, {"dead", true}, {"freeze", false}, {"paused", false},
                          {"free camera", false}};
    for (const CASE& c : cases) {
        GameplayScreen_pimpl& level = Play(ROOM);
        EnemyUnit& runner = AddEnemy(L"Runner", 6, 3, DIRECTION_MINUS_X);
        const std::string name = c.name;
        if (name == "dead")
            level.KillHero();
        else if (name == "freeze")
            level.EnterPowerUp(ITEM_FREEZE);
        else if (name == "paused")
            Key('P');
        else if (name == "free camera")
            level.ToggleFreeCamera();
        for (int i = 0; i < 8; ++i)
            Frame();
        EXPECT_EQ(runner.Progress > 0.0f, c.moves) << c.name;
        // Pause and free camera also change state outside the level, so they are switched off
        // before the next case starts a new one.
        if (name == "paused")
            Key('P');
        if (name == "free camera")
            level.ToggleFreeCamera();
    }
}

TEST_F(GameplayScreenTest, AnInactiveWindowStopsEverything)
{
    GameplayScreen_pimpl& level = Play(ROOM, 60);
    EnemyUnit& runner = AddEnemy(L"Runner", 6, 3, DIRECTION_MINUS_X);
    Key(VK_RIGHT);
    // The request made here has to wait: the inactive frames return SCREEN_CONTINUE, and the first
    // active one returns SCREEN_BACK.
    Key(VK_ESCAPE);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Frame(FRAME_TIME, false), SCREEN_CONTINUE);
    EXPECT_EQ(Hero().Progress, 0.0f);
    EXPECT_EQ(runner.Progress, 0.0f);
    EXPECT_EQ(level.TimeLeft, 60.0f);
    EXPECT_EQ(Frame(), SCREEN_BACK);
}

TEST_F(GameplayScreenTest, EffectsIndicatorsAndItemsAge)
{
    GameplayScreen_pimpl& level = Play(ROOM);
    level.TimedEffects.push_back({std::make_shared<MeshEntity>(m_MeshA, level.HeroMaterial.get()), 0.5f});
    level.Scene->RegisterEntity(level.TimedEffects.back().Effect.get());
    level.FloatingIndicators.push_back({0, 1.0f, 2.0f, 0.0f});
    level.FloatingIndicators.push_back({1, 1.0f, 2.0f, 0.5f});
    // After 31 frames the effect has 1/64 second left and the older indicator is 63/64 old; the
    // 32nd frame ends both.
    for (int i = 0; i < 31; ++i)
        Frame();
    EXPECT_EQ(level.TimedEffects.size(), 1u);
    EXPECT_EQ(level.FloatingIndicators.size(), 2u);
    Frame();
    EXPECT_EQ(level.TimedEffects.size(), 0u);
    ASSERT_EQ(level.FloatingIndicators.size(), 1u);
    // The indicator that stays is the one that started at age 0, and 32 / 64 gives its 0.5.
    EXPECT_EQ(level.FloatingIndicators[0].Frame, 0u);
    EXPECT_EQ(level.FloatingIndicators[0].Age, 0.5f);

    // Turning items: out of phase by cell, attacks twice as fast, points not at all.
    ITEM_DATA* life = level.AddItem(4, 3, ITEM_LIFE);
    ITEM_DATA* time = level.AddItem(5, 3, ITEM_TIME);
    ITEM_DATA* attack = level.AddItem(6, 3, ITEM_ATTACK);
    const common::QUATERNION pointTurn = level.GetCell(3, 5).Item->Entity->Orientation;
    Frame();
    const float now = g_GameTimer.GetTotal();
    // A turn by an angle about the Y axis has the quaternion y = sin(angle / 2) and w = cos(angle
    // / 2), so the two parts are compared directly.
    const auto expectTurn = [](const ITEM_DATA* item, float angle) {
        EXPECT_NEAR(item->Entity->Orientation.y, std::sin(angle / 2.0f), 1e-5f) << item->Kind;
        EXPECT_NEAR(item->Entity->Orientation.w, std::cos(angle / 2.0f), 1e-5f) << item->Kind;
    };
    // One cell further along X adds 2.54 radians to the phase, while the attack item turns at 2
    // radians per second without an offset.
    expectTurn(life, now + 2.54f * 1.0f);
    expectTurn(time, now + 2.54f * 2.0f);
    expectTurn(attack, 2.0f * now);
    EXPECT_EQ(level.GetCell(3, 5).Item->Entity->Orientation.y, pointTurn.y);
}

TEST_F(GameplayScreenTest, TheSpeedSoundStopsWithPlay)
{
    struct CASE {
        const char* name;
        // Ends play for a while; gives the return of the frame after it.
        std::function<ScreenCommand()> stop;
        // Play going on again.
        std::function<void()> resume;
        ScreenCommand result;
        // Tells whether the sound is to be heard again after resume: yes where play was only
        // interrupted, no where the speed power-up itself is over.
        bool resumes;
    };
    const auto frames = [this](int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    };
    const CASE cases[] = {
        {"pause", [this] { Key('P'); return Frame(); }, [this] { Key('P'); }, SCREEN_CONTINUE, true},
        {"menu", [this] { Key(VK_ESCAPE); return Frame(); }, [] {}, SCREEN_BACK, true},
        {"paused menu",
         [this] {
             Key('P');
             Key(VK_ESCAPE);
             // This frame returns SCREEN_BACK for the menu; the one after it is the one checked.
             Frame();
             // Back from the menu, still paused.
             return Frame();
         },
         [this] { Key(VK_PAUSE); }, SCREEN_CONTINUE, true},
        {"death",
         [this] {
             AddEnemy(L"Rock", Level().HeroStartX, Level().HeroStartY, DIRECTION_NONE);
             return Frame();
         },
         [&] { frames(64); }, SCREEN_CONTINUE, false},
        {"time out",
         [this] {
             // Less than the 1/64 second of one frame, so the power-up runs out in the next one.
             Level().PowerUpTime = 0.01f;
             return Frame();
         },
         [] {}, SCREEN_CONTINUE, false},
        {"replaced",
         [this] {
             Level().EnterPowerUp(ITEM_ATTACK);
             return Frame();
         },
         [] {}, SCREEN_CONTINUE, false},
        {"won",
         [this] {
             Level().PointsCollected = Level().PointsTotal;
             return Frame();
         },
         [] {}, SCREEN_LEVEL_WON, false},
    };
    for (const CASE& c : cases) {
        Play(ROOM).EnterPowerUp(ITEM_SPEED);
        Frame();
        // The sound has to be playing first, or its absence after the stop would prove nothing.
        ASSERT_TRUE(IsPlaying(L"Sound_Rakieta")) << c.name;
        EXPECT_EQ(c.stop(), c.result) << c.name;
        EXPECT_FALSE(IsPlaying(L"Sound_Rakieta")) << c.name;
        c.resume();
        frames(2);
        EXPECT_EQ(IsPlaying(L"Sound_Rakieta"), c.resumes) << c.name;
    }

    // Leaving the level stops it.
    Play(ROOM).EnterPowerUp(ITEM_SPEED);
    ASSERT_TRUE(IsPlaying(L"Sound_Rakieta"));
    // Destroying the screen must stop the sound as well, since no later frame of the level could
    // do it.
    m_Screen.reset();
    EXPECT_FALSE(IsPlaying(L"Sound_Rakieta"));
}

} // namespace
