/*
 * Supplies the motion side of a skinned mesh: a rule that maps a point to two bones and a weight,
 * and keyframe loops sampled from a callback. ChainSkin returns a closure to be called per point,
 * while Cycle calls its callback at once for every bone and step. RestKey, TurnKey and Wave are
 * building blocks for such callbacks.
 */
#include "tools/meshgen/Rigging.hpp"

#include <algorithm>
#include <cmath>

#include "tools/meshgen/Shapes.hpp"

namespace meshgen {

namespace {

float Coordinate(const common::VEC3& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

float SmoothStep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// Joints must be strictly ordered, with a bone for each. Keep blend above 0 and at most 0.5, or
// weights would jump halfway between joints.
SkinRule ChainSkin(std::vector<float> joints, std::vector<std::uint8_t> bones, int axis, float blend)
{
    return [joints = std::move(joints), bones = std::move(bones), axis, blend](const common::VEC3& p) {
        const std::size_t n = joints.size();
        // A descending chain is mirrored, so the comparisons below can assume rising values.
        const float sign = n > 1 && joints[1] < joints[0] ? -1.0f : 1.0f;
        const float c = Coordinate(p, axis) * sign;
        // The continuous place along the chain: i + t inside segment i.
        float s = 0.0f;
        if (n == 1)
            return SKIN{bones[0], 0, 1.0f};
        if (c >= joints[n - 1] * sign) {
            // Past the last joint the place runs on at the last segment's scale.
            s = static_cast<float>(n - 1) + (c - joints[n - 1] * sign) / ((joints[n - 1] - joints[n - 2]) * sign);
        } else if (c > joints[0] * sign) {
            for (std::size_t i = 0; i + 1 < n; ++i)
                if (c <= joints[i + 1] * sign) {
                    s = static_cast<float>(i) + (c - joints[i] * sign) / ((joints[i + 1] - joints[i]) * sign);
                    break;
                }
        }
        // Points nearest the first joint, or half a segment past the last, belong wholly to the
        // end bone.
        const std::size_t nearest = static_cast<std::size_t>(std::lround(s));
        if (nearest == 0 || nearest >= n)
            return SKIN{bones[nearest == 0 ? 0 : n - 1], 0, 1.0f};
        // On the joint d is 0 and both bones get 0.5; at d = blend the earlier bone's weight
        // reaches 0.
        const float d = s - static_cast<float>(nearest);
        const float t = SmoothStep((d + blend) / (2.0f * blend));
        return SKIN{bones[nearest - 1], bones[nearest], 1.0f - t};
    };
}

// With duration 2 and keyCount 4 the times are 0, 0.5, 1, 1.5 and 2. keyCount must be at least 1.
MESH_ANIMATION Cycle(const std::string& name, float duration, unsigned keyCount, std::size_t boneCount,
                     const std::function<MESH_KEY(std::size_t, float)>& key)
{
    MESH_ANIMATION animation{name, duration, {}};
    std::vector<MESH_KEY> first;
    for (unsigned k = 0; k <= keyCount; ++k) {
        MESH_KEYFRAME frame{duration * static_cast<float>(k) / static_cast<float>(keyCount), {}};
        if (k == keyCount) {
            frame.Time = duration;
            // Copied, not sampled at phase 1, where float rounding would leave sin(2 pi) slightly
            // off 0.
            frame.Keys = first;
        } else {
            for (std::size_t b = 0; b < boneCount; ++b)
                frame.Keys.push_back(key(b, static_cast<float>(k) / static_cast<float>(keyCount)));
        }
        if (k == 0)
            first = frame.Keys;
        animation.Keyframes.push_back(std::move(frame));
    }
    return animation;
}

MESH_KEY RestKey()
{
    return {{0, 0, 0}, {0, 0, 0, 1}, 1.0f};
}

// A quaternion holds the half angle: a quarter turn about y gives (0, 0.707, 0, 0.707).
MESH_KEY TurnKey(const common::VEC3& axis, float angle)
{
    const float s = std::sin(angle / 2.0f);
    return {{0, 0, 0}, {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)}, 1.0f};
}

float Wave(float phase, float lag)
{
    return std::sin(2.0f * PI * (phase - lag));
}

} // namespace meshgen
