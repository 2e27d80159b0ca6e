// State particles: the pool and its two lists, emission at intervals and in
// bursts, ageing and death, free slots taken again, what the shared generator
// is asked for, the emitter switched off and on, a missing texture, too many
// particles for the buffer, and the sprites on screen.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "Common/Random.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "game/frame/Framework.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/engine/ParticleDeviceFixture.hpp"

namespace {

using common::COLORF;
using common::VEC3;

// Steps the game clock by chosen amounts, updates a particle entity and compares its pool,
// emission timer, log messages and drawn pixels with values worked out by hand. The pool is one
// array whose slots are chained by index into a live and a free list, both closed by END. Most
// descriptions here give each range equal bounds, which makes the outcome exact; where ranges are
// open, the test sets the seed of the shared generator first. Drawing tests bracket Draw with
// BeginScene and EndScene and read the frame counters.
constexpr std::uint32_t END = StateParticleEntity::END_OF_LIST;

class StateParticleEntityTest : public enginetest::ParticleDeviceFixture {
protected:
    // Particles of the texture "Dot" that start still, white, of size 1 and
    // live 10 s, blending off.
    static STATE_PARTICLE_DESC Desc(std::uint32_t count)
    {
        STATE_PARTICLE_DESC desc;
        desc.TextureName = L"Dot";
        desc.BlendMode = BLEND_NONE;
        desc.MaxParticleCount = count;
        desc.StartColorMin = desc.StartColorMax = {1.0f, 1.0f, 1.0f, 1.0f};
        desc.StartSizeMin = desc.StartSizeMax = 1.0f;
        desc.LifeTimeMin = desc.LifeTimeMax = 10.0f;
        return desc;
    }

    static std::vector<std::uint32_t> List(const StateParticleEntity& e, std::uint32_t head)
    {
        std::vector<std::uint32_t> list;
        // The size check ends the walk if the links form a loop. Such a list comes out one longer
        // than the pool, 5 entries for 4 slots, and fails the counts in ExpectListsSound.
        for (std::uint32_t i = head; i != END && list.size() <= e.GetParticles().size(); i = e.GetParticles()[i].Next)
            list.push_back(i);
        return list;
    }

    // Every slot in exactly one list, the live count that of the live list,
    // every live particle with life left.
    static void ExpectListsSound(const StateParticleEntity& e)
    {
        const std::vector<std::uint32_t> live = List(e, e.GetLiveHead());
        const std::vector<std::uint32_t> free = List(e, e.GetFreeHead());
        EXPECT_EQ(live.size(), e.GetLiveCount());
        std::set<std::uint32_t> all(live.begin(), live.end());
        all.insert(free.begin(), free.end());
        EXPECT_EQ(all.size(), e.GetParticles().size());
        // Needed beside the set's size: together they rule out both lost and shared slots. With 4
        // slots, live {1, 0} and free {0, 2} add up to 4, but the set holds only 3.
        EXPECT_EQ(live.size() + free.size(), e.GetParticles().size());
        for (std::uint32_t i : live)
            EXPECT_GT(e.GetParticles()[i].Life, 0.0f);
    }

