/*
 * Owns the shared geometry buffers and the animation quality setting. The constructor reads the
 * setting, then creates and locks each buffer as a named resource; Release undoes that for the
 * destructor and for a constructor that fails midway. The shadow index pattern is not written
 * there: FillShadowIndices does it and marks the buffer filled.
 */
#include "game/engine/EngineBuffers.hpp"

#include <algorithm>
#include <memory>

#include <d3d9.h>

#include "Common/Log.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/ConfigUInt.hpp"
#include "game/res/D3dIndexBuffer.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/IResource.hpp"
#include "game/res/LockedResource.hpp"

// About 10, 30 and 100 poses a second.
const float g_MenuAnimQualityTimes[3] = {0.1f, 1.0f / 30.0f, 0.01f};

EngineBuffers* g_EngineBuffers = nullptr;

namespace {

const wchar_t* const ANIM_QUALITY_KEY = L"Engine/AnimQuality";
// Direct3D 9 does not allow dynamic usage in the managed pool, so the buffers made with these
// flags use the default pool.
const DWORD DYNAMIC_USAGE = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

} // namespace

EngineBuffers::EngineBuffers()
{
    LoadAnimQuality();
    // A constructor that throws never gets its destructor run, so the cleanup has to happen here.
    try {
        m_SkinningVB = res::MakeLocked(new res::D3dVertexBuffer(L"Engine_SkinningVB", L"", ENGINE_SKINNING_VB_CAPACITY,
                                                           DYNAMIC_USAGE, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                                           D3DPOOL_DEFAULT));
        m_ParticlesVB = res::MakeLocked(new res::D3dVertexBuffer(L"Engine_ParticlesVB", L"", ENGINE_PARTICLES_VB_CAPACITY,
                                                            DYNAMIC_USAGE, D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE,
                                                            D3DPOOL_DEFAULT));
        m_ShadowVB = res::MakeLocked(new res::D3dVertexBuffer(L"Engine_ShadowVB", L"", ENGINE_SHADOW_VB_CAPACITY,
                                                         DYNAMIC_USAGE, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_DEFAULT));
        m_ShadowIB = res::MakeLocked(new res::D3dIndexBuffer(L"Engine_ShadowIB", L"", ENGINE_SHADOW_IB_CAPACITY, 0,
                                                        D3DFMT_INDEX16, D3DPOOL_MANAGED, 2));
    } catch (...) {
        // What was made before the failure goes with it, so the names are free again.
        Release();
        throw;
    }
}

EngineBuffers::~EngineBuffers()
{
    Release();
}

void EngineBuffers::Release()
{
    // After a failed construction some of these pointers are still null.
    res::UnlockAndDelete(m_ShadowVB);
    res::UnlockAndDelete(m_ShadowIB);
    res::UnlockAndDelete(m_ParticlesVB);
    res::UnlockAndDelete(m_SkinningVB);
}

void EngineBuffers::LoadAnimQuality()
{
    // Medium stays in place when the read fails, because GetConfigUInt then leaves the value
    // alone.
    std::uint32_t value = 1;
    if (!GetConfigUInt(MainConfig::Instance().GetConfig(), ANIM_QUALITY_KEY, value) && g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, L"Cannot load from main configuration \"Engine/AnimQuality\".");
    // Keeps the index inside the three-entry table: a stored 7 becomes 2.
    AnimQuality = std::min<std::uint32_t>(value, 2);
    AnimInterval = g_MenuAnimQualityTimes[AnimQuality];
}

void EngineBuffers::SaveAnimQuality()
{
    // Only the quality is written; LoadAnimQuality derives the interval from it.
    SetConfigUInt(MainConfig::Instance().GetConfig(), ANIM_QUALITY_KEY, AnimQuality);
}

void EngineBuffers::FillShadowIndices()
{
    {
        res::D3dIndexBuffer::Lock lock(m_ShadowIB);
        auto* indices = static_cast<std::uint16_t*>(lock.GetData());
        const std::uint16_t pattern[6] = {0, 1, 2, 0, 2, 3};
        // Each quad is two triangles sharing the diagonal 0-2: quad 3 gets 12, 13, 14, 12, 14, 15.
        // Sixteen quads use exactly 96 indices and 64 vertices, the two shadow capacities.
        for (std::uint16_t k = 0; k < ENGINE_SHADOW_QUADS; ++k)
            for (int i = 0; i < 6; ++i)
                indices[k * 6 + i] = static_cast<std::uint16_t>(4 * k + pattern[i]);
    }
    m_ShadowIB->SetFilled(true);
}
