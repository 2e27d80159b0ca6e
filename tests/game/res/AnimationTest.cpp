/*
 * Checks how a mesh samples its animations, turns the samples into skin matrices and vertices, and
 * finds earlier results again in its two caches. The Sample methods give one bone's key at a time,
 * ComputePose a matrix for each bone, and GetSkinnedVertices the moved vertices; the first
 * argument of the last two is the time tolerance for reusing a cached result. The caches depend on
 * the global frame::g_FrameNumber, which the tests advance by hand, because results of the current
 * frame are not dropped. Anything compared after later requests is copied first, since the
 * returned pointers lead into the caches.
 */
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MathMatrix.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/QMesh.hpp"
#include "tests/game/res/MeshTestSupport.hpp"

namespace {

using meshtest::MeshFile;
using res::QMESH_NO_ANIMATION;

constexpr float PI = std::numbers::pi_v<float>;
// Indices of the two animations that ChainMesh brings along; animations a test appends therefore
// start at index 2.
constexpr std::int32_t BEND = 0;
constexpr std::int32_t GROW = 1;

class AnimationTest : public meshtest::MeshFixture {
protected:
    // The caches own what the mesh returns and may drop it in a later frame, so a copy is what a
    // test can keep. The count must not exceed what the pointer leads to.
    static std::vector<res::QMESH_SKINNED_VERTEX> Copy(const res::QMESH_SKINNED_VERTEX* vertices, std::size_t count)
    {
        return std::vector<res::QMESH_SKINNED_VERTEX>(vertices, vertices + count);
    }

    static std::vector<common::MATRIX> Copy(const common::MATRIX* matrices, std::size_t count)
    {
        return std::vector<common::MATRIX>(matrices, matrices + count);
    }

