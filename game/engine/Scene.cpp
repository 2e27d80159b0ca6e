/*
 * Sorts registered entities into opaque, blended and text lists and draws them each frame through
 * the fixed-function Direct3D 9 pipeline. Draw's passes share device state and build on each
 * other: shadows blend onto the ground already drawn, blended entities onto the opaque ones, and
 * the overlays come last with identity matrices. The lists and the shadow map hold bare pointers,
 * so an entity has to be unregistered before it is destroyed. Shadow quads go through a shared
 * vertex buffer, overlay quads straight from the stack.
 */
#include "game/engine/Scene.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Common/Frustum.hpp"
#include "Common/Log.hpp"
#include "Common/MathMatrix.hpp"
#include "Common/MathVector.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/Entity.hpp"
#include "game/engine/FOG_DESC.hpp"
#include "game/engine/Ground.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MaterialEntity.hpp"
#include "game/engine/ParticleRenderer.hpp"
#include "game/engine/TextEntity.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/D3dIndexBuffer.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/ResManager.hpp"

namespace {

const wchar_t* const FOG_TEXTURE = L"Fog";
const wchar_t* const CAUSTICS_TEXTURE = L"Caustics";

// Field order and size must match D3DFVF_XYZ | D3DFVF_TEX1: a position and one pair of texture
// coordinates, 20 bytes in all.
struct OVERLAY_VERTEX {
    float x, y, z;
    float u, v;
};

// DrawShadows writes the shared shadow vertex buffer through this type, so the buffer's stride has
// to equal its size.
struct SHADOW_VERTEX {
    float x, y, z;
    float u, v;
};

// The full-screen quad's corners at depth 0.5.
const float CORNERS[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};

bool HasAlpha(std::uint32_t color)
{
    // The top byte of an ARGB colour is its alpha: 0x80FF0000 passes with 0x80, while 0x00FFFFFF
    // gives 0 and its overlay is skipped.
    return (color >> 24) != 0;
}

// The texture an overlay draws with this frame; none when the resource is
// gone, no 2D texture, or its contents are not loaded.
IDirect3DTexture9* OverlayTexture(const wchar_t* name)
{
    auto* texture = dynamic_cast<res::D3dTexture*>(res::g_ResManager->FindResource(name));
    return texture != nullptr ? texture->GetTexture() : nullptr;
}

// The render-state order of the opaque list, by each entity's first material.
bool DrawsBefore(const Entity* a, const Entity* b)
{
    // The unchecked casts hold because RegisterEntity puts nothing but MaterialEntity objects into
    // the opaque list. Part 0 must have a material, as both pointers are read without a test.
    const Material* ma = static_cast<const MaterialEntity*>(a)->GetPartMaterial(0);
    const Material* mb = static_cast<const MaterialEntity*>(b)->GetPartMaterial(0);
    // Lit entities come before unlit ones. Each later key counts only when all the earlier ones
    // are equal, which keeps the order strict as the sort requires.
    if (ma->Lighting != mb->Lighting)
        return ma->Lighting;
    if (ma->TwoSided != mb->TwoSided)
        return ma->TwoSided;
    if (ma->AlphaThreshold != mb->AlphaThreshold)
        return ma->AlphaThreshold < mb->AlphaThreshold;
    if (ma->BlendMode != mb->BlendMode)
        return ma->BlendMode < mb->BlendMode;
    // Brings equal textures together. std::less gives a total order even for unrelated pointers,
    // which the plain < operator does not promise.
    return std::less<const res::D3dTexture*>()(ma->Texture, mb->Texture);
}

// Erases the first match and keeps the order of the rest, so the opaque list stays sorted. One
// match is enough because RegisterEntity refuses duplicates.
bool Remove(std::vector<Entity*>& list, Entity* entity)
{
    const auto it = std::find(list.begin(), list.end(), entity);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

bool Shown(Entity* entity, const common::FRUSTUM& frustum)
{
    // The bounding sphere grows with the entity: radius 2 at scale 3 is tested as 6. A hidden
    // entity skips the frustum test.
    return entity->Visible && common::SphereInFrustum(entity->Position, entity->Radius * entity->Scale, frustum);
}

void SetTransform(D3DTRANSFORMSTATETYPE state, const common::MATRIX& m)
{
    // The pointer is passed on unconverted, so common::MATRIX must keep the memory layout of
    // D3DMATRIX.
    frame::Dev->SetTransform(state, reinterpret_cast<const D3DMATRIX*>(&m));
}

// The states every full-screen overlay shares, with its colour as the texture factor.
void BeginOverlay(std::uint32_t color)
{
    IDirect3DDevice9* dev = frame::Dev;
    const common::MATRIX identity = common::MatrixIdentity();
    // With all three matrices at identity, positions are already clip coordinates, so corners at
    // -1 and 1 reach the edges of the viewport.
    SetTransform(D3DTS_WORLD, identity);
    SetTransform(D3DTS_VIEW, identity);
    SetTransform(D3DTS_PROJECTION, identity);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // Turning depth off stops both the test and the writes, so the quad covers the scene whatever
    // the depth buffer holds.
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_TEXTUREFACTOR, color);
}

// Texture x texture factor, in colour and alpha.
void DrawTexturedOverlay(IDirect3DTexture9* texture, std::uint32_t color, const float (&uv)[4][2])
{
    IDirect3DDevice9* dev = frame::Dev;
    BeginOverlay(color);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    dev->SetTexture(0, texture);
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    OVERLAY_VERTEX quad[4];
    for (int k = 0; k < 4; ++k)
        quad[k] = {CORNERS[k][0], CORNERS[k][1], 0.5f, uv[k][0], uv[k][1]};
    // The fan makes triangles 0-1-2 and 0-2-3. The vertices are consumed during the call, so a
    // stack array is enough. The call also unsets stream source 0, so a later draw from a vertex
    // buffer must set its stream again.
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(OVERLAY_VERTEX));
    ++frame::g_DrawCalls;
    frame::g_Triangles += 2;
}

} // namespace

