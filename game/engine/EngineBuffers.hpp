// The buffers every scene writes its dynamic geometry into (skinned mesh
// vertices, particle point sprites, blob shadows) and the engine-wide
// animation quality that decides how often skinned poses are recomputed.
#pragma once

#include <cstdint>

namespace res {
class D3dIndexBuffer;
class D3dVertexBuffer;
} // namespace res

// Capacities in vertices and indices.
constexpr std::uint32_t ENGINE_SKINNING_VB_CAPACITY = 16384;
constexpr std::uint32_t ENGINE_PARTICLES_VB_CAPACITY = 2048;
constexpr std::uint32_t ENGINE_SHADOW_VB_CAPACITY = 64;
constexpr std::uint32_t ENGINE_SHADOW_IB_CAPACITY = 96;
// Quads the shadow index buffer holds.
constexpr std::uint32_t ENGINE_SHADOW_QUADS = 16;

// Seconds between recomputed poses at speed 1, by animation quality (0 low, 1 medium, 2 high).
extern const float g_MenuAnimQualityTimes[3];

class EngineBuffers {
public:
    // Reads the animation quality, then makes and locks the four buffer resources.
    EngineBuffers();
    // Unlocks and deletes the buffers.
    ~EngineBuffers();
    EngineBuffers(const EngineBuffers&) = delete;
    EngineBuffers& operator=(const EngineBuffers&) = delete;

    // "Engine/AnimQuality" of the main configuration; medium when it cannot be read.
    void LoadAnimQuality();
    void SaveAnimQuality();
    // The 16 quads' indices 4k + (0, 1, 2, 0, 2, 3); sets the buffer's filled flag.
    void FillShadowIndices();

    // "Engine_SkinningVB": position, normal, texture coordinate (32 bytes).
    res::D3dVertexBuffer* GetSkinningVB() const { return m_SkinningVB; }
    // "Engine_ParticlesVB": position, point size, colour (20 bytes).
    res::D3dVertexBuffer* GetParticlesVB() const { return m_ParticlesVB; }
    // "Engine_ShadowVB": position, texture coordinate (20 bytes).
    res::D3dVertexBuffer* GetShadowVB() const { return m_ShadowVB; }
    // "Engine_ShadowIB": 16-bit indices, managed pool.
    res::D3dIndexBuffer* GetShadowIB() const { return m_ShadowIB; }

    // 0 low, 1 medium, 2 high; the settings screen sets both from g_MenuAnimQualityTimes.
    std::uint32_t AnimQuality = 1;
    // The time tolerance of skinned poses at speed 1, seconds.
    float AnimInterval = g_MenuAnimQualityTimes[1];

private:
    void Release();

    res::D3dVertexBuffer* m_SkinningVB = nullptr;
    res::D3dVertexBuffer* m_ParticlesVB = nullptr;
    res::D3dVertexBuffer* m_ShadowVB = nullptr;
    res::D3dIndexBuffer* m_ShadowIB = nullptr;
};

// From the application's OnCreate to its OnDestroy.
extern EngineBuffers* g_EngineBuffers;
