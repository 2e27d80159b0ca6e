// Skin rules along a bone chain and looping cycles.
#include <gtest/gtest.h>

#include "tools/meshgen/Rigging.hpp"

namespace {

using meshgen::SKIN;

TEST(Rigging, AChainSkinBlendsNeighbouringBonesAroundEachJointOnly)
{
    // Joints along -Z, as a creature's spine runs from the head to the tail.
    const meshgen::SkinRule skin = meshgen::ChainSkin({0.2f, 0.0f, -0.2f}, {1, 2, 3}, 2, 0.25f);
    const struct {
        float Z;
        std::uint8_t Bone0, Bone1;
        float Weight;
    } cases[] = {
        {0.5f, 1, 0, 1.0f},   // ahead of the chain: the first bone
        {0.15f, 1, 0, 1.0f},  // inside the first segment
        {0.0f, 1, 2, 0.5f},   // on a joint: half each
        {-0.1f, 2, 3, 1.0f},  // mid-segment: only the segment's bone (as bone 0 of the next blend)
        {-0.2f, 2, 3, 0.5f},  // on the last joint
        {-0.25f, 2, 3, 0.0f}, // past it, within the blend
        {-0.35f, 3, 0, 1.0f}, // past the blend
        {-0.6f, 3, 0, 1.0f},  // behind the chain: the last bone
    };
    for (const auto& c : cases) {
        const SKIN s = skin({0.3f, -0.1f, c.Z});
        EXPECT_EQ(s.Bone0, c.Bone0) << c.Z;
        if (s.Weight < 1.0f) {
            EXPECT_EQ(s.Bone1, c.Bone1) << c.Z;
        }
        EXPECT_NEAR(s.Weight, c.Weight, 1e-5f) << c.Z;
    }
}

TEST(Rigging, ACycleEndsOnItsFirstKeysAtItsDuration)
{
    const meshgen::MESH_ANIMATION cycle = meshgen::Cycle("Swim", 1.5f, 6, 2, [](std::size_t bone, float phase) {
        return meshgen::TurnKey({0, 1, 0}, 0.3f * static_cast<float>(bone + 1) * meshgen::Wave(phase, 0.1f));
    });
    ASSERT_EQ(cycle.Keyframes.size(), 7u);
    EXPECT_EQ(cycle.Keyframes.front().Time, 0.0f);
    EXPECT_EQ(cycle.Keyframes.back().Time, 1.5f);
    EXPECT_FLOAT_EQ(cycle.Keyframes[2].Time, 0.5f);
    for (std::size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(cycle.Keyframes.back().Keys[b].Rotation, cycle.Keyframes.front().Keys[b].Rotation);
        EXPECT_NE(cycle.Keyframes[3].Keys[b].Rotation, cycle.Keyframes.front().Keys[b].Rotation);
    }
}

} // namespace
