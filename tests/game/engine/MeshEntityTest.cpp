// Mesh entities: refusals at creation, the animation slots with queueing,
// cross-fades and wrap flags as they reach the skinning buffer, smooth turns,
// and the parts drawn opaque first with the entity's opacity.
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MathQuaternion.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "tests/Common/MathExpect.hpp"
#include "tests/game/engine/EngineFixture.hpp"

namespace {

using enginetest::MeshFile;
using restest::ErrorLines;

constexpr float PI = std::numbers::pi_v<float>;
// The largest difference allowed per 8-bit colour channel, so that rounding in the blending of the
// device doesn't fail a test. Vertex positions and normals use their own, much smaller tolerances.
constexpr int Tolerance = 3;

// The caller owns the material while an entity is handed the raw pointer, so the tests declare the
// material before the entity and destroy it after. Lighting is off unless asked for, which lets a
// test predict pixels from the colour alone.
std::unique_ptr<Material> ColorMaterial(std::uint32_t color, std::uint32_t blend = BLEND_NONE, bool lighting = false)
{
    MATERIAL_DESC desc;
    desc.Color = color;
    desc.BlendMode = blend;
    desc.Lighting = lighting;
    return std::make_unique<Material>(desc);
}

::testing::AssertionResult Near(D3DCOLOR actual, D3DCOLOR expected)
{
    // Shifts 0, 8 and 16 compare blue, green and red. The top byte is skipped, so the alpha in an
    // expected colour has no effect on the result.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > Tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " instead of " << expected;
    }
    return ::testing::AssertionSuccess();
}

// The animation tests move the clock with Step, let Update advance the entity, then compare the
// vertices its Draw wrote with a pose computed straight from the mesh. The entity's time handling
// is thus checked apart from the skinning itself.
class MeshEntityTest : public enginetest::EngineFixture {
protected:
    // This frame's skinned vertices of the entity, read back from the shared buffer.
    std::vector<res::QMESH_SKINNED_VERTEX> DrawnVertices(MeshEntity& entity)
    {
        // Drawing is what puts the skinned vertices into the shared buffer, so a whole frame has
        // to run before the entity's first vertex can be asked for and read.
        BeginFrame(0);
        entity.Draw(nullptr);
        EndFrame();
        const std::uint32_t count = entity.GetMesh()->GetHeader().VertexCount;
        std::vector<res::QMESH_SKINNED_VERTEX> vertices(count);
        IDirect3DVertexBuffer9* buffer = g_EngineBuffers->GetSkinningVB()->GetBuffer();
        void* data = nullptr;
        // The offset and size are in bytes, 32 for each vertex. A failure is recorded with EXPECT
        // because the ASSERT macros can't be used in a function that returns a value.
        EXPECT_EQ(buffer->Lock(entity.GetSkinnedFirstVertex() * 32, count * 32, &data, D3DLOCK_READONLY), D3D_OK);
        // The vertices are copied out so that they stay valid after the unlock and don't change
        // when a later frame reuses the buffer.
        std::memcpy(vertices.data(), data, count * 32);
        buffer->Unlock();
        return vertices;
    }

    // The pose of the mesh itself for the given animations.
    static void ExpectPose(const std::vector<res::QMESH_SKINNED_VERTEX>& drawn, res::QMesh* mesh, std::int32_t a,
                           float timeA, std::int32_t b = res::QMESH_NO_ANIMATION, float timeB = 0.0f,
                           float weight = 0.0f)
    {
        // The mesh may skin again here without disturbing the comparison, because the drawn
        // vertices are already a separate copy. The times given are used as they are, so the
        // caller has to pass them wrapped, such as 0.5 for an animation of 3 s that has run for
        // 3.5 s.
        const res::QMESH_SKINNED_VERTEX* expected = a == res::QMESH_NO_ANIMATION
                                                        ? mesh->GetRestPoseVertices()
                                                        : mesh->GetSkinnedVertices(0.0f, a, timeA, b, timeB, weight);
        // A wrong size leaves this helper at once, before the loop could index past the expected
        // vertices. The calling test goes on.
        ASSERT_EQ(drawn.size(), mesh->GetHeader().VertexCount);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(drawn[i].Position, expected[i].Position, 1e-4f);
            ExpectNear(drawn[i].Normal, expected[i].Normal, 1e-4f);
        }
    }

    void SetUp() override
    {
        EngineFixture::SetUp();
        m_White = ColorMaterial(0xFFFFFFFF);
    }

    void TearDown() override
    {
        // The material goes before the base fixture takes down the environment it was made in, the
        // reverse of the order in SetUp.
        m_White.reset();
        EngineFixture::TearDown();
    }

    std::unique_ptr<Material> m_White;
};

