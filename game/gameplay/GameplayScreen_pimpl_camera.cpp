// What the gameplay feeds into the scene's camera rig: the point following
// the hero, the yaw along the heading and the free camera's look and flight.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include "Common/Smooth.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/HeroUnit.hpp"

namespace {

void AddScaled(common::VEC3& sum, const common::VEC3& v, float scale)
{
    sum.x += v.x * scale;
    sum.y += v.y * scale;
    sum.z += v.z * scale;
}

} // namespace

void GameplayScreen_pimpl::UpdateCamera(float dt)
{
    CameraRig& rig = Scene->Rig;
    if (g_CameraRotating)
        rig.Yaw = common::WrapAngle(CameraYaw.Evaluate(g_GameTimer.GetTotal()));
    // The entity stays in place while the hero is dead, so the camera keeps looking there.
    CameraTarget.Target = Hero->GetEntity()->Position;
    CameraTarget.Step(dt);
    rig.Target = CameraTarget.Current;
    rig.Valid = false;
}

bool GameplayScreen_pimpl::OnMouseMove(const common::VEC2& delta)
{
    if (!FreeCamera)
        return true;
    CameraRig& rig = Scene->Rig;
    rig.Yaw = common::WrapAngle(rig.Yaw + delta.x * FreeCameraAngleSpeedY);
    rig.SetPitch(rig.Pitch + delta.y * FreeCameraAngleSpeedX);
    rig.Valid = false;
    return true;
}

void GameplayScreen_pimpl::MoveFreeCamera(float dt)
{
    CameraRig& rig = Scene->Rig;
    Camera& camera = rig.GetCamera();
    const common::VEC3 right = camera.GetRightVector();
    const common::VEC3 direction = camera.GetDirection();
    const common::VEC3 up = camera.GetUp();
    struct KEY_MOVE {
        int Key;
        const common::VEC3& Vector;
        float Speed;
    };
    const KEY_MOVE moves[] = {
        {'A', right, -FreeCameraSpeedX},    {'D', right, FreeCameraSpeedX}, {'S', direction, -FreeCameraSpeedZ},
        {'W', direction, FreeCameraSpeedZ}, {'Q', up, -FreeCameraSpeedZ},   {'E', up, FreeCameraSpeedZ},
    };
    common::VEC3 move{0.0f, 0.0f, 0.0f};
    for (const KEY_MOVE& m : moves)
        if (frame::IsKeyDown(m.Key))
            AddScaled(move, m.Vector, m.Speed);
    float scale = dt;
    if (frame::IsKeyDown(VK_SHIFT))
        scale *= FreeCameraSuperSpeedFactor;
    AddScaled(rig.Target, move, scale);
    rig.Valid = false;
}
