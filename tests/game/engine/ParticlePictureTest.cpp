// The underwater scene with both kinds of particles as a picture: a column of
// parametric bubbles and a simulated trail drifting up from the floor, blended
// over the lit, fogged stalks, compared with its reference.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Random.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "tests/game/PictureCompare.hpp"
#include "tests/game/engine/SceneFixture.hpp"

namespace {

// A white disc whose alpha falls from the centre to the rim.
restest::IMAGE SoftDot(UINT size)
{
    restest::IMAGE image{size, size, {}};
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (UINT y = 0; y < size; ++y) {
        for (UINT x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            const auto alpha = static_cast<D3DCOLOR>(255.0f * std::max(0.0f, 1.0f - d * d));
            image.Pixels.push_back(alpha << 24 | 0xFFFFFF);
        }
    }
    return image;
}

class ParticlePictureTest : public enginetest::SceneFixture {
protected:
    // Bubbles rising 2.5 units a cycle from a square of 0.8, each at its own phase, fading as they go.
    static PARTICLE_DESC Bubbles()
    {
        PARTICLE_DESC desc;
        desc.TextureName = L"Bubble";
        desc.BlendMode = BLEND_ADD;
        desc.Count = 24;
        desc.Period = 3.0f;
        desc.PosBConst = {0.0f, 2.5f, 0.0f};
        desc.PosCRandom = {0.8f, 0.0f, 0.8f};
        desc.PosCConst = {-0.4f, 0.1f, -0.4f};
        desc.PosANumber = {0.3f, 0.0f, 0.0f};
        desc.ColorCConst = {0.6f, 0.85f, 1.0f, 0.9f};
        desc.ColorBConst = {0.0f, 0.0f, 0.0f, -0.7f};
        desc.SizeCConst = 0.2f;
        desc.SizeBRandom = 0.2f;
        desc.PhaseRandom = 1.0f;
        return desc;
    }

    // A warm trail puffed up from a small box, slowing, growing and fading.
    static STATE_PARTICLE_DESC Trail()
    {
        STATE_PARTICLE_DESC desc;
        desc.TextureName = L"Bubble";
        desc.BlendMode = BLEND_NORMAL;
        desc.MaxParticleCount = 48;
        desc.StartVelMin = {-0.25f, 0.4f, -0.25f};
        desc.StartVelMax = {0.25f, 0.9f, 0.25f};
        desc.StartColorMin = {1.0f, 0.5f, 0.2f, 0.7f};
        desc.StartColorMax = {1.0f, 0.8f, 0.3f, 1.0f};
        desc.StartSizeMin = 0.15f;
        desc.StartSizeMax = 0.25f;
        desc.LifeTimeMin = 1.5f;
        desc.LifeTimeMax = 2.5f;
        desc.VelPerSec = {0.0f, -0.2f, 0.0f};
        desc.ColorPerSec = {0.0f, 0.0f, 0.0f, -0.35f};
        desc.SizePerSec = 0.1f;
        return desc;
    }
};

TEST_F(ParticlePictureTest, BubblesAndATrailAmongTheStalks)
{
    BuildUnderwaterScene();
    AddTexture(L"Bubble", SoftDot(16));
    // The particles' random terms and emissions the same on every run.
    common::g_RandomSeed = 20261219;
    auto bubbles = std::make_unique<ParticleEntity>(Bubbles(), 3.0f);
    bubbles->Position = {0.9f, 0.0f, 0.8f};
    auto trail = std::make_unique<StateParticleEntity>(Trail(), 3.0f);
    trail->Position = {-1.2f, 0.0f, 1.5f};
    trail->EmitterCenter = {0.0f, 0.3f, 0.0f};
    trail->EmitterExtent = {0.3f, 0.1f, 0.3f};
    trail->EmissionIntervalMin = 0.04f;
    trail->EmissionIntervalMax = 0.08f;
    Own(std::move(bubbles));
    Own(std::move(trail));
    // Two seconds of the game clock: the trail at its full length.
    for (int frame = 0; frame < 20; ++frame) {
        Step(0.1f);
        UpdateScene();
    }
    DrawScene();
    const gametest::PICTURE picture = gametest::ReadBackBuffer(frame::Dev);
    ASSERT_EQ(picture.Width, PictureWidth);
    EXPECT_TRUE(gametest::MatchesReference(picture, "engine_scene_particles", 8, picture.Pixels.size() / 500));
}

} // namespace