TEST_F(MeshEntityTest, WrapAnimTime)
{
    // A ping-pong time past the length runs back, 2 x 2 - 2.5 = 1.5, and a reversed one counts
    // from the end, 2 - 0.5 = 1.5. Looping takes the remainder first, so 5 becomes 1, and
    // reversing that gives 2 - 1 = 1. With no flags the time is returned unchanged, even beyond
    // the length.
    const struct {
        float Time;
        std::uint32_t Flags;
        float Length, Expected;
    } cases[] = {
        {2.5f, ANIM_LOOPED | ANIM_PING_PONG, 2.0f, 1.5f},
        {2.5f, ANIM_PING_PONG, 2.0f, 1.5f},
        {1.5f, ANIM_PING_PONG, 2.0f, 1.5f},
        {0.5f, ANIM_REVERSED, 2.0f, 1.5f},
        {5.0f, ANIM_LOOPED, 2.0f, 1.0f},
        {5.0f, ANIM_LOOPED | ANIM_REVERSED, 2.0f, 1.0f},
        {5.0f, 0, 2.0f, 5.0f},
        // Without length the cycle has one pose, the first keyframe.
        {1.0f, ANIM_LOOPED, 0.0f, 0.0f},
        {1.0f, ANIM_LOOPED | ANIM_PING_PONG, 0.0f, 0.0f},
    };
    // Exact comparison works because each of these times, and each step between them, has an exact
    // float value.
    for (const auto& c : cases)
        EXPECT_EQ(MeshEntity::WrapAnimTime(c.Time, c.Flags, c.Length), c.Expected)
            << c.Time << " flags " << c.Flags << " length " << c.Length;
}

TEST_F(MeshEntityTest, CreationLocksTheMeshAndRefusesWhatCannotBeDrawn)
{
    res::QMesh* mesh = AddMesh(L"Chain", meshtest::ChainMesh());
    {
        // The inner scope ends the entity's life before the lock count is read again, which shows
        // that its destructor gives the lock back.
        MeshEntity entity(mesh, m_White.get());
        EXPECT_EQ(mesh->GetLockCount(), 1);
        EXPECT_EQ(entity.Radius, 2.5f);
        EXPECT_EQ(entity.GetCurrentAnimation().Index, ANIM_NONE);
        EXPECT_EQ(entity.GetPartCount(), 1u);
    }
    EXPECT_EQ(mesh->GetLockCount(), 0);

    EXPECT_EQ(ErrorLines([&] { MeshEntity entity(mesh, nullptr, 0); }),
              std::vector<std::wstring>{L"MaterialEntity::MaterialEntity: An entity needs at least one material."});

    // One batch of the shared skinning buffer must hold every vertex.
    for (const std::uint32_t count : {ENGINE_SKINNING_VB_CAPACITY, ENGINE_SKINNING_VB_CAPACITY + 1}) {
        MeshFile big = meshtest::ChainMesh();
        // Only the vertex count grows, by copies of the first vertex. The rest of the chain keeps
        // its valid data, so the mesh can still be drawn at the limit.
        big.Vertices.resize(count, big.Vertices[0]);
        res::QMesh* bigMesh = AddMesh(L"Big" + std::to_wstring(count), big);
        // The capacity itself is allowed: 16384 vertices must draw, and one more must be refused.
        if (count == ENGINE_SKINNING_VB_CAPACITY) {
            MeshEntity entity(bigMesh, m_White.get());
            EXPECT_EQ(DrawnVertices(entity).size(), count);
        } else {
            EXPECT_EQ(ErrorLines([&] { MeshEntity entity(bigMesh, m_White.get()); }),
                      std::vector<std::wstring>{L"MeshEntity::MeshEntity: The skinned mesh \"Big16385\" has 16385 "
                                                L"vertices, more than the 16384 of \"Engine_SkinningVB\"."});
        }
        // This holds for both sizes, so a constructor that refuses its mesh must not leave it
        // locked.
        EXPECT_EQ(bigMesh->GetLockCount(), 0);
    }
}

