// Sampling of an animation's keyframes. Times outside the keyframes hold the end
// keys: nothing wraps here, the mesh's users wrap their times themselves.
#pragma once

#include <cstdint>

#include "Common/MathTypes.hpp"
#include "game/res/QMeshRecords.hpp"

namespace res {

// Where a time falls among the keyframes: From alone when one key holds (To
// null), between From and To at Fraction otherwise; both null without keyframes.
struct QMESH_KEY_SPAN {
    const QMESH_KEYFRAME* From;
    const QMESH_KEYFRAME* To;
    float Fraction;
};

QMESH_KEY_SPAN FindKeySpan(const QMESH_ANIMATION& animation, float time);

// Key index = bone id - 1. Without keyframes: position 0, the identity
// rotation and scale 1.
common::VEC3 InterpolatePosition(const QMESH_KEY_SPAN& span, std::uint32_t keyIndex);
common::QUATERNION InterpolateRotation(const QMESH_KEY_SPAN& span, std::uint32_t keyIndex);
float InterpolateScale(const QMESH_KEY_SPAN& span, std::uint32_t keyIndex);

} // namespace res
