// Skinning one frame of an animated mesh on the processor: the skin matrices of
// a pose of 31 bones, then 5,000 vertices moved by two bones each. Once with one
// animation and once with two cross-faded, as the mesh entity asks for them.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "Common/MathMatrix.hpp"
#include "game/res/QMeshPose.hpp"
#include "game/res/QMeshRecords.hpp"
#include "game/res/QMeshSkinning.hpp"

namespace {

constexpr std::uint32_t BONES = res::QMESH_MAX_BONES;
constexpr std::uint32_t VERTICES = 5000;
constexpr std::uint32_t KEYFRAMES = 31;
// Ten floats of 4 bytes, so the fields array in SkinnedMesh fills a whole vertex. A change here
// must keep the two equal, or the copies overlap or leave gaps.
constexpr std::uint32_t VERTEX_SIZE = 40;

// Fills each keyframe with BONES random keys. The generator comes by reference, so a second call
// continues the sequence and yields different keys.
res::QMESH_ANIMATION MakeAnimation(std::mt19937& random, float speed)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    res::QMESH_ANIMATION animation;
    animation.Duration = 1.0f;
    for (std::uint32_t k = 0; k < KEYFRAMES; ++k) {
        res::QMESH_KEYFRAME keyframe;
        // Dividing by one less than the count puts the last key exactly at Duration: key 0 is at
        // 0, key 15 at 15 / 30 = 0.5 and key 30 at 1.
        keyframe.Time = static_cast<float>(k) / (KEYFRAMES - 1);
        for (std::uint32_t b = 0; b < BONES; ++b) {
            // A turn about the Y axis of at most speed radians either way. Sine and cosine of half
            // the angle make a quaternion of unit length.
            const float angle = unit(random) * speed;
            keyframe.Keys.push_back({{unit(random) * 0.1f, unit(random) * 0.1f, unit(random) * 0.1f},
                                     {0.0f, std::sin(angle / 2.0f), 0.0f, std::cos(angle / 2.0f)},
                                     1.0f + unit(random) * 0.05f});
        }
        animation.Keyframes.push_back(keyframe);
    }
    return animation;
}

// A skeleton of 31 bones in a tree, each a unit above its parent, and vertices
// shared between random pairs of bones.
struct SkinnedMesh {
    std::vector<SharedPtr<res::QMESH_BONE>> Bones;
    std::vector<common::MATRIX> InverseBind;
    res::QMESH_ANIMATION Walk, Run;
    std::vector<unsigned char> Vertices;
    std::vector<res::QMESH_SKINNED_VERTEX> Output;

    SkinnedMesh() : Output(VERTICES)
    {
        // The fixed seed gives both benchmarks the same mesh and animations, so their times can be
        // compared. Adding or reordering draws changes all the data after them.
        std::mt19937 random(7);
        Bones.push_back(SharedPtr<res::QMESH_BONE>(new res::QMESH_BONE{0, L"", 0, common::MatrixIdentity(), {}}));
        // Entry 0 is the root, so Bones holds BONES + 1 entries. Halving the id gives a parent
        // already in the list: 1 hangs from 0, 2 and 3 from 1, 6 and 7 from 3.
        for (std::uint16_t id = 1; id <= BONES; ++id) {
            const auto parent = static_cast<std::uint16_t>(id / 2);
            Bones.push_back(SharedPtr<res::QMESH_BONE>(
                new res::QMESH_BONE{id, L"", parent, common::MatrixTranslation(0.0f, 1.0f, 0.0f), {}}));
        }
        InverseBind = res::ComputeInverseBindMatrices(Bones);
        Walk = MakeAnimation(random, 0.5f);
        Run = MakeAnimation(random, 1.0f);

        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // Both ends are included, so a vertex may draw the root, or the same bone twice.
        std::uniform_int_distribution<int> bone(0, BONES);
        Vertices.resize(static_cast<std::size_t>(VERTICES) * VERTEX_SIZE);
        for (std::uint32_t v = 0; v < VERTICES; ++v) {
            float fields[10] = {unit(random), unit(random) * 8.0f, unit(random), unit(random), 0.0f,
                                0.0f,         1.0f,                0.0f,         unit(random), unit(random)};
            unsigned char* vertex = Vertices.data() + static_cast<std::size_t>(v) * VERTEX_SIZE;
            std::memcpy(vertex, fields, sizeof fields);
            const unsigned char bones[4] = {static_cast<unsigned char>(bone(random)),
                                            static_cast<unsigned char>(bone(random)), 0, 0};
            // Must follow the copy of the floats, which fill the whole vertex and would overwrite
            // the indices.
            std::memcpy(vertex + res::QMESH_SKINNED_INDICES_OFFSET, bones, 4);
        }
    }
};

void Skin(benchmark::State& state, bool blended)
{
    SkinnedMesh mesh;
    common::MATRIX matrices[res::QMESH_MAX_MATRICES];
    float time = 0.0f;
    // The mesh is built before this loop and so stays out of the measured time.
    for (auto _ : state) {
        // A new pose every frame: nothing comes from a cache.
        time = std::fmod(time + 0.0137f, 1.0f);
        res::ComputeSkinMatrices(mesh.Bones, mesh.InverseBind, mesh.Walk, time, blended ? &mesh.Run : nullptr,
                                 1.0f - time, 0.4f, matrices);
        res::SkinVertices(mesh.Vertices.data(), VERTEX_SIZE, VERTICES, matrices, mesh.Output.data());
        benchmark::DoNotOptimize(mesh.Output.data());
        benchmark::ClobberMemory();
    }
}

void BM_SkinOneAnimation(benchmark::State& state)
{
    Skin(state, false);
}

void BM_SkinCrossFade(benchmark::State& state)
{
    Skin(state, true);
}

BENCHMARK(BM_SkinOneAnimation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinCrossFade)->Unit(benchmark::kMicrosecond);

} // namespace
