// Parametric particles: the random terms drawn once from the shared generator,
// each coefficient's random factor, the phase and its fraction, colours
// clamped, the errors of descriptions that cannot be drawn, and the point
// sprites' size on screen, depth-tested or over everything.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MathColor.hpp"
#include "Common/Random.hpp"
#include "Common/Tokenizer.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/ParticleRenderer.hpp"
#include "game/frame/Framework.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/engine/ParticleDeviceFixture.hpp"

namespace {

using common::COLORF;
using common::VEC3;

// Builds small particle descriptions, constructs renderers from them and checks the results in two
// ways. Most tests call Evaluate and compare the vertices with values worked out from the
// description and the renderer's own random terms; the later ones draw on the device and measure
// lit pixels. The start time is taken from the game clock and the random terms from the shared
// seed at construction, so a test that depends on either sets it before it builds the renderer.
// Evaluate is then given an explicit time, which keeps the expected phase independent of the
// clock.
class ParticleRendererTest : public enginetest::ParticleDeviceFixture {
protected:
    // One particle of the texture "Dot", blending off, a period long enough for
    // the phase to stay where the test puts it.
    static PARTICLE_DESC Desc(std::uint32_t count = 1)
    {
        PARTICLE_DESC desc;
        desc.TextureName = L"Dot";
        desc.BlendMode = BLEND_NONE;
        desc.Count = count;
        desc.Period = 1000.0f;
        return desc;
    }