TEST_F(MeshEntityTest, AQueuedAnimationCrossFadesInAfterTheFirstCycle)
{
    res::QMesh* mesh = AddMesh(L"Chain", meshtest::ChainMesh());
    MeshEntity entity(mesh, m_White.get());
    ExpectPose(DrawnVertices(entity), mesh, res::QMESH_NO_ANIMATION, 0.0f);

    entity.SetAnimation(0, ANIM_LOOPED, 1.0f);
    // Queueing doesn't disturb the running animation. The queued one waits until the current time
    // has passed the end of a cycle, even though the current one is looped.
    entity.QueueAnimation(1, 0, 2.0f, 0.5f);
    entity.SetCrossFade(true, 0.5f);
    Step(1.0f);
    entity.Update();
    ExpectPose(DrawnVertices(entity), mesh, 0, 1.0f);

    // "Bend" lasts 3 s: exactly 3 is not past it.
    Step(2.0f);
    entity.Update();
    EXPECT_EQ(entity.GetCurrentAnimation().Index, 0u);
    EXPECT_EQ(entity.GetQueuedAnimation().Index, 1u);

    Step(0.25f);
    entity.Update();
    EXPECT_EQ(entity.GetQueuedAnimation().Index, ANIM_NONE);
    EXPECT_EQ(entity.GetCurrentAnimation().Index, 1u);
    EXPECT_EQ(entity.GetCurrentAnimation().Time, 0.5f);
    EXPECT_EQ(entity.GetCurrentAnimation().Speed, 2.0f);
    EXPECT_EQ(entity.GetPreviousAnimation().Index, 0u);
    // The slot keeps the unwrapped time. "Bend" was at 3 before this update, and the wrap to 3.5 -
    // 3 = 0.5 is applied only for the pose.
    EXPECT_EQ(entity.GetPreviousAnimation().Time, 3.5f);
    // The fade takes 0.5 s, so 0.25 s elapsed gives the weight of 0.5 in the pose below.
    EXPECT_EQ(entity.GetCrossFadeElapsed(), 0.25f);
    // Half way through the fade: "Bend" wrapped to 0.5 and "Grow" at 0.5, half each.
    ExpectPose(DrawnVertices(entity), mesh, 0, 0.5f, 1, 0.5f, 0.5f);

    // The fade has now run 0.25 + 0.3 = 0.55 s, past its 0.5 s, so the previous slot is emptied.
    // "Grow" moves at double speed, from 0.5 to 0.5 + 2 x 0.3 = 1.1.
    Step(0.3f);
    entity.Update();
    EXPECT_EQ(entity.GetPreviousAnimation().Index, ANIM_NONE);
    // 0.3 has no exact float value, hence the tolerance here and the entity's own time in the pose
    // below.
    EXPECT_NEAR(entity.GetCurrentAnimation().Time, 1.1f, 1e-5f);
    ExpectPose(DrawnVertices(entity), mesh, 1, entity.GetCurrentAnimation().Time);
}

