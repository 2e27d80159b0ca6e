/*
 * Puts two turning meshes into a scene and takes them out again. Both entities share one material,
 * owned here, and one mesh, locked from construction to destruction. The scene is handed plain
 * pointers, so an entity has to be unregistered before it is deleted.
 */
#include "game/gameplay/Teleport.hpp"

#include "Common/MathQuaternion.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"

namespace {

std::unique_ptr<MeshEntity> CreateEntity(Scene* scene, res::QMesh* mesh, Material* material, std::uint32_t x,
                                         std::uint32_t y)
{
    auto entity = std::make_unique<MeshEntity>(mesh, material);
    // Half a cell is added to reach the middle: cell (3, 7) stands at x 3.5, z 7.5. The cell's y
    // is the world's z.
    const float cx = static_cast<float>(x) + 0.5f;
    const float cz = static_cast<float>(y) + 0.5f;
    entity->Position = {cx, scene->GetGroundHeight(cx, cz) + TELEPORT_BASE_Y, cz};
    entity->Scale = TELEPORT_SIZE;
    entity->WorldValid = false;
    scene->RegisterEntity(entity.get());
    return entity;
}

} // namespace

Teleport::Teleport(::Scene* scene, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                   Direction exit1, Direction exit2)
    : Scene(scene), X1(x1), Y1(y1), X2(x2), Y2(y2), Exit1(exit1), Exit2(exit2)
{
    MATERIAL_DESC desc;
    desc.TextureName = L"Tex_Teleport";
    desc.BlendMode = BLEND_ADD;
    Material = std::make_unique<::Material>(desc);
    Mesh = res::g_ResManager->MustGetResourceEx<res::QMesh>(L"Msh_Teleport");
    // From here on a failure has to give the lock back, hence the try block that follows.
    Mesh->Lock();
    try {
        Entity1 = CreateEntity(Scene, Mesh, Material.get(), X1, Y1);
        Entity2 = CreateEntity(Scene, Mesh, Material.get(), X2, Y2);
    } catch (...) {
        // The destructor does not run after a throw in the constructor. Entity1 is null if its own
        // creation failed; Entity2 needs no undoing, as its assignment is the last step of the
        // block.
        if (Entity1)
            Scene->UnregisterEntity(Entity1.get());
        Mesh->Unlock();
        throw;
    }
}

Teleport::~Teleport()
{
    Scene->UnregisterEntity(Entity1.get());
    Scene->UnregisterEntity(Entity2.get());
    // The entities go before the mesh they were made with is unlocked.
    Entity1.reset();
    Entity2.reset();
    Mesh->Unlock();
}

void Teleport::Update()
{
    // The turn is computed from the total time, not added up per call, so skipped or uneven calls
    // cause no drift.
    const common::QUATERNION turn = common::QuaternionRotationY(g_GameTimer.GetTotal() * TELEPORT_ROTATION_SPEED);
    Entity1->Orientation = turn;
    Entity2->Orientation = turn;
    Entity1->WorldValid = false;
    Entity2->WorldValid = false;
}