    // The buffer is sized from the renderer's own description, since Evaluate is handed a bare
    // pointer and fills one vertex for each particle.
    static std::vector<PARTICLE_VERTEX> Evaluate(const ParticleRenderer& renderer, float time)
    {
        std::vector<PARTICLE_VERTEX> vertices(renderer.GetDesc().Count);
        renderer.Evaluate(time, vertices.data());
        return vertices;
    }
};

// Draws the expected values first, then rewinds the seed so that the renderer has to reproduce the
// same sequence. A change in the number or the order of the draws shows up here.
TEST_F(ParticleRendererTest, RandomTermsAreDrawnOnceFromTheSharedGenerator)
{
    // Moves the game clock off zero, so that the start time checked below cannot pass by being
    // left at 0.
    Step(5.0f);
    common::g_RandomSeed = 12345;
    std::vector<float> expected;
    // Three particles with four terms each make the 12 values; particle 1, for example, owns
    // expected[4] to expected[7].
    for (int i = 0; i < 12; ++i)
        expected.push_back(common::Random());
    // The seed after exactly 12 draws. If construction drew one value more or fewer, the renderer
    // would leave a different seed behind.
    const std::uint32_t seedAfter = common::g_RandomSeed;

    common::g_RandomSeed = 12345;
    PARTICLE_DESC desc = Desc(3);
    desc.SizeBConst = 1.0f;
    desc.SizeBRandom = 2.0f;
    desc.SizeBNumber = 4.0f;
    desc.SizeCConst = 0.5f;
    desc.SizeCRandom = 1.0f;
    desc.SizeCNumber = 3.0f;
    const ParticleRenderer renderer(desc);
    EXPECT_EQ(common::g_RandomSeed, seedAfter) << "4 values a particle";
    ASSERT_EQ(renderer.GetRandomTerms().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Terms are grouped by particle, r0 to r3 for one before the next begins, not all the r0
        // first.
        const PARTICLE_RANDOM_TERMS& r = renderer.GetRandomTerms()[i];
        EXPECT_EQ(r.r0, expected[4 * i]);
        EXPECT_EQ(r.r1, expected[4 * i + 1]);
        EXPECT_EQ(r.r2, expected[4 * i + 2]);
        EXPECT_EQ(r.r3, expected[4 * i + 3]);
    }
    EXPECT_EQ(renderer.GetStartTime(), 5.0f);
    // (1 + (2 + 4) / 2) / 2 + 0.5 + (1 + 3) / 2
    EXPECT_EQ(renderer.GetMeanSize(), 4.5f);
    // A renderer built from a description keeps the depth test; the one read from text in the last
    // test does not.
    EXPECT_FALSE(renderer.IsWithoutDepthTest());
}

// Sets a single random coefficient to 1 at a time and leaves the rest at 0, so that the result is
// that coefficient's weight times its factor. Swapped factors between two axes or channels would
// then give a wrong number.
TEST_F(ParticleRendererTest, EachCoefficientHasItsOwnRandomFactor)
{
    // At t = 0.5 a value is A / 4 + B / 2 + C.
    using R = std::function<float(const PARTICLE_RANDOM_TERMS&)>;
    const R r0 = [](auto& r) { return r.r0; }, r1 = [](auto& r) { return r.r1; };
    const R r2 = [](auto& r) { return r.r2; }, r3 = [](auto& r) { return r.r3; };
    const R n0 = [](auto& r) { return 1 - r.r0; }, n1 = [](auto& r) { return 1 - r.r1; };
    const R n2 = [](auto& r) { return 1 - r.r2; }, n3 = [](auto& r) { return 1 - r.r3; };
    // The powers of t = 0.5 that go with A, B and C: t squared, t and 1.
    const float weight[3] = {0.25f, 0.5f, 1.0f};
    // Rows are axes and columns are A, B, C. For B on y the entry is row 1, column 1, which is r3,
    // so the expected y is 0.5 * r3.
    const R position[3][3] = {{r0, n2, n1}, {r1, r3, n2}, {r2, n0, r0}};
    VEC3 PARTICLE_DESC::*const positionTerms[3] = {&PARTICLE_DESC::PosARandom, &PARTICLE_DESC::PosBRandom,
                                                   &PARTICLE_DESC::PosCRandom};
    float VEC3::*const axes[3] = {&VEC3::x, &VEC3::y, &VEC3::z};
    // Red, green, blue, alpha.
    const R color[4][3] = {{r3, r0, n0}, {r2, r1, r3}, {n1, n3, r2}, {r0, n2, n1}};
    COLORF PARTICLE_DESC::*const colorTerms[3] = {&PARTICLE_DESC::ColorARandom, &PARTICLE_DESC::ColorBRandom,
                                                  &PARTICLE_DESC::ColorCRandom};
    float COLORF::*const channels[4] = {&COLORF::r, &COLORF::g, &COLORF::b, &COLORF::a};

    for (int k = 0; k < 3; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(testing::Message() << "position coefficient " << "ABC"[k] << " axis " << "xyz"[axis]);
            PARTICLE_DESC desc = Desc(3);
            // With a period of 1000 and evaluation at time 0, the phase is this constant alone, so
            // t is 0.5 for all three particles.
            desc.PhaseConst = 0.5f;
            (desc.*positionTerms[k]).*axes[axis] = 1.0f;
            const ParticleRenderer renderer(desc);
            const std::vector<PARTICLE_VERTEX> v = Evaluate(renderer, 0.0f);
            for (std::size_t i = 0; i < v.size(); ++i) {
                const float expected = weight[k] * position[axis][k](renderer.GetRandomTerms()[i]);
                const float actual[3] = {v[i].x, v[i].y, v[i].z};
                // The two axes that were not set must stay at 0, which catches a coefficient that
                // leaks into a neighbour.
                for (int a = 0; a < 3; ++a)
                    EXPECT_FLOAT_EQ(actual[a], a == axis ? expected : 0.0f) << "particle " << i;
            }
        }
        for (int channel = 0; channel < 4; ++channel) {
            SCOPED_TRACE(testing::Message() << "colour coefficient " << "ABC"[k] << " channel " << "rgba"[channel]);
            PARTICLE_DESC desc = Desc(3);
            desc.PhaseConst = 0.5f;
            (desc.*colorTerms[k]).*channels[channel] = 1.0f;
            const ParticleRenderer renderer(desc);
            const std::vector<PARTICLE_VERTEX> v = Evaluate(renderer, 0.0f);
            for (std::size_t i = 0; i < v.size(); ++i) {
                COLORF expected{0.0f, 0.0f, 0.0f, 0.0f};
                // Colours exist in the vertex only as packed bytes, so the expected value goes
                // through the same packing instead of being compared as floats.
                expected.*channels[channel] = weight[k] * color[channel][k](renderer.GetRandomTerms()[i]);
                EXPECT_EQ(v[i].color, common::ColorFToARGB(expected)) << "particle " << i;
            }
        }
    }
    // Size B t + C: B by r1, C by r3.
    PARTICLE_DESC desc = Desc(3);
    desc.PhaseConst = 0.5f;
    desc.SizeBRandom = 1.0f;
    desc.SizeCRandom = 2.0f;
    const ParticleRenderer renderer(desc);
    // Size has no A term. With B random 1 and C random 2 at t = 0.5, a particle with r1 = 0.4 and
    // r3 = 0.1 would measure 0.2 + 0.2 = 0.4.
    const std::vector<PARTICLE_VERTEX> v = Evaluate(renderer, 0.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const PARTICLE_RANDOM_TERMS& r = renderer.GetRandomTerms()[i];
        EXPECT_FLOAT_EQ(v[i].size, r.r1 * 0.5f + 2.0f * r.r3) << "particle " << i;
    }
}

