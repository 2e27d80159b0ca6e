// The gameplay camera on a loaded level: following the hero, the yaw in both
// modes, the free camera's look and flight, and the setting's load and save.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Common/Smooth.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/gameplay/LevelFixture.hpp"

namespace {

// Compares the angle wrapping and the smoothing helper with hand-worked results, then drives the
// camera code of a loaded level directly, without running frames. Each level test puts a value
// into the hero's entity, the yaw blend, the mouse movement or the active count, calls one camera
// method and reads the scene's rig back. The rotating flag, the active count and the main
// configuration are globals, so the tests set what they need first and leave the flag true.
constexpr float PI = std::numbers::pi_v<float>;

class CameraTest : public gameplaytest::LevelFixture {};

TEST(WrapAngleTest, IntoOneTurn)
{
    // The result lies from 0 up to, but not including, a full turn: 2 PI gives 0, -PI / 2 gains
    // one turn and becomes 3 PI / 2, and 5 PI loses two turns and becomes PI.
    const float cases[][2] = {{2.0f * PI, 0.0f}, {-PI, PI}, {-PI / 2.0f, 3.0f * PI / 2.0f}, {5.0f * PI, PI}, {1.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(common::WrapAngle(c[0]), c[1], 1e-5f) << c[0];
}

TEST(VectorSmootherTest, StepsEachComponentTowardTheTarget)
{
    VectorSmoother smoother;
    smoother.Reset({1.0f, 2.0f, 3.0f});
    smoother.SmoothTime = 0.5f;
    smoother.Target = {2.0f, 2.0f, 0.0f};
    smoother.Step(0.1f);
    // omega 4, x 0.4, k = 1 / (1 + 0.4 + 0.0768 + 0.01504) = 0.670312.
    const float k = 1.0f / 1.49184f;
    // The distance from the target is -1 and the step term 4 * -1 * 0.1 = -0.4, so x becomes 2 -
    // 1.4 * 0.670312, about 1.0616.
    EXPECT_NEAR(smoother.Current.x, 2.0f + (-1.0f - 0.4f) * k, 1e-5f);
    EXPECT_NEAR(smoother.Velocity.x, (0.0f + 4.0f * 0.4f) * k, 1e-5f);
    EXPECT_FLOAT_EQ(smoother.Current.y, 2.0f);
    EXPECT_FLOAT_EQ(smoother.Velocity.y, 0.0f);
    EXPECT_NEAR(smoother.Current.z, (3.0f + 1.2f) * k, 1e-5f);
    // Settles within a few smooth times.
    for (int i = 0; i < 40; ++i)
        smoother.Step(0.1f);
    // Forty more steps of 0.1 make 4 seconds, which is eight smooth times.
    EXPECT_NEAR(smoother.Current.x, 2.0f, 1e-3f);
    EXPECT_NEAR(smoother.Current.z, 0.0f, 1e-3f);
}

TEST_F(CameraTest, FollowsTheHeroInBothModes)
{
    AddResources();
    for (const bool rotating : {false, true}) {
        GameplayScreen_pimpl level(0, 0);
        level.LoadLevel();
        g_CameraRotating = rotating;
        CameraRig& rig = level.Scene->Rig;
        const common::VEC3 start = level.CameraTarget.Current;
        MeshEntity& entity = *level.Hero->GetEntity();
        // Only the entity is moved, because the camera takes its aim from the entity's position.
        entity.Position = {start.x + 1.0f, start.y, start.z};
        const float now = g_GameTimer.GetTotal();
        // A quarter turn down from 0, blended long ago.
        level.CameraYaw.SetTarget(3.0f * PI / 2.0f, CAMERA_ANGLE_SMOOTH_TIME, now - 2.0f * CAMERA_ANGLE_SMOOTH_TIME);
        // Set beforehand so that the false checked below can only come from UpdateCamera.
        rig.Valid = true;

        level.UpdateCamera(0.1f);
        float x = start.x;
        float v = 0.0f;
        // The same smoothing step, started from rest, gives the expected position, which must
        // still lag behind the hero's new one.
        common::SmoothCD(x, v, start.x + 1.0f, CAMERA_SMOOTH_TIME, 0.1f);
        EXPECT_NEAR(level.CameraTarget.Current.x, x, 1e-5f) << rotating;
        EXPECT_LT(rig.Target.x, start.x + 1.0f) << rotating;
        EXPECT_FLOAT_EQ(rig.Target.x, level.CameraTarget.Current.x) << rotating;
        EXPECT_FLOAT_EQ(rig.Target.z, start.z) << rotating;
        EXPECT_FALSE(rig.Valid) << rotating;
        // The yaw blend has ended in both modes, but the fixed camera ignores it and stays at 0.
        EXPECT_NEAR(rig.Yaw, rotating ? 3.0f * PI / 2.0f : 0.0f, 1e-5f) << rotating;
    }
    g_CameraRotating = true;
}

TEST_F(CameraTest, FreeCameraLook)
{
    AddResources();
    GameplayScreen_pimpl level(0, 0);
    level.LoadLevel();
    CameraRig& rig = level.Scene->Rig;
    FreeCameraAngleSpeedX = 0.01f;
    FreeCameraAngleSpeedY = 0.02f;
    const float pitch = rig.Pitch;
    // Outside the free camera the movement is still consumed, but the pitch stays as it was.
    EXPECT_TRUE(level.OnMouseMove({100.0f, 100.0f}));
    EXPECT_EQ(rig.Pitch, pitch);

    level.ToggleFreeCamera();
    rig.Yaw = 0.0f;
    // Sideways movement is scaled by the Y speed: -1 * 0.02 = -0.02, which wraps to 2 PI - 0.02.
    // Vertical movement would pitch by 1e6 * 0.01 = 10000 and is clamped just short of a quarter
    // turn.
    EXPECT_TRUE(level.OnMouseMove({-1.0f, 1.0e6f}));
    EXPECT_FLOAT_EQ(rig.Pitch, 1.5697963f);
    EXPECT_NEAR(rig.Yaw, 2.0f * PI - 0.02f, 1e-5f);
    EXPECT_TRUE(level.OnMouseMove({0.0f, -2.0e6f}));
    EXPECT_FLOAT_EQ(rig.Pitch, -1.5697963f);
    level.ToggleFreeCamera();
}

TEST_F(CameraTest, FreeCameraKeysNeedTheActiveWindow)
{
    AddResources();
    GameplayScreen_pimpl level(0, 0);
    level.LoadLevel();
    level.ToggleFreeCamera();
    CameraRig& rig = level.Scene->Rig;
    const common::VEC3 target = rig.Target;
    const std::int32_t active = frame::g_ActiveCount;
    frame::g_ActiveCount = 0;
    level.MoveFreeCamera(1.0f);
    frame::g_ActiveCount = active;
    EXPECT_EQ(rig.Target, target);
    level.ToggleFreeCamera();
}

TEST_F(CameraTest, SettingLoadedAndSaved)
{
    struct CASE {
        const wchar_t* config;
        bool value;
        bool error;
    };
    // A readable value replaces the preset true; an unreadable or absent one logs an error and the
    // setting ends as true.
    const CASE cases[] = {
        {L"Gameplay { CameraRotating = false }", false, false},
        {L"Gameplay { CameraRotating = maybe }", true, true},
        {L"Gameplay { }", true, true},
    };
    common::Config& config = MainConfig::Instance().GetConfig();
    for (const CASE& c : cases) {
        gametest::LogRecorder log;
        config.Clear();
        config.ReadFromString(c.config);
        g_CameraRotating = true;
        LoadGameplaySettings();
        EXPECT_EQ(g_CameraRotating, c.value) << c.config;
        EXPECT_TRUE(log.Has(common::LOG_DATA, L"Loading gameplay settings from main configuration.")) << c.config;
        EXPECT_EQ(log.Has(common::LOG_ERROR, L"Cannot load from main configuration: \"Gameplay/CameraRotating\"."),
                  c.error)
            << c.config;
    }
    gametest::LogRecorder log;
    config.Clear();
    g_CameraRotating = false;
    SaveGameplaySettings();
    EXPECT_TRUE(log.Has(common::LOG_DATA, L"Saving gameplay settings to main configuration."));
    // The configuration was emptied above, so this text can only come from the save.
    EXPECT_EQ(config.MustGetValue(L"Gameplay/CameraRotating"), L"false");
    g_CameraRotating = true;
}

} // namespace
