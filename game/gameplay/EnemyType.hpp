// The enemies' type within one level: the definition with its mesh and
// materials resolved, locked while the level lives, shared by every enemy of
// the type.
#pragma once

#include <memory>
#include <vector>

#include "game/engine/Material.hpp"

struct ENEMY_TYPE_DEF;

namespace res {
class QMesh;
} // namespace res

class EnemyType {
public:
    // Fetches and locks the mesh, then builds one material per description;
    // a name the resource manager does not know throws, nothing stays locked.
    explicit EnemyType(const ENEMY_TYPE_DEF* def);
    // Deletes the materials from the last to the first, then unlocks the mesh.
    ~EnemyType();
    EnemyType(const EnemyType&) = delete;
    EnemyType& operator=(const EnemyType&) = delete;

    // Owned by g_EnemyTypeDefs.
    const ENEMY_TYPE_DEF* Def;
    res::QMesh* Mesh;
    std::vector<std::unique_ptr<Material>> Materials;

private:
    void ReleaseMaterials();
};