// m_ScreenParticles takes the pointer before the body runs, so the particles are deleted even when
// the constructor throws.
Scene::Scene(const GROUND_DESC* groundDesc, ParticleRenderer* screenParticles, std::uint32_t groundSeed)
    : m_ScreenParticles(screenParticles)
{
    m_Light.Type = D3DLIGHT_DIRECTIONAL;
    m_Light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    m_Light.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    // Normalizing gives about (0.39, -0.77, 0.50), a light that shines downwards at a slant.
    const common::VEC3 direction = common::Normalize({1.0f, -2.0f, 1.3f});
    m_Light.Direction = {direction.x, direction.y, direction.z};
    m_Material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    if (groundDesc != nullptr)
        m_Ground = std::make_unique<Ground>(*groundDesc, groundSeed);
    // Shadows need a textured ground and a "Shadow" resource that is a texture. Otherwise
    // m_ShadowsOn stays false for the scene's whole life and SetShadow stores nothing.
    if (m_Ground != nullptr && m_Ground->HasTexture()) {
        m_ShadowTexture = dynamic_cast<res::D3dTexture*>(res::g_ResManager->GetResource(L"Shadow"));
        if (m_ShadowTexture != nullptr) {
            // This lock lasts as long as the scene and is paired with one Unlock in the
            // destructor.
            m_ShadowTexture->Lock();
            m_ShadowsOn = true;
        }
    }
    try {
        // Checked here; the overlays look them up each frame, so one unloaded
        // or deleted later is skipped rather than bound.
        res::g_ResManager->MustGetResourceEx<res::D3dTexture>(FOG_TEXTURE);
        res::g_ResManager->MustGetResourceEx<res::D3dTexture>(CAUSTICS_TEXTURE);
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the lock has to be given
        // back here.
        if (m_ShadowTexture != nullptr)
            m_ShadowTexture->Unlock();
        throw;
    }
}

Scene::~Scene()
{
    if (m_ShadowTexture != nullptr)
        m_ShadowTexture->Unlock();
}

void Scene::Update()
{
    // The lists are iterated directly, so an entity's Update must not register or unregister
    // entities in this scene: that would invalidate the iterators. Text entities get no update
    // here.
    for (Entity* entity : m_OpaqueEntities)
        entity->Update();
    for (Entity* entity : m_BlendedEntities)
        entity->Update();
}

float Scene::GetGroundHeight(float x, float z) const
{
    return m_Ground != nullptr ? m_Ground->GetHeight(x, z) : 0.0f;
}