TEST_F(MeshEntityTest, PingPongDoublesTheCycleAndWithoutFadeTheSwitchIsImmediate)
{
    res::QMesh* mesh = AddMesh(L"Chain", meshtest::ChainMesh());
    MeshEntity entity(mesh, m_White.get());
    entity.SetAnimation(1, ANIM_PING_PONG, 1.0f);
    entity.QueueAnimation(0, ANIM_REVERSED, 1.0f);
    // "Grow" lasts 2 s, but there and back makes 4 s. At 3 s the queued animation must therefore
    // still wait.
    Step(3.0f);
    entity.Update();
    EXPECT_EQ(entity.GetCurrentAnimation().Index, 1u);
    // On the way back: 2 x 2 - 3.
    ExpectPose(DrawnVertices(entity), mesh, 1, 1.0f);
    // 4.5 s is past the cycle of 4 s. No cross-fade was set, so the previous slot stays empty, and
    // the new animation starts at 0 without taking over the extra half second.
    Step(1.5f);
    entity.Update();
    EXPECT_EQ(entity.GetCurrentAnimation().Index, 0u);
    EXPECT_EQ(entity.GetPreviousAnimation().Index, ANIM_NONE);
    // Reversed "Bend" at time 0 shows its end.
    ExpectPose(DrawnVertices(entity), mesh, 0, 3.0f);

    // In the rest pose nothing moves, not even a queued animation.
    entity.SetAnimation(ANIM_NONE, 0, 1.0f);
    entity.QueueAnimation(1, 0, 1.0f);
    // Long enough to pass the end of either animation. The rest pose has no cycle to finish, so
    // the queue is never reached.
    Step(10.0f);
    entity.Update();
    EXPECT_EQ(entity.GetQueuedAnimation().Index, 1u);
    ExpectPose(DrawnVertices(entity), mesh, res::QMESH_NO_ANIMATION, 0.0f);
}

TEST_F(MeshEntityTest, ALoopedAnimationWithoutLengthShowsItsFirstKeyframe)
{
    MeshFile file = meshtest::ChainMesh();
    file.Animations[0].Duration = 0.0f;
    // One keyframe is left, so the pose can't depend on interpolation between two.
    file.Animations[0].Keyframes.erase(file.Animations[0].Keyframes.begin());
    res::QMesh* mesh = AddMesh(L"Still", file);
    MeshEntity entity(mesh, m_White.get());
    // Both flags make the time go through the wrapping, where the cycle length is 0 and a plain
    // remainder would give NaN.
    entity.SetAnimation(0, ANIM_LOOPED | ANIM_PING_PONG, 1.0f);
    Step(1.25f);
    entity.Update();
    const std::vector<res::QMESH_SKINNED_VERTEX> drawn = DrawnVertices(entity);
    for (const res::QMESH_SKINNED_VERTEX& v : drawn)
        EXPECT_TRUE(std::isfinite(v.Position.x) && std::isfinite(v.Position.y) && std::isfinite(v.Position.z));
    // The remaining keyframe turns the shoulder by 90 degrees: the elbow at (1, 0) + 2 to the left.
    ExpectNear(drawn[1].Position, {-1.0f, 0.0f, 0.0f}, 1e-4f);
}

