// The sea floor on the device: its deterministic heightmap, the bilinear
// height query, the sectors and their culling, the debris, the refused grids
// and the clear of a ground without textures.
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "Common/Noise.hpp"
#include "game/engine/CameraRig.hpp"
#include "game/engine/Ground.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/engine/GroundFixture.hpp"

namespace {

using enginetest::GroundOf;

// Builds Ground objects from GroundOf descriptions and checks their heights, sectors, debris,
// refusals and light. Heights are compared with a repeated run of the seeded random sequence or
// with a grid written by hand. With the fixture's extension of 2 cells on every side, sample (c,
// r) lies at world (c - 2, r - 2), and most expected numbers rest on that shift. DrawCalls places
// a camera, draws once and returns the counter, which shows how many sectors survived the culling.
class GroundTest : public enginetest::GroundFixture {
protected:
    // Draws the ground from an orbit and counts its draw calls.
    std::uint32_t DrawCalls(Ground& ground, const common::VEC3& target, float pitch, float yaw, float distance)
    {
        CameraRig rig;
        rig.SetOrbit(target, pitch, yaw, distance, 0.5f, 100.0f, 0.9599311f, 4.0f / 3.0f);
        Camera& camera = rig.GetCamera();
        SetMatrix(D3DTS_VIEW, camera.GetViewMatrix());
        SetMatrix(D3DTS_PROJECTION, camera.GetProjectionMatrix());
        // The counter is global and keeps running, so it is reset to count this draw alone.
        frame::g_DrawCalls = 0;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(frame::Dev->BeginScene(), D3D_OK);
        ground.Draw(camera);
        EXPECT_EQ(frame::Dev->EndScene(), D3D_OK);
        return frame::g_DrawCalls;
    }
};

// Repeats the random sequence behind the heightmap's offsets. The state advances by a wrapping
// 32-bit multiply and add; its low 23 bits become the mantissa of a float in [1, 2), and
// subtracting 1 leaves [0, 1). From 305 the state becomes 653911696, whose low bits 7988880 give
// about 0.95235. The caller's state is updated, so the next call continues the sequence.
float Lcg(std::uint32_t& state)
{
    state = state * 196314165u + 907633515u;
    return std::bit_cast<float>(0x3F800000u | (state & 0x7FFFFFu)) - 1.0f;
}

TEST_F(GroundTest, TheHeightmapFollowsTheSeed)
{
    GROUND_DESC desc = GroundOf(15, 16);
    // A single octave lets the expected height be one plain noise call.
    desc.OctaveCount = 1;
    const Ground a(desc, 305);
    const Ground b(desc, 305);
    const Ground c(desc, 306);
    EXPECT_EQ(a.GetHeights(), b.GetHeights());
    EXPECT_NE(a.GetHeights(), c.GetHeights());
    // The grid has 15 + 4 by 16 + 4 cells and one more sample than cells in both directions.
    // Fatal, since the lines below index into it.
    ASSERT_EQ(a.GetHeights().size(), 20u * 21u);
    // One octave: the noise's own range mapped onto [MinY, MaxY]; the step is
    // 1 / 15 from the integer half of 31.
    std::uint32_t state = 305;
    // The x offset has to be drawn before the z offset, as both come from the same sequence.
    const float x0 = Lcg(state) * 1000.0f;
    const float z0 = Lcg(state) * 1000.0f;
    const float step = 1.0f / 15.0f;
    // MinY and MaxY are -0.5 and 0.5, so mapping the noise from [-1, 1] is a plain multiplication
    // by 0.5. The samples are stored row by row: index 1 is one step along x, index 20 one step
    // along z.
    EXPECT_FLOAT_EQ(a.GetHeights()[0], common::FractalNoise2D(x0, z0, 1, 0.5f) * 0.5f);
    EXPECT_FLOAT_EQ(a.GetHeights()[1], common::FractalNoise2D(x0 + step, z0, 1, 0.5f) * 0.5f);
    EXPECT_FLOAT_EQ(a.GetHeights()[20], common::FractalNoise2D(x0, z0 + step, 1, 0.5f) * 0.5f);
    for (float h : a.GetHeights()) {
        EXPECT_GE(h, -0.5f);
        EXPECT_LE(h, 0.5f);
    }
}

TEST_F(GroundTest, BilinearHeightsAgainstAHandMadeGrid)
{
    // 4 + 2 * 2 = 8 cells across give 9 samples, at world -2 to 6. The loops below therefore
    // include the upper bound.
    Ground ground(GroundOf(4, 4), 1);
    // Samples (c, r) = c + 10 r around the map's corner cell (world 0..1).
    for (std::uint32_t r = 0; r <= ground.GetRows(); ++r)
        for (std::uint32_t c = 0; c <= ground.GetColumns(); ++c)
            ground.GetHeightCell(c, r) = static_cast<float>(c) + 10.0f * static_cast<float>(r);
    // Comparisons with NaN are false, so a range check has to be phrased to refuse it. The
    // infinities and 3e38 would not fit an integer cell index either, and such a conversion is
    // undefined in C++. The expected answer is 0, the same as beyond the edges.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float X, Z, Height;
    } cases[] = {
        {0.0f, 0.0f, 22.0f},     // the sample (2, 2)
        {0.25f, 0.0f, 22.25f},   // along x
        {0.0f, 0.5f, 27.0f},     // along z
        {1.5f, 2.25f, 46.0f},    // 3.5 + 10 * 4.25
        {-2.0f, -2.0f, 0.0f},    // the first sample
        {6.0f, 6.0f, 88.0f},     // the last sample
        {-2.5f, 0.0f, 0.0f},     // before the first column
        {6.01f, 0.0f, 0.0f},     // beyond the last column
        {0.0f, 6.5f, 0.0f},      // beyond the last row
        {nan, 0.0f, 0.0f},       // not a number
        {0.0f, nan, 0.0f},
        {inf, 0.0f, 0.0f},
        {-inf, 0.0f, 0.0f},
        {3e38f, 0.0f, 0.0f},
    };
    // The hand-made grid is a plane, so interpolation gives exactly (x + 2) + 10 * (z + 2). The
    // last sample at (6, 6) counts as inside although no cell follows it.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ground.GetHeight(c.X, c.Z), c.Height) << c.X << ", " << c.Z;
    // The highest of the four corners.
    EXPECT_FLOAT_EQ(ground.GetMaxCornerHeight(0.0f, 0.0f, 1.0f, 2.0f), 43.0f);
    // Three of these corners lie outside and count as 0; the corner (0, 0) gives 22. Over ground
    // below zero an outside corner would win with its 0.
    EXPECT_FLOAT_EQ(ground.GetMaxCornerHeight(-3.0f, -3.0f, 0.0f, 0.0f), 22.0f);
}

