// A parametric particle system placed in the world: the scene culls it by the
// radius its creator gives and draws it with the entity's world matrix.
#pragma once

#include "game/engine/Entity.hpp"
#include "game/engine/ParticleRenderer.hpp"

class ParticleEntity : public Entity {
public:
    ParticleEntity(const PARTICLE_DESC& desc, float radius);

    void Draw(Scene* scene) override;

    const ParticleRenderer& GetRenderer() const { return m_Renderer; }

private:
    ParticleRenderer m_Renderer;
};
