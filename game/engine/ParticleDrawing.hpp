// What both kinds of particle systems share in drawing: point sprites through
// the engine's particle buffer, sized in world units, textured and tinted by
// each particle's colour.
#pragma once

#include <cstdint>

#include <d3d9.h>

#include "Common/MathTypes.hpp"

namespace res {
class D3dTexture;
} // namespace res

// One point of Engine_ParticlesVB (D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE).
struct PARTICLE_VERTEX {
    float x, y, z;
    float size;
    D3DCOLOR color;
};
static_assert(sizeof(PARTICLE_VERTEX) == 20);

// The device states of a particle draw: depth writes, lighting, alpha test and
// culling off, point sprites scaled with the distance at the given point size,
// texture times diffuse, the blend mode, and the world transform.
void BeginParticleDraw(res::D3dTexture* texture, std::uint32_t blendMode, bool depthTest, float pointSize,
                       const common::MATRIX& world);
// The points written at firstVertex of Engine_ParticlesVB as one point list,
// counted in the frame's figures; point sprites off again.
void DrawParticlePoints(std::uint32_t firstVertex, std::uint32_t count);
