/*
 * Gathers pieces into a single vertex and index list, giving each piece its normals before it is
 * appended, so pieces that touch never blend into each other. Bones come first, since the ids that
 * AddBone returns are what a skin rule writes into the vertices during Add. Finish comes last: it
 * derives the skinned flag and the one subset from what has been gathered and moves the mesh out.
 * Indices are 16 bits wide, which limits the vertices of the whole mesh.
 */
#include "tools/meshgen/MeshBuilder.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "Common/Error.hpp"
#include "Common/MathVector.hpp"

namespace meshgen {

using common::VEC3;

namespace {

// Rounds to a grid of 0.00001, so copies of a point that differ only by float error share a key:
// 0.5 and 0.500001 both give 50000.
std::tuple<long, long, long> WeldKey(const VEC3& p)
{
    constexpr float GRID = 1.0e5f;
    return {std::lround(p.x * GRID), std::lround(p.y * GRID), std::lround(p.z * GRID)};
}

// The sum is six times the enclosed volume, but only its sign is used: positive when the
// triangles' cross products point outwards. On an open surface the sign would depend on where the
// origin lies, so such pieces are added with closed set to false.
double SignedVolume(const SURFACE& s)
{
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < s.Triangles.size(); i += 3) {
        const VEC3 &a = s.Positions[s.Triangles[i]], &b = s.Positions[s.Triangles[i + 1]],
                   &c = s.Positions[s.Triangles[i + 2]];
        volume += common::Dot(a, common::Cross(b, c));
    }
    return volume;
}

std::vector<VEC3> SmoothNormals(const SURFACE& s, float creaseCosine)
{
    std::vector<VEC3> faceSums(s.Positions.size(), VEC3{0, 0, 0});
    for (std::size_t i = 0; i + 2 < s.Triangles.size(); i += 3) {
        const std::uint32_t a = s.Triangles[i], b = s.Triangles[i + 1], c = s.Triangles[i + 2];
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large faces weigh more and collapsed ones add nothing.
        const VEC3 n = common::Cross(s.Positions[b] - s.Positions[a], s.Positions[c] - s.Positions[a]);
        for (std::uint32_t v : {a, b, c})
            faceSums[v] = faceSums[v] + n;
    }
    std::map<std::tuple<long, long, long>, std::vector<std::uint32_t>> welded;
    for (std::uint32_t v = 0; v < s.Positions.size(); ++v)
        welded[WeldKey(s.Positions[v])].push_back(v);
    std::vector<VEC3> normals(s.Positions.size());
    for (std::uint32_t v = 0; v < s.Positions.size(); ++v) {
        const float own = common::Length(faceSums[v]);
        const VEC3 ownDir = own > 0.0f ? faceSums[v] * (1.0f / own) : VEC3{0, 0, 0};
        VEC3 sum{0, 0, 0};
        for (std::uint32_t w : welded[WeldKey(s.Positions[v])]) {
            const float len = common::Length(faceSums[w]);
            // Multiplying the cosine by the length spares normalising the other sum. The default
            // 0.25 joins directions up to about 75 degrees apart. A vertex always counts itself,
            // whatever the comparison gives.
            if (w == v || (len > 0.0f && common::Dot(ownDir, faceSums[w]) >= creaseCosine * len))
                sum = sum + faceSums[w];
        }
        // When the faces cancel out or have no area there is no direction to normalise, so the
        // normal points up.
        normals[v] = common::Length(sum) > 0.0f ? common::Normalize(sum) : VEC3{0, 1, 0};
    }
    return normals;
}

} // namespace

void MeshBuilder::Add(const SURFACE& piece, const SkinRule& skin, bool closed, float creaseCosine)
{
    SURFACE s = piece;
    // Swapping two corners reverses a triangle. This must come before the normals, which follow
    // the winding.
    if (closed && SignedVolume(s) < 0.0)
        for (std::size_t i = 0; i + 2 < s.Triangles.size(); i += 3)
            std::swap(s.Triangles[i + 1], s.Triangles[i + 2]);
    const std::vector<VEC3> normals = SmoothNormals(s, creaseCosine);
    const std::size_t base = m_Mesh.Vertices.size();
    // The check precedes any change to the mesh. At most 65535 vertices pass, the largest count
    // the subset's 16-bit field can hold.
    if (base + s.Positions.size() > 0xFFFF)
        throw common::Error(L"The mesh has too many vertices.", L"MeshBuilder", __LINE__);
    for (std::size_t v = 0; v < s.Positions.size(); ++v) {
        MESH_VERTEX vertex;
        vertex.Position = s.Positions[v];
        vertex.Normal = normals[v];
        vertex.Uv = s.Uvs[v];
        // Without a rule the vertex keeps its defaults, full weight on bone 0, the root.
        if (skin) {
            const SKIN k = skin(vertex.Position);
            vertex.Bone0 = k.Bone0;
            vertex.Bone1 = k.Bone1;
            vertex.Weight = k.Weight;
        }
        m_Mesh.Vertices.push_back(vertex);
    }
    // The rows of a grid that meet at a pole or a tip give triangles with two
    // corners in one place; they draw nothing, so they are left out.
    for (std::size_t i = 0; i + 2 < s.Triangles.size(); i += 3) {
        const VEC3 &a = s.Positions[s.Triangles[i]], &b = s.Positions[s.Triangles[i + 1]],
                   &c = s.Positions[s.Triangles[i + 2]];
        if (a == b || b == c || c == a)
            continue;
        for (std::size_t k = i; k < i + 3; ++k)
            m_Mesh.Indices.push_back(static_cast<std::uint16_t>(base + s.Triangles[k]));
    }
}

// The id is the count after the push, so the first bone gets 1 and a parent of 0 means the root.
std::uint8_t MeshBuilder::AddBone(std::uint8_t parent, const VEC3& offset, const std::string& name)
{
    m_Mesh.Bones.push_back({parent, offset, name});
    return static_cast<std::uint8_t>(m_Mesh.Bones.size());
}

void MeshBuilder::AddAnimation(MESH_ANIMATION animation)
{
    m_Mesh.Animations.push_back(std::move(animation));
}

MESH_DATA MeshBuilder::Finish(const std::string& name) &&
{
    m_Mesh.Skinned = !m_Mesh.Bones.empty();
    m_Mesh.Subsets = {{0, static_cast<std::uint16_t>(m_Mesh.Indices.size() / 3), 0,
                       static_cast<std::uint16_t>(m_Mesh.Vertices.size()), name, name + ".png"}};
    return std::move(m_Mesh);
}

} // namespace meshgen
