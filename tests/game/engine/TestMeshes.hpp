// Procedural meshes of the engine's tests and benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tests/game/res/MeshTestSupport.hpp"

namespace enginetest {

using meshtest::MeshFile;

// A skinned tube standing on the origin: rings of the given sides from y = 0
// to y = height, the lower half on bone 1, the upper on bone 2 (at half the
// height), the middle ring shared. Its one animation "Sway" (2 s) bends both
// bones about Z and back.
inline MeshFile StalkMesh(std::uint16_t rings, std::uint16_t sides, float height, float radius)
{
    MeshFile mesh;
    mesh.Flags = res::QMESH_FLAG_SKINNED;
    mesh.Radius = height;
    const float half = height / 2.0f;
    for (std::uint16_t r = 0; r < rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings - 1);
        const float y = v * height;
        for (std::uint16_t s = 0; s <= sides; ++s) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / sides;
            meshtest::VERTEX vertex;
            // Thinner towards the top.
            const float ring = radius * (1.0f - 0.5f * v);
            vertex.Position = {ring * std::cos(angle), y, ring * std::sin(angle)};
            vertex.Normal = {std::cos(angle), 0.0f, std::sin(angle)};
            vertex.U = static_cast<float>(s) / sides * 2.0f;
            vertex.V = v * 2.0f;
            const float weight = std::clamp((half - y) / half * 4.0f + 0.5f, 0.0f, 1.0f);
            vertex.Bones[0] = 1;
            vertex.Bones[1] = 2;
            vertex.Weight = weight;
            mesh.Vertices.push_back(vertex);
        }
    }
    const auto row = static_cast<std::uint16_t>(sides + 1);
    for (std::uint16_t r = 0; r + 1 < rings; ++r)
        for (std::uint16_t s = 0; s < sides; ++s) {
            const auto a = static_cast<std::uint16_t>(r * row + s);
            const auto b = static_cast<std::uint16_t>(a + row);
            for (std::uint16_t i : {a, b, static_cast<std::uint16_t>(b + 1), a, static_cast<std::uint16_t>(b + 1),
                                    static_cast<std::uint16_t>(a + 1)})
                mesh.Indices.push_back(i);
        }
    mesh.Subsets.push_back({0, static_cast<std::uint16_t>(mesh.Indices.size() / 3), 0,
                            static_cast<std::uint16_t>(mesh.Vertices.size()), "stalk", ""});
    mesh.Bones = {meshtest::TranslatedBone(0, 0.0f, 0.0f, 0.0f, "base"),
                  meshtest::TranslatedBone(1, 0.0f, half, 0.0f, "top")};
    auto bend = [](float base, float top) {
        std::vector<res::QMESH_KEY> keys(2, meshtest::RestKey());
        keys[0].Rotation = meshtest::RotationZ(base);
        keys[1].Rotation = meshtest::RotationZ(top);
        return keys;
    };
    mesh.Animations.push_back({"Sway", 2.0f, {{0.0f, bend(0.0f, 0.0f)}, {1.0f, bend(0.35f, 0.7f)},
                                              {2.0f, bend(0.0f, 0.0f)}}});
    return mesh;
}

// A square floor at y = 0, facing up, its texture repeated.
inline MeshFile FloorMesh(float half, float repeats)
{
    MeshFile mesh;
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : corners) {
        meshtest::VERTEX v;
        v.Position = {c[0] * half, 0.0f, c[1] * half};
        v.Normal = {0.0f, 1.0f, 0.0f};
        v.U = (c[0] + 1.0f) * repeats / 2.0f;
        v.V = (c[1] + 1.0f) * repeats / 2.0f;
        mesh.Vertices.push_back(v);
    }
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    mesh.Subsets = {{0, 2, 0, 4, "floor", ""}};
    return mesh;
}

} // namespace enginetest