TEST_F(GroundTest, SectorsCoverTheGridWithPartialOnesAtTheEnd)
{
    // 16 + 2 * 2 = 20 columns and 8 rows: sectors of 8, 8 and 4 cells across.
    const Ground ground(GroundOf(16, 4), 7);
    EXPECT_EQ(ground.GetColumns(), 20u);
    EXPECT_EQ(ground.GetRows(), 8u);
    EXPECT_EQ(ground.GetSectorColumns(), 3u);
    EXPECT_EQ(ground.GetSectorRows(), 1u);
    EXPECT_EQ(ground.GetSectorCount(), 3u);
    // One entry more than there are sectors, so a sector's indices run from its own offset to the
    // next. A full sector takes 8 * 8 * 6 = 384 indices, the last one 4 * 8 * 6 = 192, which ends
    // at 960.
    EXPECT_EQ(ground.GetSectorIndexOffsets(), (std::vector<std::uint32_t>{0, 384, 768, 960}));
    ASSERT_EQ(ground.GetSectorBoxes().size(), 3u);
    // Always a full sector wide.
    const common::AABB last = ground.GetSectorBoxes()[2];
    // The third sector starts at -2 + 2 * 8 = 14. Its box reaches 22 although the grid ends at 18.
    EXPECT_EQ(last.min.x, 14.0f);
    EXPECT_EQ(last.max.x, 22.0f);
    EXPECT_EQ(last.min.z, -2.0f);
    EXPECT_EQ(last.max.z, 6.0f);
    // The box takes its height from MinY and MaxY, not from the sector's own samples.
    EXPECT_EQ(last.min.y, -0.5f);
    EXPECT_EQ(last.max.y, 0.5f);
    // 16 * 4 * 0.1 = 6.4 quads, the fraction dropped.
    EXPECT_EQ(ground.GetDebrisCount(), 6u);
}

