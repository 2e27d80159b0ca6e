/*
 * Passes each draw to the renderer it owns, with the entity's world matrix.
 */
#include "game/engine/ParticleEntity.hpp"

ParticleEntity::ParticleEntity(const PARTICLE_DESC& desc, float radius) : m_Renderer(desc)
{
    Radius = radius;
}

void ParticleEntity::Draw(Scene* scene)
{
    m_Renderer.Draw(scene, GetWorldMatrix());
}