TEST_F(MeshEntityTest, SmoothTurns)
{
    res::QMesh* mesh = AddMesh(L"Chain", meshtest::ChainMesh());
    MeshEntity entity(mesh, m_White.get());
    const common::QUATERNION start = entity.Orientation;
    const common::QUATERNION target = common::QuaternionRotationY(PI / 2.0f);
    entity.RotateTo(target, 2.0f);
    EXPECT_EQ(entity.Orientation, start) << "the orientation changes at the next update";

    // Half the time is half the smoothed turn; a quarter is 0.15625 of it.
    Step(0.5f);
    // Called for its effect: the world matrix is now cached as valid, so the check after Update
    // proves that turning invalidated it.
    entity.GetWorldMatrix();
    entity.Update();
    EXPECT_FALSE(entity.WorldValid);
    // With t as the fraction of time, the smoothing 3t² - 2t³ gives 0.1875 - 0.03125 = 0.15625 at
    // t = 0.25, and 0.5 at t = 0.5.
    ExpectNear(entity.Orientation, common::QuaternionSlerp(start, target, 0.15625f));
    Step(0.5f);
    entity.Update();
    ExpectNear(entity.Orientation, common::QuaternionSlerp(start, target, 0.5f));

    // A second turn starts where the first had got to, by its linear fraction.
    const common::QUATERNION other = common::QuaternionRotationY(-PI / 2.0f);
    entity.RotateTo(other, 1.0f);
    // With no time passed, the new turn must show its own starting point, so replacing a turn half
    // way causes no jump.
    Step(0.0f);
    entity.Update();
    ExpectNear(entity.Orientation, common::QuaternionSlerp(start, target, 0.5f));
    EXPECT_TRUE(entity.IsTurning());
    // 1.5 s overshoots the turn of 1 s. The result must be the exact target, not something beyond
    // it.
    Step(1.5f);
    entity.Update();
    EXPECT_EQ(entity.Orientation, other);
    EXPECT_FALSE(entity.IsTurning());

    // A duration of 0 stops a turn where it is.
    entity.RotateTo(target, 1.0f);
    Step(0.5f);
    entity.Update();
    const common::QUATERNION reached = entity.Orientation;
    entity.RotateTo(start, 0.0f);
    // A turn still running would move on during this step, so an unchanged orientation shows that
    // it has stopped.
    Step(0.5f);
    entity.Update();
    EXPECT_EQ(entity.Orientation, reached);
}

TEST_F(MeshEntityTest, ATurnTooShortForTheClockGoesToItsTarget)
{
    res::QMesh* mesh = AddMesh(L"Chain", meshtest::ChainMesh());
    MeshEntity entity(mesh, m_White.get());
    // At 2^24 s the clock's step is 2 s: the end time equals the start time.
    Step(16777216.0f);
    const common::QUATERNION target = common::QuaternionRotationY(1.0f);
    entity.RotateTo(target, 0.5f);
    // The second call has to work out how far the first turn has got, and that turn has equal
    // start and end times. Dividing by this zero span would give NaN, so the orientation is
    // checked before the update as well as after it.
    entity.RotateTo(target, 0.5f);
    ExpectNear(entity.Orientation, {0.0f, 0.0f, 0.0f, 1.0f});
    entity.Update();
    EXPECT_EQ(entity.Orientation, target);
    EXPECT_FALSE(entity.IsTurning());
}

