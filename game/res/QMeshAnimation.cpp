/*
 * Finds the keyframes around a time and blends one bone's key between them. FindKeySpan does the
 * search, and the Interpolate functions take its span with a key index, so ComputeSkinMatrices
 * searches once and reuses the span for all bones. The span points into the animation's Keyframes,
 * so it must not outlive that vector or a change to it.
 */
#include "game/res/QMeshAnimation.hpp"

#include <algorithm>

#include "Common/MathQuaternion.hpp"
#include "Common/MathVector.hpp"

namespace res {

QMESH_KEY_SPAN FindKeySpan(const QMESH_ANIMATION& animation, float time)
{
    const std::vector<QMESH_KEYFRAME>& keyframes = animation.Keyframes;
    if (keyframes.empty())
        return {nullptr, nullptr, 0.0f};
    const QMESH_KEYFRAME* first = &keyframes.front();
    // A time wrapped by a length of 0 is not a number; such an animation is one
    // pose, its first keyframe.
    if (keyframes.size() == 1 || !(animation.Duration > 0.0f) || time < first->Time)
        return {first, nullptr, 0.0f};
    // The search relies on keyframes in rising time order. The return above for times before the
    // first key means the match is never the first keyframe, so next - 1 exists.
    const auto next = std::find_if(keyframes.begin(), keyframes.end(),
                                   [time](const QMESH_KEYFRAME& keyframe) { return keyframe.Time > time; });
    if (next == keyframes.end())
        return {&keyframes.back(), nullptr, 0.0f};
    if (common::NearlyEqual(next->Time, time))
        return {&*next, nullptr, 0.0f};
    // Every keyframe before next lies at or before the time, so the span is not empty.
    const QMESH_KEYFRAME& previous = *(next - 1);
    // With keys at 1 and 3, time 1.5 gives (1.5 - 1) / (3 - 1) = 0.25. A time exactly on the
    // earlier key gives 0.
    return {&previous, &*next, (time - previous.Time) / (next->Time - previous.Time)};
}

common::VEC3 InterpolatePosition(const QMESH_KEY_SPAN& span, std::uint32_t keyIndex)
{
    if (span.From == nullptr)
        return {0.0f, 0.0f, 0.0f};
    const common::VEC3& from = span.From->Keys[keyIndex].Position;
    if (span.To == nullptr)
        return from;
    return common::Lerp(from, span.To->Keys[keyIndex].Position, span.Fraction);
}

common::QUATERNION InterpolateRotation(const QMESH_KEY_SPAN& span, std::uint32_t keyIndex)
{
    if (span.From == nullptr)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    const common::QUATERNION& from = span.From->Keys[keyIndex].Rotation;
    if (span.To == nullptr)
        return from;
    return common::QuaternionSlerp(from, span.To->Keys[keyIndex].Rotation, span.Fraction);
}

float InterpolateScale(const QMESH_KEY_SPAN& span, std::uint32_t keyIndex)
{
    if (span.From == nullptr)
        return 1.0f;
    const float from = span.From->Keys[keyIndex].Scale;
    if (span.To == nullptr)
        return from;
    return from + (span.To->Keys[keyIndex].Scale - from) * span.Fraction;
}

} // namespace res
