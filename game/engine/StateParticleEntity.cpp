/*
 * Simulates and draws particles from a fixed pool. Update ages the live ones first and emits
 * afterwards, so a slot freed in a frame can be reused in that same frame. Both lists run through
 * the Next field, which puts each pool index in exactly one of them. m_LiveCount must equal the
 * live list's length, because Draw reserves that many vertices and then walks the list.
 */
#include "game/engine/StateParticleEntity.hpp"

#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/MathColor.hpp"
#include "Common/MathVector.hpp"
#include "Common/Random.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/ParticleDrawing.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/ResManager.hpp"

namespace {

// Equal bounds draw nothing from the shared generator.
float RandomBetween(float a, float b)
{
    if (a == b)
        return a;
    // Bounds 2 and 6 with a random value of 0.25 give 3. The formula also works with the larger
    // bound first.
    return a + common::Random() * (b - a);
}

float RandomAround(float centre, float extent)
{
    if (extent == 0.0f)
        return centre;
    return RandomBetween(centre - extent, centre + extent);
}

void AddScaled(common::COLORF& color, const common::COLORF& perSecond, float dt)
{
    color.r += perSecond.r * dt;
    color.g += perSecond.g * dt;
    color.b += perSecond.b * dt;
    color.a += perSecond.a * dt;
}

void LogErrorLine(const std::wstring& text)
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, text);
}

} // namespace

StateParticleEntity::StateParticleEntity(const STATE_PARTICLE_DESC& desc, float radius)
    : m_Desc(desc), m_Particles(desc.MaxParticleCount)
{
    Radius = radius;
    const std::uint32_t count = m_Desc.MaxParticleCount;
    // Chains the whole pool as free: a count of 3 gives Next values 1, 2 and END_OF_LIST. An empty
    // pool leaves both heads at END_OF_LIST.
    for (std::uint32_t i = 0; i < count; ++i)
        m_Particles[i].Next = i + 1 < count ? i + 1 : END_OF_LIST;
    m_FreeHead = count > 0 ? 0 : END_OF_LIST;
    // The mean start size plus the growth over half a mean life. Start sizes 1 to 3, lives 2 to 4
    // and a growth of 0.5 per second give 0.75 + 2 = 2.75.
    m_MeanSize = m_Desc.SizePerSec * (m_Desc.LifeTimeMin + m_Desc.LifeTimeMax) / 2.0f * 0.5f +
                 (m_Desc.StartSizeMin + m_Desc.StartSizeMax) / 2.0f;
    res::IResource* resource = res::g_ResManager->FindResource(m_Desc.TextureName);
    // Another kind of resource under that name would draw nothing either.
    m_Texture = dynamic_cast<res::D3dTexture*>(resource);
    if (m_Texture != nullptr)
        m_Texture->Lock();
    else
        LogErrorLine((common::Formatter(L"StateParticleEntity::StateParticleEntity: Texture not found: #") %
                  m_Desc.TextureName)
                     .str());
}

StateParticleEntity::~StateParticleEntity()
{
    // Pairs with the constructor's Lock, which was taken only when the texture was found.
    if (m_Texture != nullptr)
        m_Texture->Unlock();
}

void StateParticleEntity::Update()
{
    const float dt = g_GameTimer.GetDelta();
    UpdateParticles(dt);
    if (EmitterOn)
        Emit(dt);
}

void StateParticleEntity::UpdateParticles(float dt)
{
    std::uint32_t previous = END_OF_LIST;
    std::uint32_t index = m_LiveHead;
    while (index != END_OF_LIST) {
        STATE_PARTICLE& p = m_Particles[index];
        // Read first, because a dying particle's Next is overwritten when it joins the free list.
        const std::uint32_t next = p.Next;
        p.Life -= dt;
        if (p.Life > 0.0f) {
            // The position uses the velocity just updated: from rest, a gain of 2 per second over
            // 0.5 seconds gives velocity 1 and a move of 0.5.
            p.Velocity = p.Velocity + m_Desc.VelPerSec * dt;
            p.Position = p.Position + p.Velocity * dt;
            p.Size += m_Desc.SizePerSec * dt;
            AddScaled(p.Color, m_Desc.ColorPerSec, dt);
            previous = index;
        } else {
            // Unlinks the particle and leaves previous alone, so several deaths in a row still
            // link the last survivor to the next one.
            if (previous == END_OF_LIST)
                m_LiveHead = next;
            else
                m_Particles[previous].Next = next;
            p.Next = m_FreeHead;
            m_FreeHead = index;
            --m_LiveCount;
        }
        index = next;
    }
}

