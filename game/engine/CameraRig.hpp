// The camera parameters a scene owns and its screen drives: an orbit around a
// target point (yaw, pitch, distance) or a free camera (position and
// orientation). The camera is rebuilt only when the parameters changed.
#pragma once

#include <cstdint>

#include "Common/MathTypes.hpp"
#include "game/engine/Camera.hpp"

class CameraRig {
public:
    // Orbit mode with these values.
    void SetOrbit(const common::VEC3& target, float pitch, float yaw, float distance, float zNear, float zFar,
                  float fovY, float aspect);
    // Clamped just short of straight up or down, where the view would degenerate.
    void SetPitch(float pitch);
    // The camera, rebuilt first when Valid is false.
    Camera& GetCamera();

    // Orbit mode: the point looked at; free mode: the eye.
    common::VEC3 Target{0.0f, 0.0f, 0.0f};
    float Near = 0.0f;
    float Far = 0.0f;
    float FovY = 0.0f;
    float Aspect = 1.0f;
    // 0 orbit mode, otherwise free mode.
    std::int32_t Free = 0;
    // Orbit mode: positive looks down on the target.
    float Pitch = 0.0f;
    // Orbit mode: 0 looks along +Z, positive turns towards +X.
    float Yaw = 0.0f;
    float Distance = 0.0f;
    // Free mode.
    common::QUATERNION Orientation{0.0f, 0.0f, 0.0f, 1.0f};
    Camera RigCamera;
    // Whoever changes a field directly sets this to false.
    bool Valid = false;
};
