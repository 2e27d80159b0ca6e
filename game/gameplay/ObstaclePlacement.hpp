// Obstacles and debris standing in a level's scene: mesh entities (and their
// particle effects) made from the titleset's obstacle definitions with the
// shared generator common::g_RandomSeed, registered in the scene and kept in
// the caller's lists, which unregister them before the scene goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/gameplay/OBSTACLE_DEF.hpp"

class Entity;
class Scene;

struct OBSTACLE_ENTITIES {
    std::vector<std::shared_ptr<Entity>> Meshes;
    std::vector<std::shared_ptr<Entity>> Particles;
};

// One obstacle of the definition at the world point (x, z), on the sea floor
// when the ground raises obstacles. A definition without materials places
// nothing: there is nothing to draw it with.
void PlaceObstacle(Scene& scene, const OBSTACLE_DEF& def, float x, float z, OBSTACLE_ENTITIES& placed);

// The ' ' definitions, paired in order with the pieces-per-cell counts,
// scattered over a width x height level; a mismatch of the two lists is logged
// and only the shorter one's pairs are used.
void PlaceDebris(Scene& scene, const std::vector<std::shared_ptr<OBSTACLE_DEF>>& defs,
                 const std::vector<float>& countsPerCell, std::uint32_t width, std::uint32_t height,
                 OBSTACLE_ENTITIES& placed);
