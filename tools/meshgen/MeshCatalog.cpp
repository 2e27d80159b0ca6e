/*
 * Joins the creature, item, obstacle and debris recipes, in that order, on the first call and
 * returns the same list from then on.
 */
#include "tools/meshgen/MeshCatalog.hpp"

namespace meshgen {

const std::vector<MESH_RECIPE>& MeshCatalog()
{
    static const std::vector<MESH_RECIPE> catalog = [] {
        std::vector<MESH_RECIPE> all;
        for (auto part : {CreatureRecipes, ItemRecipes, ObstacleRecipes, DebrisRecipes}) {
            std::vector<MESH_RECIPE> some = part();
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }();
    return catalog;
}

} // namespace meshgen
