// The camera against hand-computed views, projections and frustum planes, and
// the rig's orbit and free modes with their caching.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Common/MathMatrix.hpp"
#include "Common/MathQuaternion.hpp"
#include "game/engine/Camera.hpp"
#include "game/engine/CameraRig.hpp"
#include "tests/Common/MathExpect.hpp"

namespace {

using ::ExpectNear;

// Checks the camera's matrices, frustum planes and right vector, and the camera a rig builds from
// orbit angles or a free orientation, against values worked out by hand. The camera tests call Set
// and read the results back, and one calls Set twice to catch results kept from the first call.
// The rig tests fill fields directly or through SetOrbit and then ask GetCamera for the result.
// Fields written directly take effect only while Valid is false, so a test that changes them after
// a GetCamera clears it first.
constexpr float PI = std::numbers::pi_v<float>;

// Declared beside the using-declaration so that this overload joins the global ones instead of
// hiding them. Coefficients are compared as they stand, so a flipped or unnormalized plane fails.
// The looser bound on d allows for its growing with the distance from the origin.
void ExpectNear(const common::PLANE& actual, const common::PLANE& expected)
{
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.c, expected.c, 1e-5f);
    EXPECT_NEAR(actual.d, expected.d, 1e-4f);
}

TEST(CameraTest, ViewProjectionAndPlanesOfAnEyeBehindTheOrigin)
{
    Camera camera;
    // The direction has length 2 on purpose: the expected view has unit axes, so the length must
    // not leak into the matrix.
    camera.Set({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, PI / 2.0f, 1.0f, 1.0f, 11.0f);
    common::MATRIX view{};
    view.m[0][0] = view.m[1][1] = view.m[2][2] = view.m[3][3] = 1.0f;
    // Vectors are rows, so the translation sits in the last row: minus the eye's z, which takes z
    // = -10 to 0.
    view.m[3][2] = 10.0f;
    ExpectNear(camera.GetViewMatrix(), view);
    common::MATRIX projection{};
    projection.m[0][0] = projection.m[1][1] = 1.0f;
    // Far / (far - near) = 11 / 10, and the entry in row 3 is -near times that, so depth runs from
    // 0 at the near plane to 1 at the far one.
    projection.m[2][2] = 1.1f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -1.1f;
    ExpectNear(camera.GetProjectionMatrix(), projection);
    ExpectNear(camera.GetViewProjMatrix(), view * projection);

    // Inward normals: the 90 degree lens makes the side planes 45 degrees.
    const float h = std::sqrt(0.5f);
    // Order is left, right, top, bottom, near, far. The near plane lies at z = -10 + 1 = -9, hence
    // d = 9; the far one at z = -10 + 11 = 1, hence d = 1 with the normal turned back.
    const common::PLANE planes[6] = {{h, 0.0f, h, 10.0f * h},  {-h, 0.0f, h, 10.0f * h},
                                     {0.0f, -h, h, 10.0f * h}, {0.0f, h, h, 10.0f * h},
                                     {0.0f, 0.0f, 1.0f, 9.0f}, {0.0f, 0.0f, -1.0f, 1.0f}};
    const common::FRUSTUM& frustum = camera.GetFrustumPlanes();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(frustum.planes[i], planes[i]);
    }
    ExpectNear(camera.GetRightVector(), {1.0f, 0.0f, 0.0f});
}