// The phase is (time - start) / period plus the particle's own offset, and t is what remains after
// its whole part is cut off towards zero. With B = 1 on x alone, x reads t directly.
TEST_F(ParticleRendererTest, ThePhaseCyclesOncePerPeriodFromTheStartTime)
{
    // Must come before the renderer is built, because the start time of 10 that the cases count
    // from is read then.
    Step(10.0f);
    // x = t, the fraction of the phase.
    PARTICLE_DESC desc = Desc(4);
    desc.Period = 2.0f;
    // Spreads the four particles over one whole cycle: u is the index divided by 3.
    desc.PhaseNumber = 1.0f;
    desc.PosBConst = {1.0f, 0.0f, 0.0f};
    const ParticleRenderer renderer(desc);
    struct CASE {
        float time;
        float x[4];
    };
    // u = 0, 1/3, 2/3, 1: particles 0 and 3 share their phase.
    const CASE cases[] = {
        {10.0f, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 0.0f}},
        {10.5f, {0.25f, 0.25f + 1.0f / 3.0f, 0.25f + 2.0f / 3.0f, 0.25f}},
        {13.0f, {0.5f, 0.5f + 1.0f / 3.0f, 0.5f + 2.0f / 3.0f - 1.0f, 0.5f}},
        // Before the start a negative phase has a fraction in (-1, 0].
        {9.5f, {-0.25f, 1.0f / 3.0f - 0.25f, 2.0f / 3.0f - 0.25f, 0.75f}},
        {7.0f, {-0.5f, 1.0f / 3.0f - 0.5f, 2.0f / 3.0f - 1.5f, -0.5f}},
    };
    // Two cases traced: at 13 the phase is 1.5, and particle 2 reaches 1.5 + 2/3 = 2.167, so t is
    // 0.167. At 7 it is -1.5, and particle 1 reaches -1.167, so t is -0.167 and not 0.833.
    for (const CASE& c : cases) {
        const std::vector<PARTICLE_VERTEX> v = Evaluate(renderer, c.time);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i].x, c.x[i], 1e-5f) << "time " << c.time << " particle " << i;
    }

    // (A t + B) t + C and B t + C at t = -0.25.
    PARTICLE_DESC curve = Desc(1);
    curve.PhaseConst = -0.25f;
    curve.PosAConst = {2.0f, 0.0f, 0.0f};
    curve.PosBConst = {1.0f, 0.0f, 0.0f};
    curve.PosCConst = {0.5f, 0.0f, 0.0f};
    curve.SizeBConst = 2.0f;
    curve.SizeCConst = 1.0f;
    // Time 10 is this renderer's start time, so t is -0.25. Position: (2 * -0.25 + 1) * -0.25 +
    // 0.5 = 0.375. Size: 2 * -0.25 + 1 = 0.5.
    const PARTICLE_VERTEX v = Evaluate(ParticleRenderer(curve), 10.0f)[0];
    EXPECT_FLOAT_EQ(v.x, 0.375f);
    EXPECT_FLOAT_EQ(v.size, 0.5f);
}