void StateParticleEntity::Emit(float dt)
{
    m_EmissionTimer -= dt;
    // An exhausted pool leaves the timer run out until a particle dies.
    while (m_EmissionTimer <= 0.0f && m_FreeHead != END_OF_LIST) {
        const std::uint32_t index = m_FreeHead;
        STATE_PARTICLE& p = m_Particles[index];
        m_FreeHead = p.Next;
        p.Next = m_LiveHead;
        m_LiveHead = index;
        ++m_LiveCount;
        InitParticle(p);
        // Adding to the timer, not resetting it, carries the overshoot along: at -0.25 with an
        // interval of 0.1, three particles are emitted and 0.05 remains. With intervals of 0 the
        // loop ends when the pool is empty.
        m_EmissionTimer += EmissionIntervalMin + common::Random() * (EmissionIntervalMax - EmissionIntervalMin);
    }
}

// Sets every field except Next, which Emit has already linked. The values come from a shared
// generator, so reordering these lines changes the outcome for a given random sequence.
void StateParticleEntity::InitParticle(STATE_PARTICLE& p) const
{
    const STATE_PARTICLE_DESC& d = m_Desc;
    p.Position.x = RandomAround(EmitterCenter.x, EmitterExtent.x);
    p.Position.y = RandomAround(EmitterCenter.y, EmitterExtent.y);
    p.Position.z = RandomAround(EmitterCenter.z, EmitterExtent.z);
    p.Velocity.x = RandomBetween(d.StartVelMin.x, d.StartVelMax.x);
    p.Velocity.y = RandomBetween(d.StartVelMin.y, d.StartVelMax.y);
    p.Velocity.z = RandomBetween(d.StartVelMin.z, d.StartVelMax.z);
    p.Color.a = RandomBetween(d.StartColorMin.a, d.StartColorMax.a);
    p.Color.r = RandomBetween(d.StartColorMin.r, d.StartColorMax.r);
    p.Color.g = RandomBetween(d.StartColorMin.g, d.StartColorMax.g);
    p.Color.b = RandomBetween(d.StartColorMin.b, d.StartColorMax.b);
    p.Size = RandomBetween(d.StartSizeMin, d.StartSizeMax);
    p.Life = RandomBetween(d.LifeTimeMin, d.LifeTimeMax);
}

void StateParticleEntity::Draw(Scene*)
{
    if (m_Texture == nullptr || m_LiveCount == 0)
        return;
    // A system larger than the buffer is not drawn at all, rather than in part.
    if (m_LiveCount > ENGINE_PARTICLES_VB_CAPACITY) {
        LogErrorLine((common::Formatter(L"StateParticleEntity::Draw: Too many particles to fit into dynamic particle VB. "
                                    L"Particles=#, VB.Length=#") %
                  m_LiveCount % ENGINE_PARTICLES_VB_CAPACITY)
                     .str());
        return;
    }
    BeginParticleDraw(m_Texture, m_Desc.BlendMode, true, m_MeanSize, GetWorldMatrix());
    std::uint32_t first = 0;
    {
        res::D3dVertexBuffer::Locker lock(g_EngineBuffers->GetParticlesVB(), false, m_LiveCount);
        auto* v = static_cast<PARTICLE_VERTEX*>(lock.GetData());
        // Emit inserts at the front, so the newest particles are written first; they are not
        // sorted by depth.
        for (std::uint32_t index = m_LiveHead; index != END_OF_LIST; index = m_Particles[index].Next) {
            const STATE_PARTICLE& p = m_Particles[index];
            *v++ = {p.Position.x, p.Position.y, p.Position.z, p.Size, common::ColorFToARGB(p.Color)};
        }
        first = lock.GetFirstVertex();
    }
    DrawParticlePoints(first, m_LiveCount);
}
