// The 3D world of one screen: the camera rig, the sea floor, the fog, the
// screen particles and the scene's light and material, with the lists of the
// registered entities (not owned). Each frame it draws everything in a fixed
// order: the floor, blob shadows, opaque entities, blended ones back to
// front, text entities, the screen particles and up to three full-screen
// overlays (caustics, fog texture, flat colour).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <d3d9.h>

#include "game/engine/CameraRig.hpp"

class Entity;
class Ground;
class ParticleRenderer;
struct FOG_DESC;
struct GROUND_DESC;

namespace res {
class D3dTexture;
} // namespace res

// Texture coordinates of the caustics quad's corners (-1, -1), (-1, 1),
// (1, 1), (1, -1).
struct CAUSTICS_COORDS {
    float uv[4][2];
};

class Scene {
public:
    // Without a ground description there is no sea floor; the screen particles
    // pass to the scene. Throws when "Fog" or "Caustics" is no texture resource.
    Scene(const GROUND_DESC* groundDesc, ParticleRenderer* screenParticles, std::uint32_t groundSeed);
    // Releases what the scene owns; registered entities are left alone.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The opaque entities' updates, then the blended ones'.
    void Update();
    // 0 without a sea floor.
    float GetGroundHeight(float x, float z) const;
    // Into the one list its kind belongs to; an entity already registered stays
    // where it is, once.
    void RegisterEntity(Entity* entity);
    // From the lists and the shadows; an unknown entity that is no material
    // entity is logged.
    void UnregisterEntity(Entity* entity);
    // While shadows are on: a blob shadow of that half size, or none for a size of 0 or less.
    void SetShadow(Entity* entity, float halfSize);
    void RemoveShadow(Entity* entity);
    // The ambient and diffuse colours of the scene's light.
    void SetLightColors(const common::COLORF& ambient, const common::COLORF& diffuse);
    // A copy of the fog replaces the scene's.
    void SetFog(const FOG_DESC& fog);
    void Draw();

    // The caustics texture coordinates for a camera target, yaw and game time.
    static CAUSTICS_COORDS GetCausticsCoords(float targetX, float targetZ, float yaw, float time);

    Ground* GetGround() const { return m_Ground.get(); }
    ParticleRenderer* GetScreenParticles() const { return m_ScreenParticles.get(); }
    bool AreShadowsOn() const { return m_ShadowsOn; }
    const std::vector<Entity*>& GetOpaqueEntities() const { return m_OpaqueEntities; }
    const std::vector<Entity*>& GetBlendedEntities() const { return m_BlendedEntities; }
    const std::vector<Entity*>& GetTextEntities() const { return m_TextEntities; }
    const std::map<Entity*, float>& GetShadowSizes() const { return m_ShadowSizes; }
    const D3DLIGHT9& GetLight() const { return m_Light; }
    const D3DMATERIAL9& GetMaterial() const { return m_Material; }

    // Set by the owning screen every frame.
    CameraRig Rig;
    // Null: no fog.
    std::unique_ptr<FOG_DESC> Fog;
    bool ScreenParticlesOn = true;
    bool CausticsOn = true;
    bool FogTextureOn = true;
    // Alpha byte 0: no flat overlay.
    std::uint32_t OverlayColor = 0;
    // Tint and opacity of the fog-texture overlay; alpha byte 0: none.
    std::uint32_t FogTextureColor = 0;
    // Tint and opacity of the caustics; alpha byte 0: none.
    std::uint32_t CausticsColor = 0;

private:
    void DrawShadows();
    void DrawCaustics();
    void DrawFogTexture();
    void DrawOverlayColor();
    bool IsRegistered(const Entity* entity) const;

    std::unique_ptr<Ground> m_Ground;
    res::D3dTexture* m_ShadowTexture = nullptr;
    std::unique_ptr<ParticleRenderer> m_ScreenParticles;
    bool m_ShadowsOn = false;
    std::vector<Entity*> m_OpaqueEntities;
    std::vector<Entity*> m_BlendedEntities;
    std::vector<Entity*> m_TextEntities;
    std::map<Entity*, float> m_ShadowSizes;
    D3DLIGHT9 m_Light{};
    D3DMATERIAL9 m_Material{};
};