// Covers descriptions without a moving part, then the spread u and the range of a random term.
TEST_F(ParticleRendererTest, ConstantsAloneHoldStillAndColoursAreClamped)
{
    PARTICLE_DESC desc = Desc(5);
    desc.Period = 0.7f;
    desc.PosCConst = {1.0f, 2.0f, 3.0f};
    // Alpha 2, red -1, green 0.5, blue 1.
    desc.ColorCConst = {-1.0f, 0.5f, 1.0f, 2.0f};
    desc.SizeCConst = 0.25f;
    const ParticleRenderer renderer(desc);
    // The times include one before the start and one many periods later; with A and B at 0 none of
    // them may change the vertices.
    for (float time : {0.0f, 0.3f, 7.7f, -2.0f}) {
        for (const PARTICLE_VERTEX& v : Evaluate(renderer, time)) {
            EXPECT_EQ(v.x, 1.0f);
            EXPECT_EQ(v.y, 2.0f);
            EXPECT_EQ(v.z, 3.0f);
            EXPECT_EQ(v.size, 0.25f);
            // Red -1 is clamped to 00, green 0.5 becomes 80, and blue 1 and alpha 2 both end at
            // FF. Without the clamp the values outside 0 to 1 could spill into neighbouring bytes.
            EXPECT_EQ(v.color, 0xFF0080FFu);
        }
    }

    // u runs from 0 to 1 over the particles; the only particle has u = 0.
    PARTICLE_DESC spread = Desc(1);
    spread.PosCNumber = {5.0f, 0.0f, 0.0f};
    // A single particle is the edge case of index / (count - 1), which would be 0 / 0; u has to be
    // 0 and not NaN.
    EXPECT_EQ(Evaluate(ParticleRenderer(spread), 0.0f)[0].x, 0.0f);
    spread.Count = 3;
    // Three particles get u = 0, 0.5 and 1, so x is 0, 2.5 and 5.
    const std::vector<PARTICLE_VERTEX> three = Evaluate(ParticleRenderer(spread), 0.0f);
    EXPECT_EQ(three[0].x, 0.0f);
    EXPECT_FLOAT_EQ(three[1].x, 2.5f);
    EXPECT_FLOAT_EQ(three[2].x, 5.0f);

    // "Pos_C_Random" 1, 0, 0 alone: x = 1 - r1, in (0, 1].
    PARTICLE_DESC random = Desc(16);
    random.PosCRandom = {1.0f, 0.0f, 0.0f};
    const ParticleRenderer randomRenderer(random);
    const std::vector<PARTICLE_VERTEX> v = Evaluate(randomRenderer, 3.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].x, 1.0f - randomRenderer.GetRandomTerms()[i].r1);
        // The lower bound is strict because the generator's values stay below 1; the upper one is
        // reached when r1 is 0.
        EXPECT_GT(v[i].x, 0.0f);
        EXPECT_LE(v[i].x, 1.0f);
    }
}