TEST_F(GroundTest, SectorsOutsideTheViewAreNotDrawn)
{
    // 32 by 32 cells: 16 sectors, and one draw for all debris.
    Ground ground(GroundOf(28, 28), 3);
    ASSERT_EQ(ground.GetSectorCount(), 16u);
    // The debris draw is not culled and counts in each case. 17 is therefore 16 sectors plus
    // debris, 2 is one sector plus debris, and 1 means that no sector was visible.
    const struct {
        common::VEC3 Target;
        float Pitch, Yaw, Distance;
        std::uint32_t Draws;
    } cases[] = {
        {{14.0f, 0.0f, 14.0f}, 1.5f, 0.0f, 80.0f, 17},            // high above the middle: everything
        {{14.0f, 2.0f, -20.0f}, 0.1f, 3.1415927f, 0.0f, 1},       // past the near edge, looking away
        {{-2.0f, 1.0f, -2.0f}, 1.45f, 0.0f, 4.0f, 2},             // straight down at the first corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawCalls(ground, c.Target, c.Pitch, c.Yaw, c.Distance), c.Draws) << c.Target.x << ", " << c.Target.z;
}

TEST_F(GroundTest, DebrisLiesFlatOnTheGroundInsideTheMap)
{
    GROUND_DESC desc = GroundOf(10, 8);
    desc.DebrisCount = 0.5f;
    Ground ground(desc, 11);
    ASSERT_EQ(ground.GetDebrisCount(), 40u);
    // Declared after the ground, so the buffer is unlocked before the ground is destroyed. The
    // data pointer holds only while this lock lives.
    res::D3dVertexBuffer::Locker lock(ground.GetDebrisVB(), true, D3DLOCK_READONLY);
    const auto* v = static_cast<const float*>(lock.GetData());
    // A vertex is 5 floats, position and then texture coordinates, and a quad is 4 vertices, hence
    // the step of 20.
    for (std::uint32_t n = 0; n < 40; ++n, v += 20) {
        float cx = 0.0f, cz = 0.0f;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(v[k * 5 + 1], v[1]) << "quad " << n;
            cx += v[k * 5] / 4.0f;
            cz += v[k * 5 + 2] / 4.0f;
        }
        // The quad takes the ground height at its centre for all four corners. The bounds below
        // are those of the map, 10 by 8, not of the extended grid.
        EXPECT_NEAR(v[1], ground.GetHeight(cx, cz), 1e-4f);
        EXPECT_GT(cx, 0.0f);
        EXPECT_LT(cx, 10.0f);
        EXPECT_GT(cz, 0.0f);
        EXPECT_LT(cz, 8.0f);
        // Texture corners (0, 0), (0, 1), (1, 1), (1, 0).
        EXPECT_EQ(v[3] + v[4] + v[8] + v[9] * 2.0f + v[13] * 4.0f + v[14] * 8.0f + v[18] * 16.0f + v[19] * 32.0f,
                  2.0f + 4.0f + 8.0f + 16.0f);
    }
}

