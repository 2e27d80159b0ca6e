// Every mesh of the game's data by name, each made by a pure function.
#pragma once

#include <string>
#include <vector>

#include "Common/MathTypes.hpp"
#include "tools/meshgen/MeshRecords.hpp"

namespace meshgen {

struct MESH_RECIPE {
    std::string Name;
    MESH_DATA (*Make)();
};

const std::vector<MESH_RECIPE>& MeshCatalog();

// Where the pieces of a creature take their colours in its skin texture: the
// skin pattern over the upper three quarters, the fins, the eye whites and the
// pupils side by side in the lowest quarter.
constexpr common::RECTF UV_SKIN{0.0f, 0.0f, 1.0f, 0.75f};
constexpr common::RECTF UV_FIN{0.0f, 0.75f, 0.5f, 1.0f};
constexpr common::RECTF UV_EYE{0.5f, 0.75f, 0.75f, 1.0f};
constexpr common::RECTF UV_PUPIL{0.75f, 0.75f, 1.0f, 1.0f};

std::vector<MESH_RECIPE> CreatureRecipes();
std::vector<MESH_RECIPE> ItemRecipes();
std::vector<MESH_RECIPE> ObstacleRecipes();
std::vector<MESH_RECIPE> DebrisRecipes();

} // namespace meshgen