// 1e6 / 1e-38 is 1e44, beyond the largest float of about 3.4e38. An infinite phase has no
// fraction, and the NaN it leads to would spread into positions and size.
TEST_F(ParticleRendererTest, ATinyPeriodAfterALongTimeGivesFinitePositions)
{
    PARTICLE_DESC desc = Desc(2);
    desc.Period = 1e-38f;
    desc.PosAConst = {1.0f, 1.0f, 1.0f};
    desc.PosBConst = {1.0f, 1.0f, 1.0f};
    desc.SizeBConst = 1.0f;
    const ParticleRenderer renderer(desc);
    for (const PARTICLE_VERTEX& v : Evaluate(renderer, 1.0e6f)) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_TRUE(std::isfinite(v.size));
    }
}

// Construction itself reports the error, so a bad description is caught before anything is drawn.
TEST_F(ParticleRendererTest, ADescriptionThatCannotBeDrawnIsRefused)
{
    struct CASE {
        std::uint32_t count;
        float period;
        const wchar_t* message;
    };
    const CASE cases[] = {
        {0, 1.0f,
         L"ParticleRenderer::ParticleRenderer: Particle count must be 1 to the 2048 vertices of Engine_ParticlesVB. "
         L"Particles=0"},
        {3000, 1.0f,
         L"ParticleRenderer::ParticleRenderer: Particle count must be 1 to the 2048 vertices of Engine_ParticlesVB. "
         L"Particles=3000"},
        {1, 0.0f, L"ParticleRenderer::ParticleRenderer: Particle period must be greater than zero."},
        {1, -1.0f, L"ParticleRenderer::ParticleRenderer: Particle period must be greater than zero."},
        {1, std::nanf(""), L"ParticleRenderer::ParticleRenderer: Particle period must be greater than zero."},
    };
    // The comparison is with a list of one message, so a second report for the same description
    // fails as well. The NaN period matters because a test for "less than or equal to zero" is
    // false for NaN and would let it pass.
    for (const CASE& c : cases) {
        PARTICLE_DESC desc = Desc(c.count);
        desc.Period = c.period;
        EXPECT_EQ(gametest::ErrorMessages([&] { ParticleRenderer renderer(desc); }),
                  std::vector<std::wstring>{c.message});
    }
    PARTICLE_DESC missing = Desc();
    missing.TextureName = L"Nowhere";
    // The wording for a missing texture is not fixed here, only that something is reported.
    EXPECT_FALSE(gametest::ErrorMessages([&] { ParticleRenderer renderer(missing); }).empty());
}