TEST_F(MeshEntityTest, OpaquePartsFirstThenBlendedOnesScaledByTheOpacity)
{
    // Part 0, blended red, in front of parts 1 and 2, which repeat the opaque green.
    MeshFile file;
    // The blended part comes first in the mesh on purpose. Drawn in file order it would mix with
    // the blue background instead of the green behind it.
    enginetest::AddQuad(file, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    enginetest::AddQuad(file, -2.0f, -2.0f, 0.0f, 2.0f, 2.0f);
    enginetest::AddQuad(file, 0.0f, -2.0f, 2.0f, 2.0f, 2.0f);
    res::QMesh* mesh = AddMesh(L"Layers", file);
    const std::unique_ptr<Material> red = ColorMaterial(0x80FF0000, BLEND_NORMAL);
    const std::unique_ptr<Material> green = ColorMaterial(0xFF00FF00);
    // Three parts share two materials, and the last material serves the parts left over.
    Material* materials[] = {red.get(), green.get()};
    MeshEntity entity(mesh, materials, 2);
    EXPECT_TRUE(entity.HasBlendedMaterial());

    // The factor's alpha is 0x80 x 255 >> 8 = 0x7F, then 0x80 x 128 >> 8 = 0x40. At 0x40 red gives
    // 64 and green keeps 255 - 64 = 191, or 0xBF. No blue shows, so the opacity leaves the opaque
    // parts solid.
    const struct {
        std::uint8_t Opacity;
        D3DCOLOR Expected;
        DWORD Factor;
    } cases[] = {{255, 0xFF7F8000, 0x7FFF0000}, {128, 0xFF40BF00, 0x40FF0000}};
    for (const auto& c : cases) {
        entity.Opacity = c.Opacity;
        // The counters add up over frames, so they are cleared for each case: three parts of two
        // triangles each.
        frame::g_DrawCalls = 0;
        frame::g_Triangles = 0;
        BeginFrame(0xFF0000FF);
        entity.Draw(nullptr);
        EndFrame();
        // One pixel on the left lies over part 1 and one on the right over part 2, so both opaque
        // parts are shown to be drawn.
        EXPECT_TRUE(Near(Pixel(10, 24), c.Expected)) << int{c.Opacity};
        EXPECT_TRUE(Near(Pixel(54, 24), c.Expected)) << int{c.Opacity};
        EXPECT_EQ(frame::g_DrawCalls, 3u);
        EXPECT_EQ(frame::g_Triangles, 6u);
        // A render state keeps its last value, so after the frame it tells which part was drawn
        // last. Green in last place would leave 0xFF00FF00.
        DWORD factor = 0;
        frame::Dev->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
        EXPECT_EQ(factor, c.Factor) << "the blended part comes last";
    }

    // A single blended part takes the one-part path.
    MeshFile single;
    enginetest::AddQuad(single, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    // Full alpha with a blend mode still counts as blended, so the opacity applies: red 127 over
    // blue 255 - 127 = 128.
    const std::unique_ptr<Material> opaqueRed = ColorMaterial(0xFFFF0000, BLEND_NORMAL);
    MeshEntity one(AddMesh(L"Single", single), opaqueRed.get());
    one.Opacity = 128;
    BeginFrame(0xFF0000FF);
    one.Draw(nullptr);
    EndFrame();
    EXPECT_TRUE(Near(Pixel(32, 24), 0xFF7F0080));
    DWORD factor = 0;
    frame::Dev->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    EXPECT_EQ(factor, 0x7FFF0000u) << "alpha 255 x opacity 128 >> 8";
}

TEST_F(MeshEntityTest, ScaledLitPartsGetTheirNormalsRenormalised)
{
    MeshFile file;
    enginetest::AddQuad(file, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    res::QMesh* mesh = AddMesh(L"Lit", file);
    AddTexture(L"White", {1, 1, {0xFFFFFFFF}});
    const std::unique_ptr<Material> lit(Material::CreateTextured(L"White", false, true));
    MeshEntity entity(mesh, lit.get());

    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    // The light meets the quad head on, so half intensity times a white material gives 0.5 x 255,
    // about 0x80.
    light.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    D3DMATERIAL9 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    // Scaling changes the length of the transformed normals and with it the brightness, so
    // renormalising is needed for larger and smaller scales alike. A scale within a small margin
    // of 1 does without it.
    const struct {
        float Scale;
        BOOL Normalize;
    } cases[] = {{1.0f, FALSE}, {1.00005f, FALSE}, {2.0f, TRUE}, {0.75f, TRUE}};
    for (const auto& c : cases) {
        entity.Scale = c.Scale;
        // Scale is a plain field that tells nobody of its change, so the cached world matrix has
        // to be marked stale by hand.
        entity.WorldValid = false;
        BeginFrame(0xFF000000);
        frame::Dev->SetLight(0, &light);
        frame::Dev->LightEnable(0, TRUE);
        frame::Dev->SetMaterial(&material);
        entity.Draw(nullptr);
        EndFrame();
        DWORD normalize = 0;
        frame::Dev->GetRenderState(D3DRS_NORMALIZENORMALS, &normalize);
        EXPECT_EQ(normalize, static_cast<DWORD>(c.Normalize)) << c.Scale;
        // The same grey is expected at each scale, which is the visible proof that the normals had
        // unit length.
        EXPECT_TRUE(Near(Pixel(32, 24), 0xFF808080)) << c.Scale;
    }
}

} // namespace
