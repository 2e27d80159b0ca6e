/*
 * Builds an enemy from its type: the base unit gets the mesh and a plain array of the type's
 * material pointers.
 */
#include "game/gameplay/EnemyUnit.hpp"

#include "game/app/GameConstants.hpp"
#include "game/engine/Material.hpp"
#include "game/gameplay/EnemyType.hpp"

namespace {

std::vector<Material*> GetMaterialPointers(const EnemyType& type)
{
    std::vector<Material*> pointers;
    for (const auto& material : type.Materials)
        pointers.push_back(material.get());
    return pointers;
}

} // namespace

// The pointer array is a temporary that lasts only until the base constructor returns.
EnemyUnit::EnemyUnit(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, Direction direction, EnemyType* type)
    : BaseUnit(scene, cellX, cellY, direction, HERO_BASE_Y, HERO_SIZE, type->Mesh, GetMaterialPointers(*type).data(),
               static_cast<std::uint32_t>(type->Materials.size())),
      Type(type)
{
}