TEST(CameraTest, AnAspectWidensOnlyTheHorizontalScaleAndTheRightVectorFollowsTheDirection)
{
    Camera camera;
    camera.Set({1.0f, 2.0f, 3.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, PI / 3.0f, 2.0f, 0.5f, 100.0f);
    camera.GetViewMatrix();
    // Half the vertical angle is 30 degrees, so the scale is about 1.732 vertically and, halved by
    // the aspect of 2, 0.866 horizontally.
    const float yScale = 1.0f / std::tan(PI / 6.0f);
    EXPECT_NEAR(camera.GetProjectionMatrix().m[0][0], yScale / 2.0f, 1e-5f);
    EXPECT_NEAR(camera.GetProjectionMatrix().m[1][1], yScale, 1e-5f);
    // Looking along -X, the camera's right is +Z.
    ExpectNear(camera.GetRightVector(), {0.0f, 0.0f, 1.0f});
    // The eye maps to the view origin.
    const common::MATRIX& view = camera.GetViewMatrix();
    ExpectNear(common::VEC3{1.0f * view.m[0][0] + 2.0f * view.m[1][0] + 3.0f * view.m[2][0] + view.m[3][0],
                            1.0f * view.m[0][1] + 2.0f * view.m[1][1] + 3.0f * view.m[2][1] + view.m[3][1],
                            1.0f * view.m[0][2] + 2.0f * view.m[1][2] + 3.0f * view.m[2][2] + view.m[3][2]},
               {0.0f, 0.0f, 0.0f});
}

TEST(CameraTest, CachesFollowSet)
{
    Camera camera;
    camera.Set({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, PI / 2.0f, 1.0f, 1.0f, 11.0f);
    camera.GetViewMatrix();
    // A copy, so the second Set cannot change it; taking it also makes the camera work out its
    // planes once before the inputs move.
    const common::FRUSTUM before = camera.GetFrustumPlanes();
    camera.Set({0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, PI / 2.0f, 1.0f, 1.0f, 11.0f);
    // Right is up cross direction: +X cross +Z gives -Y, so a right vector kept from the first up
    // would fail here.
    ExpectNear(camera.GetRightVector(), {0.0f, -1.0f, 0.0f});
    camera.GetViewMatrix();
    ExpectNear(camera.GetFrustumPlanes().planes[common::FRUSTUM_NEAR], {0.0f, 0.0f, 1.0f, 19.0f});
    EXPECT_NE(camera.GetFrustumPlanes(), before);
}

TEST(CameraRigTest, OrbitDirectionsAndEyes)
{
    // Direction is (sin yaw * cos pitch, -sin pitch, cos yaw * cos pitch) and the eye is the
    // target minus distance times it. For "above and aside" the eye's y is 1 + 4 * 0.5 = 3. At
    // distance 0 the eye is the target, yet the direction still comes from the angles.
    const struct {
        const char* Name;
        float Pitch, Yaw, Distance;
        common::VEC3 Target, Direction, Eye;
    } cases[] = {
        {"behind", 0.0f, 0.0f, 10.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -10.0f}},
        {"turned to +X", 0.0f, PI / 2.0f, 10.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}},
        {"straight down", PI / 2.0f, 0.0f, 2.0f, {1.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 3.0f, 1.0f}},
        {"above and aside", PI / 6.0f, PI / 4.0f, 4.0f, {0.0f, 1.0f, 0.0f},
         {std::cos(PI / 6.0f) * std::sqrt(0.5f), -0.5f, std::cos(PI / 6.0f) * std::sqrt(0.5f)},
         {-4.0f * std::cos(PI / 6.0f) * std::sqrt(0.5f), 3.0f, -4.0f * std::cos(PI / 6.0f) * std::sqrt(0.5f)}},
        {"on the target", 0.3f, 0.2f, 0.0f, {5.0f, 6.0f, 7.0f}, {std::sin(0.2f) * std::cos(0.3f), -std::sin(0.3f),
                                                                 std::cos(0.2f) * std::cos(0.3f)},
         {5.0f, 6.0f, 7.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CameraRig rig;
        rig.SetOrbit(c.Target, c.Pitch, c.Yaw, c.Distance, 0.5f, 100.0f, 0.9599311f, 4.0f / 3.0f);
        Camera& camera = rig.GetCamera();
        ExpectNear(camera.GetDirection(), c.Direction);
        ExpectNear(camera.GetEye(), c.Eye, 1e-4f);
        EXPECT_EQ(camera.GetUp(), (common::VEC3{0.0f, 1.0f, 0.0f}));
        EXPECT_EQ(camera.GetNear(), 0.5f);
        EXPECT_EQ(camera.GetFar(), 100.0f);
        EXPECT_EQ(camera.GetFovY(), 0.9599311f);
        EXPECT_EQ(camera.GetAspect(), 4.0f / 3.0f);
    }
}

TEST(CameraRigTest, FreeModeTurnsTheAxesByTheOrientation)
{
    // Valid is left alone here: a new rig has to build its camera on the first request. In free
    // mode Target is the eye itself.
    CameraRig rig;
    rig.Free = 1;
    rig.Target = {3.0f, 4.0f, 5.0f};
    // A quarter turn about Z: up becomes -X, the view stays along +Z.
    rig.Orientation = {0.0f, 0.0f, std::sin(PI / 4.0f), std::cos(PI / 4.0f)};
    Camera& camera = rig.GetCamera();
    ExpectNear(camera.GetEye(), {3.0f, 4.0f, 5.0f});
    ExpectNear(camera.GetDirection(), {0.0f, 0.0f, 1.0f});
    ExpectNear(camera.GetUp(), {-1.0f, 0.0f, 0.0f});

    rig.Orientation = common::QuaternionRotationY(PI / 2.0f);
    // The camera was already built above, so without this the new orientation would go unnoticed.
    rig.Valid = false;
    ExpectNear(rig.GetCamera().GetDirection(), {1.0f, 0.0f, 0.0f});
    ExpectNear(rig.GetCamera().GetUp(), {0.0f, 1.0f, 0.0f});
}

TEST(CameraRigTest, TheCameraIsRebuiltOnlyWhenTheRigIsNotValid)
{
    CameraRig rig;
    rig.SetOrbit({0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 10.0f, 1.0f, 50.0f, 1.0f, 1.0f);
    // Held by value, since a reference could follow the rebuild and make the later comparison
    // meaningless.
    const common::MATRIX first = rig.GetCamera().GetViewMatrix();
    // A field changed without clearing Valid is not seen.
    rig.Distance = 20.0f;
    EXPECT_EQ(rig.GetCamera().GetViewMatrix(), first);
    EXPECT_TRUE(rig.Valid);
    rig.Valid = false;
    EXPECT_NE(rig.GetCamera().GetViewMatrix(), first);
    ExpectNear(rig.GetCamera().GetEye(), {0.0f, 0.0f, -20.0f});
}

} // namespace