bool Scene::IsRegistered(const Entity* entity) const
{
    for (const auto* list : {&m_OpaqueEntities, &m_BlendedEntities, &m_TextEntities})
        if (std::find(list->begin(), list->end(), entity) != list->end())
            return true;
    return false;
}

void Scene::RegisterEntity(Entity* entity)
{
    // Held once, so one unregistering leaves no entry behind.
    if (entity == nullptr || IsRegistered(entity))
        return;
    // The list is chosen from the materials as they are now. An entity whose materials change
    // later stays where it is until it is unregistered and registered again.
    if (auto* material = dynamic_cast<MaterialEntity*>(entity)) {
        if (material->HasBlendedMaterial()) {
            m_BlendedEntities.push_back(entity);
        } else {
            m_OpaqueEntities.push_back(entity);
            // Sorting on insertion spares Draw a sort each frame. The stable sort keeps
            // registration order among entities whose first materials compare equal.
            std::stable_sort(m_OpaqueEntities.begin(), m_OpaqueEntities.end(), DrawsBefore);
        }
    } else if (dynamic_cast<TextEntity*>(entity) != nullptr) {
        m_TextEntities.push_back(entity);
    } else {
        // Other kinds, such as StateParticleEntity, are treated as blended and so get sorted by
        // distance.
        m_BlendedEntities.push_back(entity);
    }
}

void Scene::UnregisterEntity(Entity* entity)
{
    if (dynamic_cast<MaterialEntity*>(entity) != nullptr) {
        // Both lists are tried because the materials may have changed since registration and no
        // longer tell which list was used. Finding the entity in neither is not reported.
        Remove(m_OpaqueEntities, entity);
        Remove(m_BlendedEntities, entity);
    } else {
        const bool text = dynamic_cast<TextEntity*>(entity) != nullptr;
        if (!Remove(text ? m_TextEntities : m_BlendedEntities, entity) && g_Log != nullptr)
            g_Log->Write(common::LOG_ERROR, L"Scene::UnregisterEntity: Entity not found.");
    }
    // Runs whether or not a list held the entity, so DrawShadows is left no stale key to follow.
    m_ShadowSizes.erase(entity);
}

void Scene::SetShadow(Entity* entity, float halfSize)
{
    if (!m_ShadowsOn)
        return;
    // The map is separate from the entity lists and accepts an unregistered entity too.
    // DrawShadows dereferences its keys, so the entry must go before the entity does.
    if (halfSize > 0.0f)
        m_ShadowSizes[entity] = halfSize;
    else
        m_ShadowSizes.erase(entity);
}

void Scene::RemoveShadow(Entity* entity)
{
    if (m_ShadowsOn)
        m_ShadowSizes.erase(entity);
}

void Scene::SetLightColors(const common::COLORF& ambient, const common::COLORF& diffuse)
{
    m_Light.Ambient = {ambient.r, ambient.g, ambient.b, ambient.a};
    m_Light.Diffuse = {diffuse.r, diffuse.g, diffuse.b, diffuse.a};
}

void Scene::SetFog(const FOG_DESC& fog)
{
    Fog = std::make_unique<FOG_DESC>(fog);
}