    // One frame of dt seconds on the game clock.
    static void Frame(StateParticleEntity& e, float dt)
    {
        // The clock moves first, so that Update sees this frame's dt.
        Step(dt);
        e.Update();
    }
};

TEST_F(StateParticleEntityTest, ThePoolStartsFreeInIndexOrder)
{
    STATE_PARTICLE_DESC desc = Desc(4);
    desc.StartSizeMin = 1.0f;
    desc.StartSizeMax = 2.0f;
    desc.LifeTimeMin = 2.0f;
    desc.LifeTimeMax = 4.0f;
    // Growth counts for half the mean life: 1.5 s at 0.5 a second adds 0.75 to the mean starting
    // size of 1.5.
    desc.SizePerSec = 0.5f;
    const StateParticleEntity e(desc, 2.5f);
    EXPECT_EQ(e.Radius, 2.5f);
    EXPECT_EQ(List(e, e.GetFreeHead()), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(e.GetLiveHead(), END);
    EXPECT_EQ(e.GetLiveCount(), 0u);
    EXPECT_EQ(e.EmitterCenter, (VEC3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(e.EmitterExtent, (VEC3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(e.EmissionIntervalMin, 1.0f);
    EXPECT_EQ(e.EmissionIntervalMax, 1.0f);
    EXPECT_TRUE(e.EmitterOn);
    EXPECT_EQ(e.GetEmissionTimer(), 0.0f);
    // 0.5 × (2 + 4) / 2 × 0.5 + (1 + 2) / 2
    EXPECT_EQ(e.GetMeanSize(), 2.25f);
    EXPECT_NE(e.GetTexture(), nullptr);
}

TEST_F(StateParticleEntityTest, ParticlesComeOutOneAnIntervalOrSeveralInALongFrame)
{
    StateParticleEntity e(Desc(8), 1.0f);
    // The timer starts at 0, so even a frame of no length emits; the birth then adds the interval
    // of 1 s.
    Frame(e, 0.0f);
    EXPECT_EQ(e.GetLiveCount(), 1u) << "the first comes out at once";
    EXPECT_EQ(e.GetLiveHead(), 0u);
    EXPECT_FLOAT_EQ(e.GetEmissionTimer(), 1.0f);
    Frame(e, 0.5f);
    EXPECT_EQ(e.GetLiveCount(), 1u);
    Frame(e, 0.5f);
    EXPECT_EQ(e.GetLiveCount(), 2u) << "when the timer reaches 0";
    EXPECT_EQ(List(e, e.GetLiveHead()), (std::vector<std::uint32_t>{1, 0})) << "the newest at the front";
    // The timer stood at 1: 3.5 s span four intervals.
    Frame(e, 3.5f);
    // Three births: the timer falls to -2.5 and each adds 1, giving -1.5, -0.5 and 0.5, where
    // emission stops because the timer is above 0 again.
    EXPECT_EQ(e.GetLiveCount(), 5u);
    EXPECT_FLOAT_EQ(e.GetEmissionTimer(), 0.5f);
    e.EmitterOn = false;
    Frame(e, 100.0f);
    EXPECT_EQ(e.GetLiveCount(), 0u) << "all died of age";
    ExpectListsSound(e);
}

TEST_F(StateParticleEntityTest, AFullPoolWaitsForAParticleToDie)
{
    // One slot and a life of 2.5 s against an interval of 1 s.
    STATE_PARTICLE_DESC desc = Desc(1);
    desc.LifeTimeMin = desc.LifeTimeMax = 2.5f;
    StateParticleEntity e(desc, 1.0f);
    Frame(e, 0.0f);
    ASSERT_EQ(e.GetLiveCount(), 1u);
    for (int i = 0; i < 2; ++i) {
        Frame(e, 1.0f);
        EXPECT_EQ(e.GetLiveCount(), 1u);
        EXPECT_FLOAT_EQ(e.GetParticles()[0].Life, 2.5f - (i + 1.0f));
        EXPECT_LE(e.GetEmissionTimer(), 0.0f) << "the timer stays run out";
    }
    // Its life reaches exactly 0: it dies and its slot is taken again in the same frame.
    Frame(e, 0.5f);
    EXPECT_EQ(e.GetLiveCount(), 1u);
    EXPECT_EQ(e.GetLiveHead(), 0u);
    // The full 2.5 shows the order within Update: the dead are removed before new ones are
    // emitted, and a newborn is not aged by the frame that made it.
    EXPECT_EQ(e.GetParticles()[0].Life, 2.5f);
    EXPECT_EQ(e.GetFreeHead(), END);
}

TEST_F(StateParticleEntityTest, LiveParticlesAgeByTheirRates)
{
    // A pool of one keeps the particle undisturbed: the emission timer runs out in the second
    // half-second frame, but no slot is free for a newcomer.
    STATE_PARTICLE_DESC desc = Desc(1);
    desc.StartVelMin = desc.StartVelMax = {1.0f, 0.0f, 0.0f};
    desc.StartColorMin = desc.StartColorMax = {0.5f, 0.5f, 0.5f, 0.5f};
    desc.VelPerSec = {0.0f, 2.0f, 0.0f};
    desc.ColorPerSec = {1.0f, -1.0f, 0.25f, 0.0f};
    desc.SizePerSec = -0.5f;
    StateParticleEntity e(desc, 1.0f);
    e.EmitterCenter = {1.0f, 2.0f, 3.0f};
    Frame(e, 0.0f);
    const STATE_PARTICLE& p = e.GetParticles()[0];
    EXPECT_EQ(p.Position, (VEC3{1.0f, 2.0f, 3.0f})) << "no extent, no spread";
    Frame(e, 0.5f);
    // The velocity first, then the position moves by the new one.
    EXPECT_EQ(p.Velocity, (VEC3{1.0f, 1.0f, 0.0f}));
    // In y the new velocity is 0 + 2 × 0.5 = 1, so the position moves from 2 to 2.5. Moving by the
    // old velocity would have left it at 2.
    EXPECT_EQ(p.Position, (VEC3{1.5f, 2.5f, 3.0f}));
    EXPECT_EQ(p.Size, 0.75f);
    EXPECT_EQ(p.Life, 9.5f);
    Frame(e, 0.5f);
    EXPECT_EQ(p.Velocity, (VEC3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(p.Position, (VEC3{2.0f, 3.5f, 3.0f}));
    // After 1 s in all, red is 0.5 + 1 and green 0.5 - 1, both outside 0 to 1.
    EXPECT_EQ(p.Color, (COLORF{1.5f, -0.5f, 0.75f, 0.5f})) << "not clamped while ageing";

    // The game clock paused: nothing moves or ages.
    g_GameTimer.Pause();
    Frame(e, 1.0f);
    EXPECT_EQ(p.Life, 9.0f);
    EXPECT_EQ(p.Position, (VEC3{2.0f, 3.5f, 3.0f}));
}

TEST_F(StateParticleEntityTest, SlotsAreReusedAndTheListsStaySoundWhateverDiesFirst)
{
    STATE_PARTICLE_DESC desc = Desc(16);
    desc.LifeTimeMin = 0.5f;
    desc.LifeTimeMax = 6.0f;
    StateParticleEntity e(desc, 1.0f);
    // Chosen to hover around a full pool: a mean life of 3.25 s over a mean interval of 0.225 s
    // asks for about 14 live particles on average, against 16 slots.
    e.EmissionIntervalMin = 0.05f;
    e.EmissionIntervalMax = 0.4f;
    // A fixed seed repeats the same births and deaths on each run.
    common::g_RandomSeed = 7;
    std::uint32_t most = 0;
    for (int frame = 0; frame < 400; ++frame) {
        Frame(e, 0.05f + 0.01f * static_cast<float>(frame % 7));
        most = std::max(most, e.GetLiveCount());
        ExpectListsSound(e);
        // The expectations in the helper do not end the test, so it stops here at the first bad
        // frame instead of repeating the failure for the rest of the 400.
        if (HasFailure())
            FAIL() << "frame " << frame;
    }
    // Without this the run could pass and never have tried emission with no free slot.
    EXPECT_EQ(most, 16u) << "the pool was exhausted at times";
}

TEST_F(StateParticleEntityTest, EqualBoundsDrawNothingFromTheSharedGenerator)
{
    StateParticleEntity e(Desc(4), 1.0f);
    common::g_RandomSeed = 99;
    Frame(e, 0.0f);
    common::g_RandomSeed = 99;
    common::Random();
    const std::uint32_t afterOne = common::g_RandomSeed;
    e.EmitterOn = false;
    Frame(e, 0.0f);
    e.EmitterOn = true;
    EXPECT_EQ(afterOne, common::g_RandomSeed) << "only the interval was drawn";

    // Each spread axis, velocity, colour, size and life range draws one value.
    STATE_PARTICLE_DESC spread = Desc(4);
    spread.StartVelMax = {1.0f, 0.0f, 1.0f};
    spread.StartColorMin.g = 0.0f;
    spread.LifeTimeMax = 20.0f;
    StateParticleEntity f(spread, 1.0f);
    // The extent reaches to both sides of the centre: y spans -1 to 1, so a draw of 0.25 would
    // place the particle at -0.5.
    f.EmitterExtent = {0.0f, 1.0f, 0.0f};
    common::g_RandomSeed = 99;
    Frame(f, 0.0f);
    std::uint32_t expected = 99;
    // Replays the generator from the seed the frame started with. The values are matched by
    // position, so the order in which emission draws them matters: place, velocity, colour, life.
    common::g_RandomSeed = expected;
    std::vector<float> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(common::Random());
    const STATE_PARTICLE& p = f.GetParticles()[0];
    EXPECT_FLOAT_EQ(p.Position.y, -1.0f + draws[0] * 2.0f);
    EXPECT_FLOAT_EQ(p.Velocity.x, draws[1]);
    EXPECT_FLOAT_EQ(p.Velocity.z, draws[2]);
    EXPECT_FLOAT_EQ(p.Color.g, draws[3]);
    // Colour took draws[3] and life takes draws[4], so the size between them, with equal bounds,
    // used up no value.
    EXPECT_FLOAT_EQ(p.Life, 10.0f + draws[4] * 10.0f);
    EXPECT_FLOAT_EQ(f.GetEmissionTimer(), 1.0f) << "the interval's draw, over an equal range";
}

TEST_F(StateParticleEntityTest, TheEmitterSwitchedOffLetsParticlesFinishAndOnResumesWithTheTimer)
{
    STATE_PARTICLE_DESC desc = Desc(8);
    desc.LifeTimeMin = desc.LifeTimeMax = 1.5f;
    StateParticleEntity e(desc, 1.0f);
    Frame(e, 0.0f);
    Frame(e, 0.25f);
    ASSERT_EQ(e.GetLiveCount(), 1u);
    EXPECT_EQ(e.GetEmissionTimer(), 0.75f);
    e.EmitterOn = false;
    // Ageing goes on while the emitter is off: 1.5 - 0.25 - 1 leaves 0.25 s of life, which the
    // next frame ends.
    Frame(e, 1.0f);
    EXPECT_EQ(e.GetLiveCount(), 1u) << "none added";
    Frame(e, 1.0f);
    EXPECT_EQ(e.GetLiveCount(), 0u) << "the live one finished its life";
    EXPECT_EQ(e.GetEmissionTimer(), 0.75f) << "the timer stands while off";
    e.EmitterOn = true;
    // Counts on from the 0.75 kept: 0.25 is left after this frame and 0 after the next, which
    // emits.
    Frame(e, 0.5f);
    EXPECT_EQ(e.GetLiveCount(), 0u);
    Frame(e, 0.25f);
    EXPECT_EQ(e.GetLiveCount(), 1u) << "once the timer runs out";
}

TEST_F(StateParticleEntityTest, AMissingTextureIsLoggedAndTheSystemStillSimulatesUnseen)
{
    // Must exist before the entity, because the constructor is what logs the missing texture.
    gametest::LogRecorder log;
    STATE_PARTICLE_DESC desc = Desc(4);
    desc.TextureName = L"Nope";
    StateParticleEntity e(desc, 1.0f);
    EXPECT_EQ(e.GetTexture(), nullptr);
    ASSERT_EQ(log.Messages.size(), 1u) << log.All();
    EXPECT_EQ(log.Messages[0].Level, common::LOG_ERROR);
    EXPECT_EQ(log.Messages[0].Text, L"StateParticleEntity::StateParticleEntity: Texture not found: Nope");
    Frame(e, 0.0f);
    EXPECT_EQ(e.GetLiveCount(), 1u);
    frame::g_DrawCalls = 0;
    m_Device->BeginScene();
    e.Draw(nullptr);
    m_Device->EndScene();
    EXPECT_EQ(frame::g_DrawCalls, 0u);
}

TEST_F(StateParticleEntityTest, MoreLiveParticlesThanTheBufferHoldsAreLoggedAndNotDrawn)
{
    // Made in code: the description reader refuses such a pool.
    StateParticleEntity e(Desc(3000), 1.0f);
    // With an interval of 0 a birth never lifts the timer above 0, so emission ends only when the
    // free list is empty. One frame of no length thus fills all 3000 slots, more than the 2048 the
    // buffer holds.
    e.EmissionIntervalMin = e.EmissionIntervalMax = 0.0f;
    Frame(e, 0.0f);
    ASSERT_EQ(e.GetLiveCount(), 3000u);
    // Created after the pool is filled, so it collects just what the two draws log.
    gametest::LogRecorder log;
    frame::g_DrawCalls = 0;
    m_Device->BeginScene();
    e.Draw(nullptr);
    e.Draw(nullptr);
    m_Device->EndScene();
    EXPECT_EQ(frame::g_DrawCalls, 0u);
    ASSERT_EQ(log.Messages.size(), 2u) << "each frame";
    EXPECT_EQ(log.Messages[0].Level, common::LOG_ERROR);
    EXPECT_EQ(log.Messages[0].Text, L"StateParticleEntity::Draw: Too many particles to fit into dynamic particle VB. "
                                    L"Particles=3000, VB.Length=2048");
}

TEST_F(StateParticleEntityTest, LiveParticlesAreSpritesInTheEntitysSpace)
{
    STATE_PARTICLE_DESC desc = Desc(2);
    desc.StartColorMin = desc.StartColorMax = {0.0f, 0.0f, 1.0f, 1.0f};
    desc.StartSizeMin = desc.StartSizeMax = 0.5f;
    StateParticleEntity e(desc, 1.0f);
    // The particle sits at the entity's origin, so the entity's position alone puts it 2 in front,
    // on the screen's centre lines where the pixels are counted.
    e.Position = {0.0f, 0.0f, 2.0f};
    Frame(e, 0.0f);
    ASSERT_EQ(e.GetLiveCount(), 1u);
    frame::g_DrawCalls = 0;
    frame::g_Triangles = 0;
    Clear();
    m_Device->BeginScene();
    e.Draw(nullptr);
    m_Device->EndScene();
    EXPECT_EQ(frame::g_DrawCalls, 1u);
    EXPECT_EQ(frame::g_Triangles, 1u);
    EXPECT_NEAR(static_cast<int>(LitInRow(Height / 2)), ScreenSize(0.5f, 2.0f), 1);
    EXPECT_NEAR(static_cast<int>(LitInColumn(Width / 2)), ScreenSize(0.5f, 2.0f), 1);
    EXPECT_EQ(Pixel(Width / 2, Height / 2) & 0xFFFFFF, 0x0000FFu);
    // Starts as TRUE so that a query that writes nothing cannot pass for point sprites switched
    // off again.
    DWORD sprites = TRUE;
    m_Device->GetRenderState(D3DRS_POINTSPRITEENABLE, &sprites);
    EXPECT_EQ(sprites, static_cast<DWORD>(FALSE));

    // Two live particles: one more draw, of two points.
    Frame(e, 1.0f);
    ASSERT_EQ(e.GetLiveCount(), 2u);
    Clear();
    m_Device->BeginScene();
    e.Draw(nullptr);
    m_Device->EndScene();
    // The counters were not zeroed since the first draw, so both are totals: 1 + 1 calls, and 1 +
    // 2 primitives with each point counted as one.
    EXPECT_EQ(frame::g_DrawCalls, 2u);
    EXPECT_EQ(frame::g_Triangles, 3u);
}

} // namespace
