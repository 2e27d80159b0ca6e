// Skin rules along bone chains and looping animations sampled from a function
// of the cycle's phase.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/meshgen/MeshBuilder.hpp"

namespace meshgen {

// A chain of bones whose joints lie at joints[i] along one axis (0 x, 1 y,
// 2 z), in chain order; bones[i] starts at joints[i]. A point takes the bone of
// its segment and blends into the next one over blend × the segment length
// around each joint.
SkinRule ChainSkin(std::vector<float> joints, std::vector<std::uint8_t> bones, int axis, float blend = 0.35f);

// A loop of keyCount spans: key(bone index from 0, phase in [0, 1)) at each
// keyframe; the last keyframe repeats the first exactly, so the loop is seamless.
MESH_ANIMATION Cycle(const std::string& name, float duration, unsigned keyCount, std::size_t boneCount,
                     const std::function<MESH_KEY(std::size_t bone, float phase)>& key);

MESH_KEY RestKey();
// A turn by angle about a unit axis at the bone's origin.
MESH_KEY TurnKey(const common::VEC3& axis, float angle);
// sin(2 pi (phase - lag)), the wave most loops are made of.
float Wave(float phase, float lag = 0.0f);

} // namespace meshgen