void Scene::Draw()
{
    IDirect3DDevice9* dev = frame::Dev;
    // Only depth is cleared; the colours already in the render target remain behind the scene.
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // Comes before the fog, filter and camera settings so that resetting states cannot undo them.
    frame::RestoreDefaultState();
    if (Fog != nullptr)
        Fog->Apply();
    for (D3DSAMPLERSTATETYPE s : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
        dev->SetSamplerState(0, s, D3DTEXF_LINEAR);
    dev->SetMaterial(&m_Material);
    Camera& camera = Rig.GetCamera();
    SetTransform(D3DTS_VIEW, camera.GetViewMatrix());
    SetTransform(D3DTS_PROJECTION, camera.GetProjectionMatrix());
    if (m_Ground != nullptr)
        m_Ground->Draw(camera);
    dev->SetLight(0, &m_Light);
    dev->LightEnable(0, TRUE);
    if (m_ShadowsOn)
        DrawShadows();
    dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // With the global ambient at 0, ambient light comes from the lights' own Ambient colours
    // alone.
    dev->SetRenderState(D3DRS_AMBIENT, 0);
    // DrawShadows leaves a vertex format without normals, so this has to follow it.
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    const common::FRUSTUM& frustum = camera.GetFrustumPlanes();

    for (Entity* entity : m_OpaqueEntities)
        if (Shown(entity, frustum))
            entity->Draw(this);

    // Culling into a temporary list shortens the sort and leaves m_BlendedEntities in registration
    // order.
    std::vector<Entity*> blended;
    for (Entity* entity : m_BlendedEntities)
        if (entity != nullptr && Shown(entity, frustum))
            blended.push_back(entity);
    const common::VEC3 eye = camera.GetEye();
    // Squared distance orders the same as distance and needs no root: offsets (3, 0, 4) and (0, 0,
    // 6) give 25 and 36, so the second is drawn first.
    const auto distance = [&eye](const Entity* e) {
        const common::VEC3 d = e->Position - eye;
        return common::Dot(d, d);
    };
    // Blending mixes with what is already in the target, so farther entities must be there first.
    // Entities at equal distance come in no guaranteed order.
    std::sort(blended.begin(), blended.end(),
              [&distance](const Entity* a, const Entity* b) { return distance(a) > distance(b); });
    for (Entity* entity : blended)
        entity->Draw(this);

    // Text entities are drawn on their Visible flag alone, without a frustum test.
    for (Entity* entity : m_TextEntities)
        if (entity->Visible)
            entity->Draw(this);

    // Fog goes off before the screen-space passes so that it does not tint them.
    if (Fog != nullptr)
        dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
    const common::MATRIX identity = common::MatrixIdentity();
    SetTransform(D3DTS_VIEW, identity);
    SetTransform(D3DTS_PROJECTION, identity);
    if (ScreenParticlesOn && m_ScreenParticles != nullptr)
        m_ScreenParticles->Draw(this, identity);
    if (CausticsOn && HasAlpha(CausticsColor))
        DrawCaustics();
    if (FogTextureOn && HasAlpha(FogTextureColor))
        DrawFogTexture();
    // Blended last, so it covers the entities, the screen particles and the other overlays:
    // 0xFF000000 turns the view fully black.
    if (HasAlpha(OverlayColor))
        DrawOverlayColor();
}

// Gathers the visible casters, writes one flat quad for each into the shared vertex buffer and
// draws them all in a single indexed call. Draw calls it only while m_ShadowsOn is set, which
// guarantees a shadow texture.
void Scene::DrawShadows()
{
    const common::FRUSTUM& frustum = Rig.GetCamera().GetFrustumPlanes();
    struct CASTER {
        common::VEC3 Position;
        float HalfSize;
    };
    std::vector<CASTER> casters;
    for (const auto& [entity, halfSize] : m_ShadowSizes) {
        // Only visible casters count towards the limit. The map is ordered by pointer, so that
        // order decides which ones fit.
        if (casters.size() == ENGINE_SHADOW_QUADS)
            break;
        if (Shown(entity, frustum))
            casters.push_back({entity->Position, halfSize});
    }
    if (casters.empty())
        return;
    const auto n = static_cast<std::uint32_t>(casters.size());
    std::uint32_t first = 0;
    {
        // The inner scope releases the lock before the buffer is drawn from. The batch's start
        // position is read while the lock still exists.
        res::D3dVertexBuffer::Locker lock(g_EngineBuffers->GetShadowVB(), false, 4 * n);
        auto* v = static_cast<SHADOW_VERTEX*>(lock.GetData());
        for (const CASTER& c : casters) {
            const float x = c.Position.x;
            const float z = c.Position.z;
            const float h = c.HalfSize;
            // The quad has a single height, so the maximum over its square is used to keep it from
            // sinking into a slope. A caster at x 10, z 20 with half size 2 covers x 8 to 12 and z
            // 18 to 22; with a maximum of 3 the quad lies at 3.1. The 0.1 lift prevents depth
            // fighting with the ground.
            const float ground = m_Ground != nullptr ? m_Ground->GetMaxCornerHeight(x - h, z - h, x + h, z + h) : 0.0f;
            const float y = ground + 0.1f;
            *v++ = {x - h, y, z - h, 0.0f, 1.0f};
            *v++ = {x - h, y, z + h, 0.0f, 0.0f};
            *v++ = {x + h, y, z + h, 1.0f, 0.0f};
            *v++ = {x + h, y, z - h, 1.0f, 1.0f};
        }
        first = lock.GetFirstVertex();
    }
    res::D3dIndexBuffer* indices = g_EngineBuffers->GetShadowIB();
    // The indices depend only on the quad layout, four vertices each, so they are reused between
    // frames and written only when the buffer reports itself unfilled.
    if (!indices->IsFilled())
        g_EngineBuffers->FillShadowIndices();

    IDirect3DDevice9* dev = frame::Dev;
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // The depth test stays on so that nearer ground hides a shadow, but without writes overlapping
    // shadows still blend and entities drawn later are not cut off by the quads.
    dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetTexture(0, m_ShadowTexture->GetTexture());
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    const res::D3dVertexBuffer* vertices = g_EngineBuffers->GetShadowVB();
    dev->SetStreamSource(0, vertices->GetBuffer(), 0, vertices->GetStride());
    dev->SetIndices(indices->GetBuffer());
    // Passing the batch start as base vertex lets the same zero-based indices serve wherever the
    // batch lies in the buffer. Three casters use 12 vertices and 6 triangles.
    dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<INT>(first), 0, 4 * n, 0, 2 * n);
    ++frame::g_DrawCalls;
    frame::g_Triangles += 2 * n;
}

