/*
 * Computes every particle directly from the clock instead of stepping it from frame to frame, so a
 * draw depends on nothing the previous draw left behind. Both constructors end in Init, which
 * checks the description, notes the start time, locks the texture and draws the random numbers.
 * Draw then sets the device states, evaluates the particles straight into a locked stretch of the
 * shared vertex buffer and issues the point list. The random numbers stay fixed, so a particle
 * keeps its own variation from cycle to cycle.
 */
#include "game/engine/ParticleRenderer.hpp"

#include <cmath>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/MathColor.hpp"
#include "Common/Random.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/ResManager.hpp"

namespace {

const wchar_t* const SOURCE = L"ParticleRenderer";

// A description made in code is held to what the reader demands of a text one.
void CheckDrawable(const PARTICLE_DESC& desc)
{
    // Draw asks for all particles in a single lock, so the count may not exceed the whole buffer.
    if (desc.Count == 0 || desc.Count > ENGINE_PARTICLES_VB_CAPACITY)
        throw common::Error((common::Formatter(L"ParticleRenderer::ParticleRenderer: Particle count must be 1 to "
                                               L"the # vertices of Engine_ParticlesVB. Particles=#") %
                             ENGINE_PARTICLES_VB_CAPACITY % desc.Count)
                                .str(),
                            SOURCE, __LINE__);
    if (!(desc.Period > 0.0f))
        throw common::Error(L"ParticleRenderer::ParticleRenderer: Particle period must be greater than zero.", SOURCE,
                            __LINE__);
}

// Towards zero, so a negative phase gives a fraction in (-1, 0]. A phase too
// large for a float (a tiny period after a long time) has no fraction left.
float PhaseFraction(float phase)
{
    if (!std::isfinite(phase))
        return 0.0f;
    // 2.75 gives 0.75, while -2.75 gives -0.75 and not 0.25.
    return phase >= 0.0f ? phase - std::floor(phase) : phase - std::ceil(phase);
}

// The number term spreads particles evenly by their place and the random term scatters them. With
// number 10, random 2, constant 1, u 0.5 and r 0.25 the result is 5 + 0.5 + 1 = 6.5.
float Coefficient(float number, float random, float constant, float u, float r)
{
    return number * u + random * r + constant;
}

} // namespace

ParticleRenderer::ParticleRenderer(const PARTICLE_DESC& desc) : m_Desc(desc)
{
    Init();
}

ParticleRenderer::ParticleRenderer(common::Tokenizer& tokenizer) : m_WithoutDepthTest(true)
{
    m_Desc.Parse(tokenizer);
    Init();
}

ParticleRenderer::~ParticleRenderer()
{
    // Matches the one Lock in Init. The destructor runs only after a constructor has finished, so
    // the texture is set by then.
    m_Texture->Unlock();
}

void ParticleRenderer::Init()
{
    // Comes first so that an unusable description throws before a texture is locked.
    CheckDrawable(m_Desc);
    m_StartTime = g_GameTimer.GetTotal();
    const PARTICLE_DESC& d = m_Desc;
    // The size B t + C with u, the random factors and t all taken at their middle value of 0.5, so
    // B counts half and C in full. SizeBConst 2 and SizeCConst 1, with the rest 0, give 2 * 0.5 +
    // 1 = 2.
    m_MeanSize = (d.SizeBConst + (d.SizeBRandom + d.SizeBNumber) * 0.5f) * 0.5f + d.SizeCConst +
                 (d.SizeCRandom + d.SizeCNumber) * 0.5f;
    res::D3dTexture* texture = res::g_ResManager->MustGetResourceEx<res::D3dTexture>(m_Desc.TextureName);
    texture->Lock();
    m_Texture = texture;
    InitRandomTerms();
}

void ParticleRenderer::InitRandomTerms()
{
    // Evaluate loops over this vector, so its length sets how many vertices are written and must
    // equal the count that Draw locks.
    m_RandomTerms.resize(m_Desc.Count);
    for (PARTICLE_RANDOM_TERMS& terms : m_RandomTerms) {
        terms.r0 = common::Random();
        terms.r1 = common::Random();
        terms.r2 = common::Random();
        terms.r3 = common::Random();
    }
}

