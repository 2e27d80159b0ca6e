// The underwater scene as a picture: lit, fogged, skinned stalks over a floor,
// compared with its reference.
#include <gtest/gtest.h>

#include "tests/game/PictureCompare.hpp"
#include "tests/game/engine/SceneFixture.hpp"

namespace {

class ScenePictureTest : public enginetest::SceneFixture {};

TEST_F(ScenePictureTest, SwayingStalksInTheFog)
{
    BuildUnderwaterScene();
    // Frames of the game clock up to 0.6 s, the stalks each at their own phase.
    for (int frame = 0; frame < 6; ++frame) {
        Step(0.1f);
        UpdateScene();
    }
    DrawScene();
    const gametest::PICTURE picture = gametest::ReadBackBuffer(frame::Dev);
    ASSERT_EQ(picture.Width, PictureWidth);
    EXPECT_TRUE(gametest::MatchesReference(picture, "engine_scene", 8, picture.Pixels.size() / 500));
}

} // namespace