TEST_F(GroundTest, UndrawableGridsAreRefused)
{
    // The values sit close to the limits. 1 + 0 halves to 0 in integers, which leaves no noise
    // step. 300 by 250 gives 305 * 255 = 77775 vertices. 100 * 100 * 1.6386 is 16386 quads, two
    // too many, because 16384 quads of 4 vertices already use up the 65536 that a 16-bit index can
    // reach.
    const struct {
        std::uint32_t Width, Depth, Extend, Sector;
        float Debris;
        const wchar_t* Message;
    } cases[] = {
        {1, 0, 2, 8, 0.0f, L"Width and depth together must be at least 2 cells"},
        {4, 0, 0, 8, 0.0f, L"The ground must be at least one cell wide and deep"},
        {8, 8, 2, 0, 0.0f, L"GroundSectorSize must not be 0"},
        {300, 250, 2, 8, 0.0f, L"The ground needs more than 65536 vertices"},
        {100, 100, 2, 8, 1.6386f, L"The debris count must be 0 to 16384 quads"},
        {100, 100, 2, 8, 1e30f, L"The debris count must be 0 to 16384 quads"},
        {4, 4, 2, 8, -1.0f, L"The debris count must be 0 to 16384 quads"},
        {4, 4, 2, 8, std::numeric_limits<float>::quiet_NaN(), L"The debris count must be 0 to 16384 quads"},
    };
    for (const auto& c : cases) {
        // Set before the construction, which checks them. The fixture puts the old values back
        // after the test.
        GROUND_OUTER_RECT_EXTEND_SIZE = c.Extend;
        GroundSectorSize = c.Sector;
        GROUND_DESC desc = GroundOf(c.Width, c.Depth);
        desc.DebrisCount = c.Debris;
        const auto messages = gametest::ErrorMessages([&] { Ground(desc, 1); });
        ASSERT_FALSE(messages.empty()) << c.Width << " x " << c.Depth << ", " << c.Debris;
        // A search from the end limited to position 0 is a starts-with test, so the message may go
        // on with details.
        EXPECT_EQ(messages.front().rfind(std::wstring(L"Ground::Ground: ") + c.Message, 0), 0u)
            << c.Width << " x " << c.Depth;
    }
    // The largest grid and debris that 16-bit indices address still build.
    GROUND_OUTER_RECT_EXTEND_SIZE = 0;
    GroundSectorSize = 16;
    // Without an extension 255 cells make 256 samples, and 256 * 256 is exactly 65536.
    GROUND_DESC desc = GroundOf(255, 255);
    desc.DebrisCount = 16384.0f / (255.0f * 255.0f);
    EXPECT_NO_THROW(Ground(desc, 1));
}

TEST_F(GroundTest, WithoutTexturesTheGroundOnlyClears)
{
    // Created before the ground, so that it records the error logged during construction.
    gametest::LogRecorder log;
    GROUND_DESC desc = GroundOf(8, 8);
    desc.Texture = L"NoSuchTexture";
    desc.DebrisTexture.clear();
    Ground ground(desc, 1);
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"NoSuchTexture"));
    EXPECT_FALSE(ground.HasTexture());
    // Without its texture the ground builds no heightmap, and the height queries answer 0 instead
    // of reading an empty grid.
    EXPECT_TRUE(ground.GetHeights().empty());
    EXPECT_EQ(ground.GetHeight(1.0f, 1.0f), 0.0f);
    EXPECT_EQ(ground.GetMaxCornerHeight(0.0f, 0.0f, 1.0f, 1.0f), 0.0f);
    // The target is made white first, so the background colour found below must come from the
    // ground's own clear.
    ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    EXPECT_EQ(DrawCalls(ground, {4.0f, 0.0f, 4.0f}, 1.0f, 0.0f, 10.0f), 0u);
    EXPECT_EQ(Pixel(10, 10), 0xFF102030u);
}

TEST_F(GroundTest, TheLightIsTheScenesDirectionWithTheGroundFactor)
{
    const Ground ground(GroundOf(4, 4), 1);
    const D3DLIGHT9& light = ground.GetLight();
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    // The diffuse part is the fixture's GROUND_LIGHT_FACTOR of 0.75; with the ambient 0.25 it adds
    // up to 1.
    EXPECT_FLOAT_EQ(light.Diffuse.r, 0.75f);
    EXPECT_FLOAT_EQ(light.Diffuse.a, 0.75f);
    EXPECT_FLOAT_EQ(light.Ambient.g, 0.25f);
    // The expected vector is (1, -2, 1.3) divided by its length, the root of 6.69 or about 2.5865,
    // and points downwards.
    EXPECT_NEAR(light.Direction.x, 0.3866223f, 1e-6f);
    EXPECT_NEAR(light.Direction.y, -0.7732447f, 1e-6f);
    EXPECT_NEAR(light.Direction.z, 0.5026090f, 1e-6f);
    EXPECT_EQ(light.Range, 0.0f);
}

} // namespace
