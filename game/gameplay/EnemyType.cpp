/*
 * Ties a mesh lock and a set of materials to the life of one object.
 */
#include "game/gameplay/EnemyType.hpp"

#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"

EnemyType::EnemyType(const ENEMY_TYPE_DEF* def)
    : Def(def), Mesh(res::g_ResManager->MustGetResourceEx<res::QMesh>(def->Mesh))
{
    Mesh->Lock();
    try {
        for (const MATERIAL_DESC& desc : def->Materials)
            Materials.push_back(std::make_unique<Material>(desc));
    } catch (...) {
        // No destructor runs after a failed constructor, so its steps are repeated here.
        ReleaseMaterials();
        Mesh->Unlock();
        throw;
    }
}

EnemyType::~EnemyType()
{
    ReleaseMaterials();
    Mesh->Unlock();
}

void EnemyType::ReleaseMaterials()
{
    // Popping fixes the order of deletion, which the vector's clear leaves open.
    while (!Materials.empty())
        Materials.pop_back();
}
