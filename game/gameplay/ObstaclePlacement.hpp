// Obstacles and debris standing in a level's scene: mesh entities (and their
// particle effects) made from the titleset's obstacle definitions with the
// shared generator common::g_RandomSeed, registered in the scene and appended
// to the caller's lists of meshes and particles, which unregister them before
// the scene goes. Each entity is in its list before it is registered.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/gameplay/OBSTACLE_DEF.hpp"

class Entity;
class Scene;

// One obstacle of the definition at the world point (x, z), on the sea floor
// when the ground raises obstacles. A definition without materials places
// nothing: there is nothing to draw it with.
void PlaceObstacle(Scene& scene, const OBSTACLE_DEF& def, float x, float z,
                   std::vector<std::shared_ptr<Entity>>& meshes, std::vector<std::shared_ptr<Entity>>& particles);

// The ' ' definitions, paired in order with the pieces-per-cell counts,
// scattered over a width x height level; a mismatch of the two lists is logged
// and only the shorter one's pairs are used.
void PlaceDebris(Scene& scene, const std::vector<std::shared_ptr<OBSTACLE_DEF>>& defs,
                 const std::vector<float>& countsPerCell, std::uint32_t width, std::uint32_t height,
                 std::vector<std::shared_ptr<Entity>>& meshes, std::vector<std::shared_ptr<Entity>>& particles);
