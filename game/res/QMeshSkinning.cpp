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
    float Weight;
    unsigned char Bones[4];
    common::VEC3 Normal;
    float U, V;
};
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
    m.m[3][0] = p.x;
    m.m[3][1] = p.y;
    m.m[3][2] = p.z;
    return m;
}

common::VEC3 TransformNormal(const common::VEC3& n, const common::MATRIX& m)
{
    return {n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0], n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
            n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]};
}

} // namespace

std::vector<common::MATRIX> ComputeInverseBindMatrices(const std::vector<SharedPtr<QMESH_BONE>>& bones)
{
    std::vector<common::MATRIX> inverse(bones.size(), common::MatrixIdentity());
    for (std::size_t b = 1; b < bones.size(); ++b) {
        common::MatrixInverse(inverse[b], bones[b]->Local);
        const std::uint16_t parent = bones[b]->ParentId;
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
        if (single == nullptr) {
            s += (InterpolateScale(spanB, key) - s) * weight;
            q = common::QuaternionSlerp(q, InterpolateRotation(spanB, key), weight);
            p = p + (InterpolatePosition(spanB, key) - p) * weight;
        }
        const QMESH_BONE& bone = *bones[id];
        const common::MATRIX local = PoseMatrix(s, q, p) * bone.Local;
        absolute[id] = bone.ParentId == 0 ? local : local * absolute[bone.ParentId];
        out[id] = inverseBind[id] * absolute[id];
    }
}

void SkinVertices(const unsigned char* vertices, std::uint32_t vertexSize, std::uint32_t count,
                  const common::MATRIX* matrices, QMESH_SKINNED_VERTEX* out)
{
    for (std::uint32_t v = 0; v < count; ++v) {
        SOURCE_VERTEX in;
        std::memcpy(&in, vertices + static_cast<std::size_t>(v) * vertexSize, sizeof in);
        const common::MATRIX& m0 = matrices[in.Bones[0]];
        const common::MATRIX& m1 = matrices[in.Bones[1]];
        const float u = in.Weight;
        const float rest = 1.0f - u;
        QMESH_SKINNED_VERTEX& o = out[v];
        o.Position = common::TransformPoint(in.Position, m0) * u + common::TransformPoint(in.Position, m1) * rest;
        o.Normal = TransformNormal(in.Normal, m0) * u + TransformNormal(in.Normal, m1) * rest;
        o.U = in.U;
        o.V = in.V;
    }
}

void CopyRestPoseVertices(const unsigned char* vertices, std::uint32_t vertexSize, std::uint32_t count,
                          QMESH_SKINNED_VERTEX* out)
{
    for (std::uint32_t v = 0; v < count; ++v) {
        SOURCE_VERTEX in;
        std::memcpy(&in, vertices + static_cast<std::size_t>(v) * vertexSize, sizeof in);
        out[v] = {in.Position, in.Normal, in.U, in.V};
    }
}

} // namespace res