// Measures the sprite in pixels through the centre row and column, so that width and height are
// both compared with the projected size.
TEST_F(ParticleRendererTest, SpritesAreSizedInWorldUnitsAndDrawnAsOnePointList)
{
    struct CASE {
        float size, distance;
    };
    // Size 0.5 at distance 4 and size 1 at distance 8 have the same ratio and must cover the same
    // number of pixels; the other two cases change the ratio.
    for (const CASE& c : {CASE{1.0f, 4.0f}, CASE{0.5f, 4.0f}, CASE{1.0f, 8.0f}, CASE{0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " at " << c.distance);
        PARTICLE_DESC desc = Desc(2);
        // Both particles at one spot: red, sized by B at t = 0 and C.
        desc.PosCConst = {0.0f, 0.0f, c.distance};
        desc.ColorCConst = {1.0f, 0.0f, 0.0f, 1.0f};
        desc.SizeCConst = c.size;
        // A large B that must count for nothing: the phase is 0 at the draw, so only C sizes the
        // sprite. A wrong phase would show as a much larger dot.
        desc.SizeBConst = 5.0f;
        ParticleRenderer renderer(desc);
        Clear();
        frame::g_DrawCalls = 0;
        frame::g_Triangles = 0;
        m_Device->BeginScene();
        renderer.Draw(nullptr, common::MatrixIdentity());
        m_Device->EndScene();
        EXPECT_EQ(frame::g_DrawCalls, 1u);
        // The counter takes a point as one primitive, so two particles in one call count as 2.
        EXPECT_EQ(frame::g_Triangles, 2u);
        const int expected = ScreenSize(c.size, c.distance);
        EXPECT_NEAR(static_cast<int>(LitInRow(Height / 2)), expected, 1);
        EXPECT_NEAR(static_cast<int>(LitInColumn(Width / 2)), expected, 1);
        EXPECT_EQ(Pixel(Width / 2, Height / 2) & 0xFFFFFF, 0xFF0000u);
        // Starts at TRUE so that the check fails if the state is not read. Point sprites left on
        // would affect any points drawn later.
        DWORD sprites = TRUE;
        m_Device->GetRenderState(D3DRS_POINTSPRITEENABLE, &sprites);
        EXPECT_EQ(sprites, static_cast<DWORD>(FALSE));
    }
}

// The particle sits at the entity's origin, so the distance of 4 can only come from the entity's
// position through its world matrix.
TEST_F(ParticleRendererTest, TheEntityDrawsWithItsWorldMatrix)
{
    PARTICLE_DESC desc = Desc();
    desc.ColorCConst = {0.0f, 1.0f, 0.0f, 1.0f};
    desc.SizeCConst = 1.0f;
    ParticleEntity entity(desc, 3.0f);
    EXPECT_EQ(entity.Radius, 3.0f);
    entity.Position = {0.0f, 0.0f, 4.0f};
    Clear();
    m_Device->BeginScene();
    entity.Draw(nullptr);
    m_Device->EndScene();
    EXPECT_NEAR(static_cast<int>(LitInRow(Height / 2)), ScreenSize(1.0f, 4.0f), 1);
    EXPECT_EQ(Pixel(Width / 2, Height / 2) & 0xFFFFFF, 0x00FF00u);
}

// Draws one description twice, first with the depth test and then without, so that the depth test
// is the only difference between the two pictures.
TEST_F(ParticleRendererTest, ScreenParticlesLieOverEverythingDrawnBefore)
{
    // Clip space: identity view and projection, the depth buffer nearer than anything.
    const common::MATRIX identity = common::MatrixIdentity();
    m_Device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(&identity));
    m_Device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(&identity));
    const std::wstring text = L"{ TextureName = \"Dot\" BlendMode = none Count = 1 Period = 1\n"
                              L"  Pos_C_Const = 0.5, 0, 0.5 Size_C_Const = 0.125 Color_C_Const = 1, 0, 0, 1 }";
    common::Tokenizer tokenizer(text, 0);
    // The constructor starts from a current token, so the opening brace has to be read first. It
    // consumes the block up to its closing brace, hence the end of data below.
    tokenizer.Next();
    ParticleRenderer screen(tokenizer);
    EXPECT_EQ(tokenizer.GetKind(), common::TOKEN_END_OF_DATA);
    EXPECT_TRUE(screen.IsWithoutDepthTest());
    ParticleRenderer world(screen.GetDesc());

    // Depth 0 is the nearest value there is, so a particle at depth 0.5 fails the depth test.
    Clear(0.0f);
    m_Device->BeginScene();
    world.Draw(nullptr, identity);
    m_Device->EndScene();
    EXPECT_EQ(LitInColumn(3 * Width / 4), 0u) << "depth-tested particles stay behind";

    // Clearing again means that the pixels found below come from this draw alone.
    Clear(0.0f);
    m_Device->BeginScene();
    screen.Draw(nullptr, identity);
    m_Device->EndScene();
    // x = 0.5 is three quarters across; the eye distance is |(0.5, 0, 0.5)|.
    EXPECT_NEAR(static_cast<int>(LitInColumn(3 * Width / 4)), ScreenSize(0.125f, std::sqrt(0.5f)), 1);
    // The text gives colours as alpha, red, green, blue, so 1, 0, 0, 1 is opaque blue. In a COLORF
    // initialiser, which starts with red, the same numbers are opaque red.
    EXPECT_EQ(Pixel(3 * Width / 4, Height / 2) & 0xFFFFFF, 0x0000FFu);
}

} // namespace
