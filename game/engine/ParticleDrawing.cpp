/*
 * Prepares the Direct3D 9 device for point sprites and draws them from the shared particle buffer.
 * BeginParticleDraw has to run first, since DrawParticlePoints relies on the texture, vertex
 * format, blending and transform it leaves on the device. DrawParticlePoints itself switches only
 * point sprites back, so later drawing must set depth writes, lighting and culling as it needs
 * them.
 */
#include "game/engine/ParticleDrawing.hpp"

#include <bit>

#include "game/engine/BlendMode.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dVertexBuffer.hpp"

namespace {

// Has to agree with the layout of PARTICLE_VERTEX: position, point size, then diffuse colour.
const DWORD PARTICLE_FVF = D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE;

// SetRenderState takes a DWORD, and float states expect the float's bits in it: 1.0f must arrive
// as 0x3F800000, not as 1.
DWORD FloatState(float value)
{
    return std::bit_cast<DWORD>(value);
}

} // namespace

void BeginParticleDraw(res::D3dTexture* texture, std::uint32_t blendMode, bool depthTest, float pointSize,
                       const common::MATRIX& world)
{
    IDirect3DDevice9* dev = frame::Dev;
    dev->SetRenderState(D3DRS_ZENABLE, depthTest ? D3DZB_TRUE : D3DZB_FALSE);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    // The screen size falls with the eye distance alone, so sizes are in world units.
    dev->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    // Direct3D multiplies size by viewport height and by 1 / sqrt(A + B d + C d²), which these
    // factors reduce to 1 / d. Size 2 at distance 10 in a viewport 600 pixels high covers 120
    // pixels.
    dev->SetRenderState(D3DRS_POINTSCALE_A, FloatState(0.0f));
    dev->SetRenderState(D3DRS_POINTSCALE_B, FloatState(0.0f));
    dev->SetRenderState(D3DRS_POINTSCALE_C, FloatState(1.0f));
    // A default for vertices without a size; PARTICLE_FVF carries one per point, and that takes
    // precedence.
    dev->SetRenderState(D3DRS_POINTSIZE, FloatState(pointSize));

    texture->Load();
    dev->SetTexture(0, texture->GetTexture());
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    dev->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    dev->SetFVF(PARTICLE_FVF);

    ApplyBlendMode(blendMode);

    dev->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&world));
}

void DrawParticlePoints(std::uint32_t firstVertex, std::uint32_t count)
{
    IDirect3DDevice9* dev = frame::Dev;
    const res::D3dVertexBuffer* buffer = g_EngineBuffers->GetParticlesVB();
    dev->SetStreamSource(0, buffer->GetBuffer(), 0, buffer->GetStride());
    // A point list has one primitive per vertex, so count is the primitive count too.
    dev->DrawPrimitive(D3DPT_POINTLIST, firstVertex, count);
    ++frame::g_DrawCalls;
    frame::g_Triangles += count;
    dev->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
}
