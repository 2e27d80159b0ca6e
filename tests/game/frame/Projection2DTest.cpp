// The 2D space in its three modes: size, scales and the orthographic matrix
// that maps it onto the back buffer.
#include "tests/game/frame/FrameTestSupport.hpp"

namespace {

// (x, y, z, 1) times the matrix, divided by w.
common::VEC3 Project(const D3DMATRIX& m, float x, float y, float z)
{
    // Points are row vectors, so each result sums down a column and w comes from the fourth one.
    // For an orthographic matrix w stays 1, but dividing keeps the helper right for other
    // matrices.
    const float w = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    return {(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0]) / w,
            (x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1]) / w,
            (x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]) / w};
}

class Projection2DTest : public ::testing::Test {
protected:
    // The projection lives in globals of the framework, so they are reset on both sides of each
    // test.
    void SetUp() override { frametest::ResetFramework(); }
    void TearDown() override { frametest::ResetFramework(); }

    static void Setup(frame::Mode2D mode, UINT width, UINT height)
    {
        // Setup2DProjection takes its input from these globals, so they must be set before the
        // call.
        frame::g_2DMode = mode;
        frame::g_CurrentDisplaySettings.BackBufferWidth = width;
        frame::g_CurrentDisplaySettings.BackBufferHeight = height;
        frame::Setup2DProjection();
    }
};

TEST_F(Projection2DTest, SizesAndScalesOfTheModes)
{
    struct CASE {
        frame::Mode2D mode;
        UINT width, height;
        float width2D, height2D, scaleX, scaleY, aspect;
    };
    // In fixed-height mode 1280 x 720 scales both axes by 720 / 600 = 1.2, and the width becomes
    // 1280 / 1.2, about 1066.7. Stretching keeps 800 x 600 and scales by 1280 / 800 = 1.6 and 1.2,
    // so the aspect stays 4:3 although the buffer is 16:9.
    const CASE cases[] = {
        {frame::MODE_2D_PIXELS, 1024, 768, 1024, 768, 1, 1, 4.0f / 3},
        {frame::MODE_2D_FIXED_HEIGHT, 800, 600, 800, 600, 1, 1, 4.0f / 3},
        {frame::MODE_2D_FIXED_HEIGHT, 1024, 768, 800, 600, 1.28f, 1.28f, 4.0f / 3},
        {frame::MODE_2D_FIXED_HEIGHT, 1280, 720, 600 * 16.0f / 9, 600, 1.2f, 1.2f, 16.0f / 9},
        {frame::MODE_2D_STRETCH, 1280, 720, 800, 600, 1.6f, 1.2f, 4.0f / 3},
    };
    for (const CASE& c : cases) {
        // Names the mode and size in each failure, as all rows share the same checks.
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.width << "x" << c.height);
        Setup(c.mode, c.width, c.height);
        EXPECT_FLOAT_EQ(frame::Get2DWidth(), c.width2D);
        EXPECT_FLOAT_EQ(frame::Get2DHeight(), c.height2D);
        EXPECT_FLOAT_EQ(frame::g_2DScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(frame::g_2DScaleY, c.scaleY);
        EXPECT_FLOAT_EQ(frame::g_2DInvScaleX, 1 / c.scaleX);
        EXPECT_FLOAT_EQ(frame::g_2DInvScaleY, 1 / c.scaleY);
        EXPECT_FLOAT_EQ(frame::g_AspectRatio, c.aspect);

        // The corners of the 2D space are the corners of the screen, y downwards;
        // depth runs from the near plane 0.5 to the far plane 100.
        const common::VEC3 topLeft = Project(frame::g_2DMatrix, 0, 0, 0.5f);
        const common::VEC3 bottomRight = Project(frame::g_2DMatrix, c.width2D, c.height2D, 100.0f);
        // 50.25 is halfway between 0.5 and 100. Orthographic depth is linear, so it must land on
        // 0.5.
        const common::VEC3 centre = Project(frame::g_2DMatrix, c.width2D / 2, c.height2D / 2, 50.25f);
        EXPECT_NEAR(topLeft.x, -1, 1e-5);
        EXPECT_NEAR(topLeft.y, 1, 1e-5);
        EXPECT_NEAR(topLeft.z, 0, 1e-5);
        EXPECT_NEAR(bottomRight.x, 1, 1e-5);
        EXPECT_NEAR(bottomRight.y, -1, 1e-5);
        EXPECT_NEAR(bottomRight.z, 1, 1e-5);
        EXPECT_NEAR(centre.x, 0, 1e-5);
        EXPECT_NEAR(centre.y, 0, 1e-5);
        EXPECT_NEAR(centre.z, 0.5, 1e-5);
    }
}

TEST_F(Projection2DTest, AZeroScaleHasAZeroInverse)
{
    // The scale is 0 / 800 = 0 and its inverse is set to 0 rather than infinity. The height of 600
    // still gives a scale and an inverse of 1.
    Setup(frame::MODE_2D_STRETCH, 0, 600);
    EXPECT_EQ(frame::g_2DScaleX, 0.0f);
    EXPECT_EQ(frame::g_2DInvScaleX, 0.0f);
    EXPECT_EQ(frame::g_2DInvScaleY, 1.0f);
}

} // namespace
