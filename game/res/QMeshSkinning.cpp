/*
 * Poses a skeleton and moves the vertices with it, with vectors as rows, so a matrix product
 * applies its left factor first. ComputeInverseBindMatrices depends only on the bones, and
 * ComputeSkinMatrices joins its result with sampled keys into the matrices that SkinVertices
 * applies. Both bone loops go by rising id and need each parent's id below its child's. Nothing is
 * kept between calls, and the caller provides the output arrays.
 */
#include "game/res/QMeshSkinning.hpp"

#include <cstring>

#include "Common/MathMatrix.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/MathVector.hpp"
#include "game/res/QMeshAnimation.hpp"

namespace res {

namespace {

// The part of a skinned vertex that the skinning reads.
struct SOURCE_VERTEX {
    common::VEC3 Position;
    // The share of Bones[0]; Bones[1] gets the remainder.
    float Weight;
    unsigned char Bones[4];
    common::VEC3 Normal;
    float U, V;
};
// Raw vertex bytes are copied into this struct, so its layout must match the file: 12 + 4 + 4 + 12
// + 8 = 40 bytes. Extra vectors lie behind these and are skipped by the vertex size.
static_assert(sizeof(SOURCE_VERTEX) == QMESH_SKINNED_TEXTURE_OFFSET + 8);
static_assert(offsetof(SOURCE_VERTEX, Bones) == QMESH_SKINNED_INDICES_OFFSET);
static_assert(offsetof(SOURCE_VERTEX, Normal) == QMESH_SKINNED_NORMAL_OFFSET);

// Scaling(s) * Rotation(q) * Translation(p), built at once.
common::MATRIX PoseMatrix(float s, const common::QUATERNION& q, const common::VEC3& p)
{
    common::MATRIX m = common::MatrixFromQuaternion(q);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.m[row][column] *= s;
    // Set after the scaling, so the scale does not stretch the translation.
    m.m[3][0] = p.x;
    m.m[3][1] = p.y;
    m.m[3][2] = p.z;
    return m;
}

// The point (x, y, z, 1), or with point false the direction (x, y, z, 0), times
// the matrix and the weight, added to sum. Four lanes at once: the compiler
// keeps each row in one vector register.
void AddWeighted(float sum[4], const common::VEC3& v, const common::MATRIX& m, float weight, bool point)
{
    const float translation = point ? 1.0f : 0.0f;
    for (int i = 0; i < 4; ++i)
        sum[i] += (v.x * m.m[0][i] + v.y * m.m[1][i] + v.z * m.m[2][i] + translation * m.m[3][i]) * weight;
}

} // namespace

std::vector<common::MATRIX> ComputeInverseBindMatrices(const std::vector<SharedPtr<QMESH_BONE>>& bones)
{
    std::vector<common::MATRIX> inverse(bones.size(), common::MatrixIdentity());
    for (std::size_t b = 1; b < bones.size(); ++b) {
        common::MatrixInverse(inverse[b], bones[b]->Local);
        const std::uint16_t parent = bones[b]->ParentId;
        // The absolute matrix is local * parent, and the inverse of a product reverses the
        // factors, so the parent's inverse goes on the left.
        if (parent != 0)
            inverse[b] = inverse[parent] * inverse[b];
    }
    return inverse;
}

void ComputeSkinMatrices(const std::vector<SharedPtr<QMESH_BONE>>& bones, const std::vector<common::MATRIX>& inverseBind,
                         const QMESH_ANIMATION& a, float timeA, const QMESH_ANIMATION* b, float timeB, float weight,
                         common::MATRIX* out)
{
    // Nearly all of one animation is that animation alone.
    const QMESH_ANIMATION* single = nullptr;
    float singleTime = 0.0f;
    // A weight of 0.0005 samples only a at time a, and 0.9995 only b at time b, which spares the
    // second search and the blending.
    if (b == nullptr || weight < 0.001f) {
        single = &a;
        singleTime = timeA;
    } else if (weight >= 0.999f) {
        single = b;
        singleTime = timeB;
    }
    const QMESH_KEY_SPAN spanA = FindKeySpan(single != nullptr ? *single : a, single != nullptr ? singleTime : timeA);
    const QMESH_KEY_SPAN spanB = single != nullptr ? spanA : FindKeySpan(*b, timeB);

    common::MATRIX absolute[QMESH_MAX_MATRICES];
    absolute[0] = common::MatrixIdentity();
    out[0] = absolute[0];
    for (std::size_t id = 1; id < bones.size(); ++id) {
        const std::uint32_t key = static_cast<std::uint32_t>(id - 1);
        float s = InterpolateScale(spanA, key);
        common::QUATERNION q = InterpolateRotation(spanA, key);
        common::VEC3 p = InterpolatePosition(spanA, key);
        // Scale, rotation and position are blended separately before the matrix is built, as
        // blending finished matrices would distort the rotation.
        if (single == nullptr) {
            s += (InterpolateScale(spanB, key) - s) * weight;
            q = common::QuaternionSlerp(q, InterpolateRotation(spanB, key), weight);
            p = p + (InterpolatePosition(spanB, key) - p) * weight;
        }
        const QMESH_BONE& bone = *bones[id];
        // The key acts in the bone's own space, before its bind matrix. A key with position 0, no
        // rotation and scale 1 leaves the bind pose, and the skin matrix below then comes out as
        // the identity.
        const common::MATRIX local = PoseMatrix(s, q, p) * bone.Local;
        absolute[id] = bone.ParentId == 0 ? local : local * absolute[bone.ParentId];
        // Takes a vertex from its bind position into the bone's space, then out to the posed
        // position.
        out[id] = inverseBind[id] * absolute[id];
    }
}

void SkinVertices(const unsigned char* vertices, std::uint32_t vertexSize, std::uint32_t count,
                  const common::MATRIX* matrices, QMESH_SKINNED_VERTEX* out)
{
    for (std::uint32_t v = 0; v < count; ++v) {
        SOURCE_VERTEX in;
        // Copied because the byte buffer promises no alignment for a cast pointer.
        std::memcpy(&in, vertices + static_cast<std::size_t>(v) * vertexSize, sizeof in);
        const common::MATRIX& m0 = matrices[in.Bones[0]];
        const common::MATRIX& m1 = matrices[in.Bones[1]];
        const float u = in.Weight;
        // The two shares add up to 1: a weight of 0.75 leaves 0.25 for the second bone.
        const float rest = 1.0f - u;
        float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        AddWeighted(position, in.Position, m0, u, true);
        AddWeighted(position, in.Position, m1, rest, true);
        float normal[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Normals are directions, so a bone's translation must not affect them.
        AddWeighted(normal, in.Normal, m0, u, false);
        AddWeighted(normal, in.Normal, m1, rest, false);
        out[v] = {{position[0], position[1], position[2]}, {normal[0], normal[1], normal[2]}, in.U, in.V};
    }
}

void CopyRestPoseVertices(const unsigned char* vertices, std::uint32_t vertexSize, std::uint32_t count,
                          QMESH_SKINNED_VERTEX* out)
{
    for (std::uint32_t v = 0; v < count; ++v) {
        SOURCE_VERTEX in;
        std::memcpy(&in, vertices + static_cast<std::size_t>(v) * vertexSize, sizeof in);
        // Weight and bone bytes are dropped, which gives the same 32-byte layout as SkinVertices.
        out[v] = {in.Position, in.Normal, in.U, in.V};
    }
}

} // namespace res
