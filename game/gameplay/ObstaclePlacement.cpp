/*
 * Turns obstacle definitions into entities standing in a scene. PlaceObstacle builds a mesh
 * entity, gives it a height, size, animation and turn, and adds a particle effect in the same pose
 * when the definition has one; PlaceDebris calls it at random points for each definition marked by
 * a space. The draws come from one shared generator, so their order is part of the result: moving,
 * adding or dropping one changes the layout that a given seed yields.
 */
#include "game/gameplay/ObstaclePlacement.hpp"

#include <algorithm>
#include <numbers>

#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/Random.hpp"
#include "game/engine/Ground.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/res/QMesh.hpp"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float PARTICLES_RADIUS = 2.0f;

// The generator's state after one more step.
std::uint32_t NextSeed()
{
    common::Random();
    return common::g_RandomSeed;
}

// A random angle ignores the fixed one and its flip. With neither flag set the generator is not
// stepped, so the flags of a definition also shift the draws that follow.
float PickAngle(bool random, float angle, bool mayFlip)
{
    if (random)
        return 2.0f * PI * common::Random();
    // About every other placement turns half way round.
    return mayFlip && NextSeed() >= 0x7FFFFFFFu ? angle + PI : angle;
}

std::shared_ptr<MeshEntity> MakeEntity(const OBSTACLE_DEF& def)
{
    if (def.RandomMaterial) {
        // The remainder needs a list that is not empty, which PlaceObstacle checks first. A state
        // of 100 with 5 materials gives 100 >> 3 = 12 and 12 % 5 = 2, the third material.
        Material* material = def.Materials[(NextSeed() >> 3) % def.Materials.size()].get();
        return std::make_shared<MeshEntity>(def.PickMesh(), material);
    }
    res::QMesh* mesh = def.PickMesh();
    std::vector<Material*> materials;
    // The entity gets plain pointers; the definition goes on owning the materials.
    for (const std::unique_ptr<Material>& material : def.Materials)
        materials.push_back(material.get());
    return std::make_shared<MeshEntity>(mesh, materials.data(), static_cast<std::uint32_t>(materials.size()));
}

} // namespace

void PlaceObstacle(Scene& scene, const OBSTACLE_DEF& def, float x, float z,
                   std::vector<std::shared_ptr<Entity>>& meshes, std::vector<std::shared_ptr<Entity>>& particles)
{
    if (def.Materials.empty())
        return;
    const std::shared_ptr<MeshEntity> entity = MakeEntity(def);
    // A range of 0.5 to 1.5 and a draw of 0.25 give 0.75. The generator steps even when both ends
    // are equal.
    float y = def.BaseYMin + common::Random() * (def.BaseYMax - def.BaseYMin);
    if (scene.GetGround() != nullptr && scene.GetGround()->GetDesc().RaiseObstaclesOnHeightmap)
        y += scene.GetGroundHeight(x, z);
    entity->Position = {x, y, z};
    entity->Scale = def.Size;
    if (entity->GetMesh()->GetHeader().AnimationCount > 0)
        entity->SetAnimation(0, ANIM_LOOPED, 1.0f);
    // Yaw and tilt are drawn in separate statements because the order in which call arguments are
    // evaluated is not fixed, and the draws must keep theirs.
    const float yaw = PickAngle(def.YawRandom, def.Yaw, def.YawMayFlip);
    const float tilt = PickAngle(def.TiltRandom, def.Tilt, def.TiltMayFlip);
    entity->Orientation = common::QuaternionYawPitchRoll(yaw, tilt, 0.0f);
    entity->WorldValid = false;
    // Were the entity registered first and the append then threw, the scene would be left with a
    // pointer to a deleted entity.
    meshes.push_back(entity);
    scene.RegisterEntity(entity.get());

    if (def.Particles == nullptr)
        return;
    const auto effect = std::make_shared<ParticleEntity>(*def.Particles, PARTICLES_RADIUS);
    // The pose is copied from the mesh entity, not drawn again, so the effect shares its random
    // height and turn.
    effect->Position = entity->Position;
    effect->Scale = entity->Scale;
    effect->Orientation = entity->Orientation;
    particles.push_back(effect);
    scene.RegisterEntity(effect.get());
}

void PlaceDebris(Scene& scene, const std::vector<std::shared_ptr<OBSTACLE_DEF>>& defs,
                 const std::vector<float>& countsPerCell, std::uint32_t width, std::uint32_t height,
                 std::vector<std::shared_ptr<Entity>>& meshes, std::vector<std::shared_ptr<Entity>>& particles)
{
    std::vector<const OBSTACLE_DEF*> debris;
    for (const std::shared_ptr<OBSTACLE_DEF>& def : defs)
        if (def->Character == L' ')
            debris.push_back(def.get());
    if (debris.size() != countsPerCell.size() && g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR,
                     (common::Formatter(L"Debris mesh count mismatch: Counts defined: #, ' ' definitions: #.") %
                      static_cast<std::uint32_t>(countsPerCell.size()) % static_cast<std::uint32_t>(debris.size()))
                         .str());
    const std::size_t pairs = std::min(debris.size(), countsPerCell.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        // The ground description keeps the counts small, so this fits.
        const auto n = static_cast<std::uint32_t>(static_cast<double>(countsPerCell[i]) * width * height);
        // The count was cut to a whole number: 0.25 per cell on a 10 x 15 level is 37.5, which
        // places 37 pieces.
        for (std::uint32_t k = 0; k < n; ++k) {
            const float x = common::Random() * static_cast<float>(width);
            const float z = common::Random() * static_cast<float>(height);
            PlaceObstacle(scene, *debris[i], x, z, meshes, particles);
        }
    }
}
