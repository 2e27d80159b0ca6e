// A simulated particle system: an emitter makes particles at random intervals
// inside a box, each with its own start velocity, colour, size and life, which
// change at constant rates until the life runs out. The particles live in a
// fixed pool threaded by index into a live and a free list, so nothing is
// allocated while the system runs.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/engine/Entity.hpp"
#include "game/engine/STATE_PARTICLE_DESC.hpp"

namespace res {
class D3dTexture;
} // namespace res

struct STATE_PARTICLE {
    common::VEC3 Position;
    common::VEC3 Velocity;
    common::COLORF Color;
    float Size;
    // Seconds.
    float Life;
    // The next particle of the list this one is in; END_OF_LIST ends it.
    std::uint32_t Next;
};

class StateParticleEntity : public Entity {
public:
    static constexpr std::uint32_t END_OF_LIST = 0xFFFFFFFF;

    // A pool of the description's size, all free. A texture that cannot be
    // found is logged and leaves the entity invisible; it still simulates.
    StateParticleEntity(const STATE_PARTICLE_DESC& desc, float radius);
    ~StateParticleEntity() override;

    // Ages the live particles by the game clock's frame time, then emits while
    // the emitter is on.
    void Update() override;
    void Draw(Scene* scene) override;

    // Each live particle in list order: dies when its life runs out, else
    // changes by its rates over dt.
    void UpdateParticles(float dt);
    // Takes free particles to the front of the live list while the emission
    // timer, counted down by dt, has run out.
    void Emit(float dt);

    const STATE_PARTICLE_DESC& GetDesc() const { return m_Desc; }
    const std::vector<STATE_PARTICLE>& GetParticles() const { return m_Particles; }
    std::uint32_t GetLiveHead() const { return m_LiveHead; }
    std::uint32_t GetFreeHead() const { return m_FreeHead; }
    std::uint32_t GetLiveCount() const { return m_LiveCount; }
    float GetMeanSize() const { return m_MeanSize; }
    float GetEmissionTimer() const { return m_EmissionTimer; }
    res::D3dTexture* GetTexture() const { return m_Texture; }

    // The centre of the emission box in the entity's space, and its half size
    // per axis (0: no spread on that axis).
    common::VEC3 EmitterCenter{0.0f, 0.0f, 0.0f};
    common::VEC3 EmitterExtent{0.0f, 0.0f, 0.0f};
    // Seconds between emissions.
    float EmissionIntervalMin = 1.0f;
    float EmissionIntervalMax = 1.0f;
    // While false no particle is emitted; live ones still age.
    bool EmitterOn = true;

private:
    void InitParticle(STATE_PARTICLE& particle) const;

    STATE_PARTICLE_DESC m_Desc;
    std::vector<STATE_PARTICLE> m_Particles;
    std::uint32_t m_LiveHead = END_OF_LIST;
    std::uint32_t m_FreeHead = END_OF_LIST;
    std::uint32_t m_LiveCount = 0;
    // The device's point size.
    float m_MeanSize = 0.0f;
    // Seconds until the next emission.
    float m_EmissionTimer = 0.0f;
    res::D3dTexture* m_Texture = nullptr;
};