void ParticleRenderer::Evaluate(float time, PARTICLE_VERTEX* vertices) const
{
    const PARTICLE_DESC& d = m_Desc;
    // Cycles since the start, fraction included: 3 seconds at a period of 2 are 1.5, which moves
    // each phase on by half a cycle.
    const float cycles = (time - m_StartTime) / d.Period;
    // Makes u run from 0 to 1 with both ends included: five particles get 0, 0.25, 0.5, 0.75 and
    // 1. A single particle stays at 0, which avoids a division by zero.
    const float step = d.Count > 1 ? 1.0f / static_cast<float>(d.Count - 1) : 0.0f;
    float u = 0.0f;
    for (const PARTICLE_RANDOM_TERMS& r : m_RandomTerms) {
        // With PhaseNumber 1, no other phase terms and five particles, t at the start is 0, 0.25,
        // 0.5, 0.75 and 0 again, because a phase of 1 wraps.
        const float t = PhaseFraction(d.PhaseNumber * u + d.PhaseRandom * r.r1 + d.PhaseConst + cycles);
        // (A t + B) t + C with each coefficient's own random factor.
        const auto curve = [&](float a, float b, float c) { return (a * t + b) * t + c; };
        PARTICLE_VERTEX& v = *vertices++;
        // Four random numbers, or their complements, serve all coefficients. Within one
        // coefficient the axes use different numbers, which keeps x, y and z from varying in
        // lockstep. Exchanging factors would change how existing descriptions look.
        v.x = curve(Coefficient(d.PosANumber.x, d.PosARandom.x, d.PosAConst.x, u, r.r0),
                    Coefficient(d.PosBNumber.x, d.PosBRandom.x, d.PosBConst.x, u, 1.0f - r.r2),
                    Coefficient(d.PosCNumber.x, d.PosCRandom.x, d.PosCConst.x, u, 1.0f - r.r1));
        v.y = curve(Coefficient(d.PosANumber.y, d.PosARandom.y, d.PosAConst.y, u, r.r1),
                    Coefficient(d.PosBNumber.y, d.PosBRandom.y, d.PosBConst.y, u, r.r3),
                    Coefficient(d.PosCNumber.y, d.PosCRandom.y, d.PosCConst.y, u, 1.0f - r.r2));
        v.z = curve(Coefficient(d.PosANumber.z, d.PosARandom.z, d.PosAConst.z, u, r.r2),
                    Coefficient(d.PosBNumber.z, d.PosBRandom.z, d.PosBConst.z, u, 1.0f - r.r0),
                    Coefficient(d.PosCNumber.z, d.PosCRandom.z, d.PosCConst.z, u, r.r0));
        v.size = Coefficient(d.SizeBNumber, d.SizeBRandom, d.SizeBConst, u, r.r1) * t +
                 Coefficient(d.SizeCNumber, d.SizeCRandom, d.SizeCConst, u, r.r3);
        common::COLORF color;
        color.r = curve(Coefficient(d.ColorANumber.r, d.ColorARandom.r, d.ColorAConst.r, u, r.r3),
                        Coefficient(d.ColorBNumber.r, d.ColorBRandom.r, d.ColorBConst.r, u, r.r0),
                        Coefficient(d.ColorCNumber.r, d.ColorCRandom.r, d.ColorCConst.r, u, 1.0f - r.r0));
        color.g = curve(Coefficient(d.ColorANumber.g, d.ColorARandom.g, d.ColorAConst.g, u, r.r2),
                        Coefficient(d.ColorBNumber.g, d.ColorBRandom.g, d.ColorBConst.g, u, r.r1),
                        Coefficient(d.ColorCNumber.g, d.ColorCRandom.g, d.ColorCConst.g, u, r.r3));
        color.b = curve(Coefficient(d.ColorANumber.b, d.ColorARandom.b, d.ColorAConst.b, u, 1.0f - r.r1),
                        Coefficient(d.ColorBNumber.b, d.ColorBRandom.b, d.ColorBConst.b, u, 1.0f - r.r3),
                        Coefficient(d.ColorCNumber.b, d.ColorCRandom.b, d.ColorCConst.b, u, r.r2));
        // Alpha takes the same three factors as x, so the random parts of the two vary together.
        color.a = curve(Coefficient(d.ColorANumber.a, d.ColorARandom.a, d.ColorAConst.a, u, r.r0),
                        Coefficient(d.ColorBNumber.a, d.ColorBRandom.a, d.ColorBConst.a, u, 1.0f - r.r2),
                        Coefficient(d.ColorCNumber.a, d.ColorCRandom.a, d.ColorCConst.a, u, 1.0f - r.r1));
        v.color = common::ColorFToARGB(color);
        u += step;
    }
}

void ParticleRenderer::Draw(Scene*, const common::MATRIX& world)
{
    BeginParticleDraw(m_Texture, m_Desc.BlendMode, !m_WithoutDepthTest, m_MeanSize, world);
    std::uint32_t first = 0;
    {
        // The inner block releases the lock before the draw, as Direct3D must not draw from a
        // buffer that is still locked. The first vertex is fetched while the locker exists,
        // because the draw needs it afterwards.
        res::D3dVertexBuffer::Locker lock(g_EngineBuffers->GetParticlesVB(), false, m_Desc.Count);
        Evaluate(g_GameTimer.GetTotal(), static_cast<PARTICLE_VERTEX*>(lock.GetData()));
        first = lock.GetFirstVertex();
    }
    DrawParticlePoints(first, m_Desc.Count);
}