    // The vertices of one animation alone, found or made anew.
    std::vector<res::QMESH_SKINNED_VERTEX> Skin(res::QMesh& mesh, std::int32_t animation, float time)
    {
        // A tolerance of 0 asks for this very time, so an entry that is merely near is not taken
        // for it.
        return Copy(mesh.GetSkinnedVertices(0.0f, animation, time, QMESH_NO_ANIMATION, 0.0f, 0.0f),
                    mesh.GetHeader().VertexCount);
    }
};

void ExpectNear(const common::VEC3& actual, const common::VEC3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Compares component by component, so a quaternion and its negative count as different although
// they turn alike.
void ExpectNear(const common::QUATERNION& actual, const common::QUATERNION& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

void ExpectNear(const common::MATRIX& actual, const common::MATRIX& expected)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << r << "," << c;
}

// ExpectNear needs an expected matrix; this only rules out infinities and NaN, which a meaningless
// time could spread through a whole pose.
bool AllFinite(const common::MATRIX* matrices, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        for (const auto& row : matrices[i].m)
            for (float value : row)
                if (!std::isfinite(value))
                    return false;
    return true;
}

TEST_F(AnimationTest, KeysAreHeldOutsideTheKeyframesAndInterpolatedBetween)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    const res::QMESH_ANIMATION& bend = mesh->GetAnimation(BEND);
    // The root, bone 0, has no key in a keyframe, so the key at index 0 belongs to bone 1. The
    // keyframes hold turns of 0, 90 and 180 degrees at the times 0, 1 and 3.
    const common::QUATERNION first = bend.Keyframes[0].Keys[0].Rotation;
    const common::QUATERNION second = bend.Keyframes[1].Keys[0].Rotation;
    const common::QUATERNION last = bend.Keyframes[2].Keys[0].Rotation;

    EXPECT_EQ(mesh->SampleRotation(BEND, 1, -1.0f), first);
    EXPECT_EQ(mesh->SampleRotation(BEND, 1, 5.0f), last);
    EXPECT_EQ(mesh->SampleRotation(BEND, 1, 3.0f), last);
    ExpectNear(mesh->SampleRotation(BEND, 1, 1.0f), second);
    // Within the relative tolerance of a later keyframe's time: that key, not interpolated.
    EXPECT_EQ(mesh->SampleRotation(BEND, 1, 0.99995f), second);
    // At 0.999 the distance to the keyframe is twenty times that of 0.99995, and the rotation is
    // interpolated again.
    EXPECT_NE(mesh->SampleRotation(BEND, 1, 0.999f), second);
    ExpectNear(mesh->SampleRotation(BEND, 1, 0.5f), meshtest::RotationZ(PI / 4.0f));
    // Time 2 is halfway between the keyframes at 1 and 3, so the turn is halfway between 90 and
    // 180 degrees: 135.
    ExpectNear(mesh->SampleRotation(BEND, 1, 2.0f), meshtest::RotationZ(PI * 3.0f / 4.0f));
    // The other bones keep their rest keys.
    EXPECT_EQ(mesh->SampleRotation(BEND, 3, 2.0f), (common::QUATERNION{0.0f, 0.0f, 0.0f, 1.0f}));

    // GROW reaches an offset of 4 along Z, a scale of 2 and a quarter turn at time 2, so time 1
    // gives half of each change: 2, 1.5 and 45 degrees. The scale starts from 1, not from 0.
    ExpectNear(mesh->SamplePosition(GROW, 2, 1.0f), {0.0f, 0.0f, 2.0f});
    EXPECT_FLOAT_EQ(mesh->SampleScale(GROW, 2, 1.0f), 1.5f);
    EXPECT_FLOAT_EQ(mesh->SampleScale(GROW, 2, 0.5f), 1.25f);
    ExpectNear(mesh->SampleRotation(GROW, 2, 1.0f), meshtest::RotationZ(PI / 4.0f));
    EXPECT_EQ(mesh->SamplePosition(GROW, 1, 1.0f), (common::VEC3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(mesh->SampleScale(GROW, 1, 1.0f), 1.0f);
}

TEST_F(AnimationTest, AnimationsWithoutKeyframesOrWithOneHoldOnePose)
{
    MeshFile file = meshtest::ChainMesh();
    file.Animations.push_back({"Empty", 1.0f, {}});
    // One key for each bone but the root. Only the last, that of bone 3, differs from rest, so the
    // samples of bone 3 below tell the two new animations apart.
    std::vector<res::QMESH_KEY> keys(3, meshtest::RestKey());
    keys[2] = {{1.0f, 2.0f, 3.0f}, meshtest::RotationZ(1.0f), 0.5f};
    file.Animations.push_back({"Pose", 1.0f, {{0.5f, keys}}});
    res::QMesh* mesh = LoadMesh(file);

    // The times lie before, at and after the only keyframe; none may change the result.
    for (float time : {-1.0f, 0.0f, 0.5f, 7.0f}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(mesh->SamplePosition(2, 3, time), (common::VEC3{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(mesh->SampleRotation(2, 3, time), (common::QUATERNION{0.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(mesh->SampleScale(2, 3, time), 1.0f);
        EXPECT_EQ(mesh->SamplePosition(3, 3, time), keys[2].Position);
        EXPECT_EQ(mesh->SampleRotation(3, 3, time), keys[2].Rotation);
        EXPECT_EQ(mesh->SampleScale(3, 3, time), 0.5f);
    }

    // Without keyframes every bone stays at its bind pose.
    const common::MATRIX* skin = mesh->ComputePose(0.0f, 2, 0.3f, QMESH_NO_ANIMATION, 0.0f, 0.0f);
    // Skin matrices take a vertex from the bind pose to the animated one, so an unmoved bone has
    // the identity and not its own bind matrix. The four are the root and the three bones of the
    // chain.
    for (int b = 0; b < 4; ++b)
        ExpectNear(skin[b], common::MatrixIdentity());
    const auto rest = Copy(mesh->GetRestPoseVertices(), 3);
    const auto posed = Skin(*mesh, 2, 0.3f);
    for (int v = 0; v < 3; ++v) {
        ExpectNear(posed[v].Position, rest[v].Position);
        ExpectNear(posed[v].Normal, rest[v].Normal);
    }
}

TEST_F(AnimationTest, AnAnimationOfNoLengthShowsItsFirstKeyframe)
{
    MeshFile file = meshtest::ChainMesh();
    auto turned = [](float angle) {
        std::vector<res::QMESH_KEY> keys(3, meshtest::RestKey());
        keys[0].Rotation = meshtest::RotationZ(angle);
        return keys;
    };
    // The second keyframe lies beyond the animation's length and turns twice as far, so a wrong
    // choice or an interpolation would show.
    file.Animations.push_back({"Still", 0.0f, {{0.0f, turned(PI / 2.0f)}, {1.0f, turned(PI)}}});
    res::QMesh* mesh = LoadMesh(file);
    const std::int32_t still = 2;

    // A looped time wrapped by the length 0 is not a number.
    const float wrapped = std::fmod(5.0f, mesh->GetAnimation(still).Duration);
    ASSERT_TRUE(std::isnan(wrapped));
    // NaN compares false with everything, so an ordinary search through the keyframes cannot place
    // it. The other times show that the first keyframe is held for a length of 0, whatever is
    // asked.
    for (float time : {wrapped, 0.7f, 5.0f, -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(mesh->SampleRotation(still, 1, time), meshtest::RotationZ(PI / 2.0f));

    const common::MATRIX* skin = mesh->ComputePose(0.01f, still, wrapped, QMESH_NO_ANIMATION, 0.0f, 0.0f);
    ASSERT_TRUE(AllFinite(skin, 4));
    const auto vertices = Skin(*mesh, still, wrapped);
    ExpectNear(vertices[1].Position, {-1.0f, 0.0f, 0.0f});
    // Every such request is the one pose, and the caches find it again.
    EXPECT_EQ(mesh->ComputePose(0.01f, still, wrapped, QMESH_NO_ANIMATION, 0.0f, 0.0f), skin);
    // Time 3 is far outside the tolerance of 0.01 around any time used before, yet it finds the
    // same entry: for an animation of no length the time does not take part in the match.
    EXPECT_EQ(mesh->ComputePose(0.01f, still, 3.0f, QMESH_NO_ANIMATION, 0.0f, 0.0f), skin);
    EXPECT_EQ(mesh->GetPoseCacheCount(), 1u);
    // The copy is not needed here; the call only repeats the request, to show that it adds no
    // second vertex entry.
    Skin(*mesh, still, wrapped);
    EXPECT_EQ(mesh->GetVertexCacheCount(), 1u);

    // Blended in as B, its time is just as meaningless.
    const common::MATRIX* blended = mesh->ComputePose(0.0f, BEND, 0.0f, still, wrapped, 0.5f);
    ASSERT_TRUE(AllFinite(blended, 4));
    EXPECT_EQ(mesh->ComputePose(0.0f, BEND, 0.0f, still, 0.25f, 0.5f), blended);
}

// A bind matrix takes a point from the mesh's bind pose into the space of its bone. Multiplying by
// the bone's absolute matrix must therefore cancel out, and a bone's own joint must land at the
// origin.
TEST_F(AnimationTest, BindMatricesUndoTheAbsoluteBindPose)
{
    MeshFile file = meshtest::ChainMesh();
    // Turned a quarter about Z, then moved.
    file.Bones[0] = {0, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}}, "shoulder"};
    // Scaled to nothing: no inverse.
    file.Bones.push_back({3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 5, 5}}, "flat"});
    // Each keyframe must hold a key for every bone but the root, so the added bone needs one in
    // each.
    for (meshtest::ANIMATION& animation : file.Animations)
        for (meshtest::KEYFRAME& keyframe : animation.Keyframes)
            keyframe.Keys.push_back(meshtest::RestKey());
    res::QMesh* mesh = LoadMesh(file);

    const std::vector<common::MATRIX>& bind = mesh->GetBindMatrices();
    ASSERT_EQ(bind.size(), 5u);
    EXPECT_EQ(bind[0], common::MatrixIdentity());
    // The absolute bind matrices, local times the parent's, multiplied back give the identity.
    common::MATRIX absolute[4] = {common::MatrixIdentity()};
    // Vectors are rows and stand on the left, so the local matrix comes first and the parent's
    // second. Taking b - 1 as the parent works because the bones 1 to 3 form a single chain.
    for (int b = 1; b <= 3; ++b) {
        absolute[b] = mesh->GetBone(static_cast<std::uint16_t>(b)).Local * absolute[b - 1];
        ExpectNear(absolute[b] * bind[b], common::MatrixIdentity());
    }
    // The shoulder turned its children: the elbow's joint lies at (-1, 0, 0) in
    // the bind pose and the hand's at (-2, 0, 0).
    ExpectNear(common::TransformPoint({-1.0f, 0.0f, 0.0f}, bind[2]), {0.0f, 0.0f, 0.0f});
    ExpectNear(common::TransformPoint({-2.0f, 0.0f, 0.0f}, bind[3]), {0.0f, 0.0f, 0.0f});
    // With no inverse of its own, the flat bone falls back on its parent's bind matrix, which
    // keeps the matrices finite.
    ExpectNear(bind[4], bind[3]);
    // A second request returns the very same vector object.
    EXPECT_EQ(&mesh->GetBindMatrices(), &bind);
}

TEST_F(AnimationTest, PosesMoveTheVerticesAsTheirBonesMove)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    const float h = std::sqrt(0.5f);

    // The shoulder turned a quarter about its joint carries the arm along.
    auto bent = Skin(*mesh, BEND, 1.0f);
    // The shoulder's joint is at (1, 0, 0) and the vertices rest at (1, 0, 0), (1, 2, 0) and (1,
    // 3, 0). The offset (0, 3) of the last one turns to (-3, 0), which puts it at x = -2; the
    // first sits on the joint and stays.
    ExpectNear(bent[0].Position, {1.0f, 0.0f, 0.0f});
    ExpectNear(bent[1].Position, {-1.0f, 0.0f, 0.0f});
    ExpectNear(bent[2].Position, {-2.0f, 0.0f, 0.0f});
    ExpectNear(bent[2].Normal, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(bent[2].U, 2.0f);
    EXPECT_EQ(bent[2].V, 0.5f);

    // The elbow scaled by 2, turned a quarter and moved 4 along Z: the normal is
    // scaled with it and not renormalised.
    auto grown = Skin(*mesh, GROW, 2.0f);
    // The first vertex is above the elbow in the chain and does not move. The second lies on the
    // elbow's joint and takes only the shift of 4; the third, 1 away, is scaled to 2 away and
    // turned to the side of negative x.
    ExpectNear(grown[0].Position, {1.0f, 0.0f, 0.0f});
    ExpectNear(grown[1].Position, {1.0f, 2.0f, 4.0f});
    ExpectNear(grown[2].Position, {-1.0f, 2.0f, 4.0f});
    ExpectNear(grown[2].Normal, {0.0f, 2.0f, 0.0f});

    // Half of each: rotations by slerp, positions and scales linearly.
    auto halfBent = Copy(mesh->GetSkinnedVertices(0.0f, BEND, 0.0f, BEND, 1.0f, 0.5f), 3);
    // Halfway to a quarter turn is 45 degrees, which carries the offset (0, 2) to (-2h, 2h) with h
    // the sine of 45 degrees. Averaging the two end positions would give (0, 1, 0) instead and
    // shorten the arm.
    ExpectNear(halfBent[1].Position, {1.0f - 2.0f * h, 2.0f * h, 0.0f});
    auto halfGrown = Copy(mesh->GetSkinnedVertices(0.0f, GROW, 0.0f, GROW, 2.0f, 0.5f), 3);
    ExpectNear(halfGrown[1].Position, {1.0f, 2.0f, 2.0f});
    ExpectNear(halfGrown[2].Position, {1.0f - 1.5f * h, 2.0f + 1.5f * h, 2.0f});
}

TEST_F(AnimationTest, NearlyAllOfOneAnimationIsThatAnimationAlone)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    const auto bend = Copy(mesh->ComputePose(0.0f, BEND, 2.0f, QMESH_NO_ANIMATION, 0.0f, 0.0f), 4);
    const auto grow = Copy(mesh->ComputePose(0.0f, GROW, 1.5f, QMESH_NO_ANIMATION, 0.0f, 0.0f), 4);
    // A weight this close to 0 or 1 must give exactly the matrices of the one animation, which is
    // why the comparison has no tolerance.
    EXPECT_EQ(Copy(mesh->ComputePose(0.0f, BEND, 2.0f, GROW, 1.5f, 0.0005f), 4), bend);
    EXPECT_EQ(Copy(mesh->ComputePose(0.0f, BEND, 2.0f, GROW, 1.5f, 0.9995f), 4), grow);
    const auto blended = Copy(mesh->ComputePose(0.0f, BEND, 2.0f, GROW, 1.5f, 0.5f), 4);
    EXPECT_NE(blended, bend);
    EXPECT_NE(blended, grow);
    // The two near-pure blends equal the single poses but are entries of their own, so there are
    // two single poses and three blends.
    EXPECT_EQ(mesh->GetPoseCacheCount(), 5u);
    // Without B its time and the weight count for nothing, in the cache too.
    EXPECT_EQ(Copy(mesh->ComputePose(0.0f, BEND, 2.0f, QMESH_NO_ANIMATION, 9.0f, 0.7f), 4), bend);
    EXPECT_EQ(mesh->GetPoseCacheCount(), 5u);
}

TEST_F(AnimationTest, TheBlendWeightSharesAVertexBetweenItsTwoBones)
{
    MeshFile file = meshtest::ChainMesh();
    // The weight belongs to the vertex's first bone and the rest, 1 - weight, to the second: the
    // elbow alone, the root alone, and a quarter of the elbow.
    const float weights[3] = {1.0f, 0.0f, 0.25f};
    for (int v = 0; v < 3; ++v) {
        meshtest::VERTEX& vertex = file.Vertices[v];
        vertex.Position = {1.0f, 2.0f, 0.0f};
        vertex.Weight = weights[v];
        // Elbow first, the root second; the last two bytes are not used.
        vertex.Bones[0] = 2;
        vertex.Bones[1] = 0;
        vertex.Bones[2] = 3;
        vertex.Bones[3] = 3;
    }
    res::QMesh* mesh = LoadMesh(file);
    const auto vertices = Skin(*mesh, BEND, 1.0f);
    ExpectNear(vertices[0].Position, {-1.0f, 0.0f, 0.0f});
    ExpectNear(vertices[0].Normal, {0.0f, 1.0f, 0.0f});
    ExpectNear(vertices[1].Position, {1.0f, 2.0f, 0.0f});
    ExpectNear(vertices[1].Normal, {1.0f, 0.0f, 0.0f});
    // The elbow alone takes the vertex to (-1, 0) and the root leaves it at (1, 2), so x is 0.25 *
    // -1 + 0.75 * 1 = 0.5 and y is 0.75 * 2 = 1.5. The normal is mixed the same way and is left
    // shorter than 1.
    ExpectNear(vertices[2].Position, {0.5f, 1.5f, 0.0f});
    ExpectNear(vertices[2].Normal, {0.75f, 0.25f, 0.0f});
}

TEST_F(AnimationTest, RequestsWithinTheToleranceShareOneResult)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    const res::QMESH_SKINNED_VERTEX* first = mesh->GetSkinnedVertices(0.01f, BEND, 1.000f, QMESH_NO_ANIMATION, 0, 0);
    // The times differ by 0.004, which is within 0.01 but not within the 0.001 asked for further
    // down. The tolerance belongs to the request, not to the entry.
    EXPECT_EQ(mesh->GetSkinnedVertices(0.01f, BEND, 1.004f, QMESH_NO_ANIMATION, 0, 0), first);
    EXPECT_EQ(mesh->GetPoseCacheCount(), 1u);
    EXPECT_EQ(mesh->GetVertexCacheCount(), 1u);
    EXPECT_NE(mesh->GetSkinnedVertices(0.001f, BEND, 1.004f, QMESH_NO_ANIMATION, 0, 0), first);
    EXPECT_EQ(mesh->GetPoseCacheCount(), 2u);
    // A blend matches only when B's time and the weight are near too.
    const res::QMESH_SKINNED_VERTEX* blend = mesh->GetSkinnedVertices(0.01f, BEND, 1.0f, GROW, 1.0f, 0.5f);
    EXPECT_EQ(mesh->GetSkinnedVertices(0.01f, BEND, 1.0f, GROW, 1.005f, 0.5005f), blend);
    EXPECT_NE(mesh->GetSkinnedVertices(0.01f, BEND, 1.0f, GROW, 1.02f, 0.5f), blend);
    // The weight has a narrower tolerance than the time: a difference of 0.002 already misses,
    // while 0.0005 above still matched.
    EXPECT_NE(mesh->GetSkinnedVertices(0.01f, BEND, 1.0f, GROW, 1.0f, 0.502f), blend);
    EXPECT_NE(mesh->GetSkinnedVertices(0.01f, BEND, 1.0f, BEND, 1.0f, 0.5f), blend);
    // Every pointer handed out in this frame still holds its vertices.
    ExpectNear(first[1].Position, {-1.0f, 0.0f, 0.0f});
}

TEST_F(AnimationTest, TheCacheSearchStartsAtTheLeastRecentlyUsedEntry)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    // With a tolerance of 0 the two near times become separate entries, which the wider tolerance
    // below can then both match.
    const common::MATRIX* older = mesh->ComputePose(0.0f, BEND, 1.000f, QMESH_NO_ANIMATION, 0, 0);
    const common::MATRIX* newer = mesh->ComputePose(0.0f, BEND, 1.008f, QMESH_NO_ANIMATION, 0, 0);
    ASSERT_NE(older, newer);
    // Both match; the older one wins and becomes the most recently used.
    EXPECT_EQ(mesh->ComputePose(0.01f, BEND, 1.005f, QMESH_NO_ANIMATION, 0, 0), older);
    // The first hit moved the older entry to the recent end, so the search now meets the other one
    // first. The order of use decides, not the distance: 1.005 is nearer to 1.008, yet 1.000 was
    // found first.
    EXPECT_EQ(mesh->ComputePose(0.01f, BEND, 1.005f, QMESH_NO_ANIMATION, 0, 0), newer);
    EXPECT_EQ(mesh->ComputePose(0.01f, BEND, 1.005f, QMESH_NO_ANIMATION, 0, 0), older);
}

TEST_F(AnimationTest, ThePoseCacheKeepsEightPosesBeyondThoseOfTheFrame)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    std::vector<std::vector<common::MATRIX>> poses;
    for (int i = 0; i < 9; ++i)
        poses.push_back(Copy(mesh->ComputePose(0.0f, BEND, 0.1f * i, QMESH_NO_ANIMATION, 0, 0), 4));
    // Nothing made in the current frame is dropped.
    EXPECT_EQ(mesh->GetPoseCacheCount(), 9u);

    // In a new frame the nine poses are no longer held by the frame, so the next pose made can
    // push them out.
    frame::g_FrameNumber = 2;
    // A hit is moved to the most recently used end and restamped.
    EXPECT_EQ(Copy(mesh->ComputePose(0.01f, BEND, 0.001f, QMESH_NO_ANIMATION, 0, 0), 4), poses[0]);
    // This makes ten entries, in the order 1, 2, ... 8, 0 and the new one, and the cache goes back
    // to eight by dropping 1 and 2. Without the hit just before, pose 0 would have gone first.
    mesh->ComputePose(0.0f, BEND, 2.0f, QMESH_NO_ANIMATION, 0, 0);
    EXPECT_EQ(mesh->GetPoseCacheCount(), 8u);

    // The two least recently used poses went, the next one stayed; a request
    // near a pose that went is made anew.
    EXPECT_EQ(Copy(mesh->ComputePose(0.01f, BEND, 0.301f, QMESH_NO_ANIMATION, 0, 0), 4), poses[3]);
    // Pose 1 was made for 0.1; made anew for 0.101 the matrices differ slightly, which shows that
    // this was no hit. It pushes out pose 4 in turn, so the count stays at eight.
    EXPECT_NE(Copy(mesh->ComputePose(0.01f, BEND, 0.101f, QMESH_NO_ANIMATION, 0, 0), 4), poses[1]);
    EXPECT_EQ(Copy(mesh->ComputePose(0.01f, BEND, 0.001f, QMESH_NO_ANIMATION, 0, 0), 4), poses[0]);
    EXPECT_EQ(mesh->GetPoseCacheCount(), 8u);
}

TEST_F(AnimationTest, TheVertexCacheIsBoundedByTheMeshCacheSize)
{
    // Three vertices: 3 * 32 + 40 = 136 bytes an entry.
    res::QMesh* small = LoadMesh(meshtest::ChainMesh());
    const res::QMESH_SKINNED_VERTEX* a = small->GetSkinnedVertices(0.0f, BEND, 1.0f, QMESH_NO_ANIMATION, 0, 0);
    small->GetSkinnedVertices(0.0f, BEND, 2.0f, QMESH_NO_ANIMATION, 0, 0);
    // Over the 256 bytes, but both belong to this frame.
    EXPECT_EQ(small->GetVertexCacheCount(), 2u);
    ExpectNear(a[1].Position, {-1.0f, 0.0f, 0.0f});
    // The third entry brings the total to 408 bytes. The two of the earlier frame may now go, and
    // both must, since even two entries take 272 bytes, more than 256.
    frame::g_FrameNumber = 2;
    small->GetSkinnedVertices(0.0f, BEND, 3.0f, QMESH_NO_ANIMATION, 0, 0);
    EXPECT_EQ(small->GetVertexCacheCount(), 1u);

    // Room for exactly three entries: a total equal to the limit is still allowed. A new frame for
    // each request lets the older entries go.
    res::QMesh* large = LoadMesh(meshtest::ChainMesh(), 3 * 136);
    for (int i = 0; i < 5; ++i) {
        frame::g_FrameNumber = 10 + i;
        large->GetSkinnedVertices(0.0f, GROW, 0.1f * i, QMESH_NO_ANIMATION, 0, 0);
    }
    EXPECT_EQ(large->GetVertexCacheCount(), 3u);
    // The skin matrices are kept apart from the vertices.
    EXPECT_EQ(large->GetPoseCacheCount(), 5u);
}

TEST_F(AnimationTest, TheRestPoseIsTheMeshUnmovedAndCachedLikeAnyPose)
{
    MeshFile file = meshtest::ChainMesh();
    file.Flags |= res::QMESH_FLAG_EXTRA_VECTORS;
    res::QMesh* mesh = LoadMesh(file);
    const res::QMESH_SKINNED_VERTEX* rest = mesh->GetRestPoseVertices();
    for (int v = 0; v < 3; ++v) {
        // Compared exactly, because the rest pose is taken from the file's vertices without any
        // matrix that could round them.
        EXPECT_EQ(rest[v].Position, file.Vertices[v].Position);
        EXPECT_EQ(rest[v].Normal, file.Vertices[v].Normal);
        EXPECT_EQ(rest[v].U, file.Vertices[v].U);
        EXPECT_EQ(rest[v].V, file.Vertices[v].V);
    }
    EXPECT_EQ(mesh->GetRestPoseVertices(), rest);
    // The rest pose needs no skin matrices, so only the vertex cache gains an entry.
    EXPECT_EQ(mesh->GetPoseCacheCount(), 0u);
    EXPECT_EQ(mesh->GetVertexCacheCount(), 1u);

    // The pose cache goes with the unload; the vertex cache stays with the mesh.
    mesh->ComputePose(0.0f, BEND, 1.0f, QMESH_NO_ANIMATION, 0, 0);
    res::IResource::Unload(mesh);
    EXPECT_EQ(mesh->GetPoseCacheCount(), 0u);
    EXPECT_EQ(mesh->GetVertexCacheCount(), 1u);
    mesh->Load();
    // The same file gives the same vertices, so the entry made before the unload is still valid
    // and is found again.
    EXPECT_EQ(mesh->GetRestPoseVertices(), rest);
}

TEST_F(AnimationTest, AFileChangedBetweenLoadsIsPosedFromWhatItHoldsNow)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    // Fills both caches with results for three vertices and four bones. If they outlived the
    // changed file, the longer mesh would read past their ends.
    mesh->GetRestPoseVertices();
    mesh->ComputePose(0.0f, BEND, 1.0f, QMESH_NO_ANIMATION, 0, 0);
    res::IResource::Unload(mesh);

    // A longer arm: a fourth bone and a fourth vertex.
    MeshFile longer = meshtest::ChainMesh();
    longer.Bones.push_back(meshtest::TranslatedBone(3, 0.0f, 1.0f, 0.0f, "finger"));
    meshtest::VERTEX tip = longer.Vertices[2];
    tip.Position = {1.0f, 4.0f, 0.0f};
    tip.Bones[0] = 4;
    longer.Vertices.push_back(tip);
    for (meshtest::ANIMATION& animation : longer.Animations)
        for (meshtest::KEYFRAME& keyframe : animation.Keyframes)
            keyframe.Keys.push_back(meshtest::RestKey());
    // Written under the mesh's own name, so that the next Load of the same object reads the new
    // content.
    win32test::WriteHostFile(m_Scratch.Host() / mesh->GetName(), longer.Bytes());
    mesh->Load();

    EXPECT_EQ(mesh->GetBindMatrices().size(), 5u);
    const auto rest = Copy(mesh->GetRestPoseVertices(), 4);
    EXPECT_EQ(rest[3].Position, tip.Position);
    const auto bent = Skin(*mesh, BEND, 1.0f);
    // The new vertex rests 4 above the shoulder's joint, so the quarter turn takes it to x = 1 - 4
    // = -3. The finger has only rest keys and follows its parents.
    ExpectNear(bent[3].Position, {-3.0f, 0.0f, 0.0f});
}

} // namespace