CAUSTICS_COORDS Scene::GetCausticsCoords(float targetX, float targetZ, float yaw, float time)
{
    // Rotates the target by the yaw, so that moving the target scrolls the pattern along the
    // view's own axes. Target (10, 20) with yaw 0 gives p 10 and q 20, hence u 1 and w 1; at time
    // 0 the corners are (1, 0), (1, -1), (2, -1) and (2, 0), one repeat of the texture.
    const float p = targetX * std::cos(yaw) - targetZ * std::sin(yaw);
    const float q = targetX * std::sin(yaw) + targetZ * std::cos(yaw);
    const float u = 0.1f * p;
    const float w = 0.05f * q;
    // Each offset swings between -0.1 and 0.1 at its own rate, so the corners drift apart and the
    // image warps. Coordinates leave the range 0 to 1, which relies on wrapped texture addressing.
    const auto wobble = [time](float rate) { return 0.1f * std::sin(rate * time); };
    return {{{u + wobble(0.4f), 1.0f - w + wobble(0.3f)},
             {u + wobble(0.4f), wobble(0.5f) - w},
             {u + 1.0f + wobble(0.2f), wobble(0.5f) - w},
             {u + 1.0f + wobble(0.3f), 1.0f - w + wobble(0.4f)}}};
}

void Scene::DrawCaustics()
{
    IDirect3DTexture9* texture = OverlayTexture(CAUSTICS_TEXTURE);
    // Returns before BeginOverlay, so a skipped overlay changes no device state.
    if (texture == nullptr)
        return;
    const CAUSTICS_COORDS coords = GetCausticsCoords(Rig.Target.x, Rig.Target.z, Rig.Yaw, g_GameTimer.GetTotal());
    DrawTexturedOverlay(texture, CausticsColor, coords.uv);
}

void Scene::DrawFogTexture()
{
    IDirect3DTexture9* texture = OverlayTexture(FOG_TEXTURE);
    if (texture == nullptr)
        return;
    // v grows downwards, so the bottom-left corner takes (0, 1) and the top-left (0, 0): the image
    // stands upright and fills the screen once.
    const float uv[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    DrawTexturedOverlay(texture, FogTextureColor, uv);
}

void Scene::DrawOverlayColor()
{
    IDirect3DDevice9* dev = frame::Dev;
    BeginOverlay(OverlayColor);
    // Colour and alpha both come from the texture factor, so a texture still bound by an earlier
    // pass has no effect and the vertices need no coordinates.
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    dev->SetFVF(D3DFVF_XYZ);
    float quad[4][3];
    for (int k = 0; k < 4; ++k) {
        quad[k][0] = CORNERS[k][0];
        quad[k][1] = CORNERS[k][1];
        quad[k][2] = 0.5f;
    }
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(quad[0]));
    ++frame::g_DrawCalls;
    frame::g_Triangles += 2;
}
