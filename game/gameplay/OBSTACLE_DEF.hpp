// An obstacle of the titleset's Obstacles block, after its map character (' '
// for debris), in this order:
//   { Angle = Random | DEG [AllowFlip]  [AngleX = Random | DEG [AllowFlip]]
//     [Size = F]  [BaseY = F | BaseY_Min = F BaseY_Max = F]
//     (Mesh = "name" [Probability = N])+  [RandomMaterial]
//     (Material = { ... })*  [Particles = "name"] }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/engine/Material.hpp"

namespace common {
class Tokenizer;
} // namespace common

namespace res {
class QMesh;
} // namespace res

struct PARTICLE_DESC;

struct OBSTACLE_DEF {
    // Reads the body from its "{" to the token after its "}", builds the
    // materials as it reads them and locks the meshes at the end; throws at
    // the offending token, leaving nothing locked.
    OBSTACLE_DEF(wchar_t character, common::Tokenizer& tokenizer);
    // Unlocks the meshes and deletes the materials.
    ~OBSTACLE_DEF();
    OBSTACLE_DEF(const OBSTACLE_DEF&) = delete;
    OBSTACLE_DEF& operator=(const OBSTACLE_DEF&) = delete;

    // Steps common::g_RandomSeed once: the first mesh whose cumulative weight
    // passes the draw, or the last.
    res::QMesh* PickMesh() const;

    wchar_t Character;
    bool YawRandom = false;
    bool TiltRandom = false;
    bool YawMayFlip = false;
    bool TiltMayFlip = false;
    // Radians.
    float Yaw = 0.0f;
    float Tilt = 0.0f;
    float Size = 1.0f;
    // Height range above the placement point.
    float BaseYMin = 0.0f;
    float BaseYMax = 0.0f;
    std::vector<std::wstring> MeshNames;
    // Locked, in the order of the names.
    std::vector<res::QMesh*> Meshes;
    // Cumulative, normalised: the last is 1.
    std::vector<float> MeshProbabilities;
    // Each placement uses one of the materials.
    bool RandomMaterial = false;
    std::vector<std::unique_ptr<Material>> Materials;
    // From g_ParticleDescs, or null.
    const PARTICLE_DESC* Particles = nullptr;

private:
    void LockMeshes();
    void UnlockMeshes();
};
