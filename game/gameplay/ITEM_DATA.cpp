/*
 * Puts one item into a scene: the constructor makes the mesh entity, registers it, places it over
 * the cell and, for four kinds, adds a particle effect at the same spot. The scene is given raw
 * pointers while the item keeps ownership. The scene must therefore outlive the item, and the
 * destructor takes each entity out of it before the entity is freed.
 */
#include "game/gameplay/ITEM_DATA.hpp"

#include <numbers>

#include "Common/Log.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/Random.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/res/QMesh.hpp"

namespace {

// Null for the kinds without an effect.
const wchar_t* GetParticleName(std::uint32_t kind)
{
    switch (kind) {
    case ITEM_EXTRA_POINT:
        return L"ExtraPoint";
    case ITEM_SPEED:
        return L"Speed";
    case ITEM_ARTIFACT:
        return L"Artifact";
    case ITEM_FREEZE:
        return L"Freeze";
    default:
        return nullptr;
    }
}

} // namespace

ITEM_DATA::ITEM_DATA(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, std::uint32_t kind, res::QMesh* mesh,
                     Material* material)
    : Scene(scene), CellX(cellX), CellY(cellY), Kind(kind)
{
    Entity = std::make_unique<MeshEntity>(mesh, material);
    Scene->RegisterEntity(Entity.get());
    // The middle of the cell: CellX 3 gives x 3.5. The map's y runs along the world's z.
    const float x = static_cast<float>(CellX) + 0.5f;
    const float z = static_cast<float>(CellY) + 0.5f;
    Entity->Scale = ITEM_SIZE.at(kind);
    Entity->Position = {x, ITEM_Y.at(kind) + Scene->GetGroundHeight(x, z), z};
    Entity->WorldValid = false;

    if (const wchar_t* name = GetParticleName(kind)) {
        // A missing description is logged and costs the item only its effect.
        if (const PARTICLE_DESC* desc = GetParticleDescOrLogError(name)) {
            try {
                Particles = std::make_unique<ParticleEntity>(*desc, 2.0f);
            } catch (...) {
                // No destructor runs for a half-made item.
                Scene->UnregisterEntity(Entity.get());
                throw;
            }
            Scene->RegisterEntity(Particles.get());
            Particles->Position = Entity->Position;
            Particles->WorldValid = false;
        }
    }

    // Animation 0 must exist before it is started, so static meshes and skinned ones without
    // animations are left alone.
    const res::QMESH_HEADER& header = mesh->GetHeader();
    if (header.IsSkinned() && header.AnimationCount > 0)
        Entity->SetAnimation(0, ANIM_LOOPED, 1.0f);

    // Mesh and effect share one random turn and stay aligned; a Random() of 0.25 gives a quarter
    // turn.
    if (kind == ITEM_EXTRA_POINT || kind == ITEM_ARTIFACT) {
        const common::QUATERNION yaw = common::QuaternionRotationY(2.0f * std::numbers::pi_v<float> * common::Random());
        Entity->Orientation = yaw;
        if (Particles)
            Particles->Orientation = yaw;
    }
}

ITEM_DATA::~ITEM_DATA()
{
    if (Particles) {
        Scene->UnregisterEntity(Particles.get());
        Particles.reset();
    }
    // The unique_ptr frees the entity after this body, so the scene has let go of it by then.
    Scene->UnregisterEntity(Entity.get());
}

const PARTICLE_DESC* ITEM_DATA::GetParticleDescOrLogError(const std::wstring& name)
{
    const PARTICLE_DESC* desc = g_ParticleDescs != nullptr ? g_ParticleDescs->Find(name) : nullptr;
    if (desc == nullptr && g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, L"ITEM_DATA::GetParticleDescOrLogError: Particle desc not found: " + name);
    return desc;
}
