/*
 * Turns orbit angles or a free pose into an eye, a direction and an up vector and hands them to
 * the one Camera it keeps. The setters only store values and clear Valid; the next GetCamera does
 * the work, so several changes cost one rebuild.
 */
#include "game/engine/CameraRig.hpp"

#include <algorithm>

#include "Common/MathMatrix.hpp"
#include "Common/MathVector.hpp"

namespace {

// pi / 2 rounded to single precision, subtracted in double precision.
constexpr double HALF_PI = 1.5707963705062866;

} // namespace

void CameraRig::SetOrbit(const common::VEC3& target, float pitch, float yaw, float distance, float zNear, float zFar,
                         float fovY, float aspect)
{
    Free = 0;
    Target = target;
    Pitch = pitch;
    Yaw = yaw;
    Distance = distance;
    Near = zNear;
    Far = zFar;
    FovY = fovY;
    Aspect = aspect;
    Valid = false;
}

Camera& CameraRig::GetCamera()
{
    if (!Valid) {
        common::VEC3 eye;
        common::VEC3 direction;
        common::VEC3 up;
        if (Free == 0) {
            // The quarter turn taken off makes yaw 0 look along +Z, and the negated pitch makes
            // positive values look down.
            direction = common::DirectionFromAngles(static_cast<float>(Yaw - HALF_PI), -Pitch, 1.0f);
            eye = Distance == 0.0f ? Target : Target - direction * Distance;
            up = {0.0f, 1.0f, 0.0f};
        } else {
            const common::MATRIX rotation = common::MatrixFromQuaternion(Orientation);
            direction = common::TransformPoint({0.0f, 0.0f, 1.0f}, rotation);
            up = common::TransformPoint({0.0f, 1.0f, 0.0f}, rotation);
            eye = Target;
        }
        RigCamera.Set(eye, direction, up, FovY, Aspect, Near, Far);
        Valid = true;
    }
    return RigCamera;
}

void CameraRig::SetPitch(float pitch)
{
    // 0.001 short of pi / 2: at the full quarter turn the direction would be parallel to the fixed
    // up vector (0, 1, 0).
    constexpr float LIMIT = 1.5697963f;
    Pitch = std::clamp(pitch, -LIMIT, LIMIT);
    Valid = false;
}
