/*
 * Turns a MESH_DATA into the bytes of a mesh file by appending to one buffer. Write first checks
 * counts and references, then measures the bounds, then emits a header with zeros in place of the
 * section offsets and patches each offset as its section begins. The section methods all append to
 * the shared m_Bytes through the small number and name helpers, so the order of calls is the file
 * layout. A failed check throws, and since the writer is local to Write, no partial file gets out.
 */
#include "tools/meshgen/QMeshWriter.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/MathVector.hpp"

namespace meshgen {

namespace {

// Counts go out through U16, which would drop the high bits of anything larger.
constexpr std::size_t MAX_COUNT = 0xFFFF;
constexpr std::size_t MAX_BONES = 31;
// Name stores the length in a single byte.
constexpr std::size_t MAX_NAME = 255;
// Animated meshes reach out of their rest pose; the culling sphere leaves room
// for that.
constexpr float SKINNED_RADIUS_MARGIN = 1.2f;

// __LINE__ expands here, so the message is what tells one failed check from another.
void Check(bool ok, const common::Formatter& message)
{
    if (!ok)
        throw common::Error(message.str(), L"QMeshWriter", __LINE__);
}

void CheckName(const std::string& name)
{
    Check(name.size() <= MAX_NAME,
          common::Formatter(L"The name of # bytes is too long.") % static_cast<unsigned>(name.size()));
}

} // namespace

std::vector<unsigned char> QMeshWriter::Write(const MESH_DATA& mesh)
{
    Check(mesh.Vertices.size() <= MAX_COUNT,
          common::Formatter(L"Too many vertices: #.") % static_cast<unsigned>(mesh.Vertices.size()));
    Check(mesh.Indices.size() % 3 == 0 && mesh.Indices.size() / 3 <= MAX_COUNT,
          common::Formatter(L"Bad index count: #.") % static_cast<unsigned>(mesh.Indices.size()));
    Check(mesh.Subsets.size() <= MAX_COUNT && mesh.Animations.size() <= MAX_COUNT,
          common::Formatter(L"Too many subsets or animations."));
    Check(mesh.Bones.size() <= MAX_BONES,
          common::Formatter(L"Too many bones: #.") % static_cast<unsigned>(mesh.Bones.size()));
    for (std::uint16_t index : mesh.Indices)
        Check(index < mesh.Vertices.size(), common::Formatter(L"Index # past the vertices.") % unsigned(index));
    // Bone ids count from 1 and 0 means no parent, so the bone at place b has id b + 1 and may
    // name only an earlier one: the third bone (b = 2) accepts 0, 1 or 2. Parents therefore
    // precede their children in the file.
    for (std::size_t b = 0; b < mesh.Bones.size(); ++b)
        Check(mesh.Bones[b].ParentId <= b, common::Formatter(L"Bone # has a later parent.") % unsigned(b + 1));
    // Vertices use the same ids, with 0 for an unused slot, hence <= rather than <.
    if (mesh.Skinned)
        for (const MESH_VERTEX& v : mesh.Vertices)
            Check(v.Bone0 <= mesh.Bones.size() && v.Bone1 <= mesh.Bones.size(),
                  common::Formatter(L"A vertex uses a bone the mesh does not have."));

    common::AABB box{{0, 0, 0}, {0, 0, 0}};
    float radius = 0.0f;
    // An empty mesh keeps the zero box and radius. Otherwise the box starts at a real vertex;
    // starting at zero would stretch a mesh spanning x 2 to 5 down to 0.
    if (!mesh.Vertices.empty()) {
        box.min = box.max = mesh.Vertices.front().Position;
        for (const MESH_VERTEX& v : mesh.Vertices) {
            const common::VEC3& p = v.Position;
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
            radius = std::max(radius, common::Length(p));
        }
    }

    // Only the sphere grows, say from 5 to 6; the box stays that of the rest pose.
    if (mesh.Skinned)
        radius *= SKINNED_RADIUS_MARGIN;

    QMeshWriter w;
    w.m_Bytes = {'Z', 'K', 'Q', 'M', 'S', 'H', '1', '0'};
    w.U8(mesh.Skinned ? 0x02 : 0x00);
    w.U16(static_cast<unsigned>(mesh.Vertices.size()));
    w.U16(static_cast<unsigned>(mesh.Indices.size() / 3));
    w.U16(static_cast<unsigned>(mesh.Subsets.size()));
    w.U16(mesh.Skinned ? static_cast<unsigned>(mesh.Bones.size()) : 0);
    w.U16(mesh.Skinned ? static_cast<unsigned>(mesh.Animations.size()) : 0);
    w.Float(radius);
    w.Vec3(box.min);
    w.Vec3(box.max);
    // The header is 47 bytes up to here, so the five offsets fill bytes 47 to 66 and the vertex
    // section starts at 67.
    const std::size_t offsets = w.m_Bytes.size();
    for (int i = 0; i < 5; ++i)
        w.U32(0);

    w.PutU32At(offsets, static_cast<unsigned>(w.m_Bytes.size()));
    w.Vertices(mesh);
    w.PutU32At(offsets + 4, static_cast<unsigned>(w.m_Bytes.size()));
    w.Indices(mesh);
    w.PutU32At(offsets + 8, static_cast<unsigned>(w.m_Bytes.size()));
    w.Subsets(mesh);
    // Without a skin the last two offsets stay 0 and the bone and animation counts above are 0
    // too.
    if (mesh.Skinned) {
        w.PutU32At(offsets + 12, static_cast<unsigned>(w.m_Bytes.size()));
        w.Bones(mesh);
        w.PutU32At(offsets + 16, static_cast<unsigned>(w.m_Bytes.size()));
        w.Animations(mesh);
    }
    // A member of a local is not moved implicitly on return; without the move the whole buffer
    // would be copied.
    return std::move(w.m_Bytes);
}

void QMeshWriter::U8(unsigned value)
{
    m_Bytes.push_back(static_cast<unsigned char>(value));
}

// Low byte first: 0x1234 becomes 34 12. U32 builds on this, so all numbers share that order.
void QMeshWriter::U16(unsigned value)
{
    U8(value & 0xFF);
    U8((value >> 8) & 0xFF);
}

void QMeshWriter::U32(unsigned value)
{
    U16(value & 0xFFFF);
    U16(value >> 16);
}

void QMeshWriter::Float(float value)
{
    U32(std::bit_cast<std::uint32_t>(value));
}

void QMeshWriter::Vec3(const common::VEC3& v)
{
    Float(v.x);
    Float(v.y);
    Float(v.z);
}

// A length byte and then the characters, with no terminator; an empty name is a single 0 byte.
void QMeshWriter::Name(const std::string& name)
{
    CheckName(name);
    U8(static_cast<unsigned>(name.size()));
    m_Bytes.insert(m_Bytes.end(), name.begin(), name.end());
}

// Overwrites four bytes that must already exist, in the same low-first order as U32; it never
// grows the buffer.
void QMeshWriter::PutU32At(std::size_t at, unsigned value)
{
    for (int i = 0; i < 4; ++i)
        m_Bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void QMeshWriter::Vertices(const MESH_DATA& mesh)
{
    U8(0);
    for (const MESH_VERTEX& v : mesh.Vertices) {
        Vec3(v.Position);
        // The skin fields sit between position and normal and exist only here, so a vertex takes
        // 40 bytes with a skin and 32 without.
        if (mesh.Skinned) {
            Float(v.Weight);
            U8(v.Bone0);
            U8(v.Bone1);
            U8(0);
            U8(0);
        }
        Vec3(v.Normal);
        Float(v.Uv.x);
        Float(v.Uv.y);
    }
}

void QMeshWriter::Indices(const MESH_DATA& mesh)
{
    U8(0);
    for (std::uint16_t index : mesh.Indices)
        U16(index);
}

void QMeshWriter::Subsets(const MESH_DATA& mesh)
{
    U8(0);
    for (const MESH_SUBSET& s : mesh.Subsets) {
        U16(s.FirstTriangle);
        U16(s.TriangleCount);
        U16(s.LowestVertex);
        U16(s.VertexCount);
        Name(s.FirstName);
        Name(s.SecondName);
    }
}

void QMeshWriter::Bones(const MESH_DATA& mesh)
{
    U8(0);
    for (const MESH_BONE& bone : mesh.Bones) {
        U16(bone.ParentId);
        // The bone's rest transform as four rows of three: no rotation, unit scale, and the offset
        // as the last row.
        const float rows[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {bone.Offset.x, bone.Offset.y, bone.Offset.z}};
        for (const auto& row : rows)
            for (float value : row)
                Float(value);
        Name(bone.Name);
    }
}

void QMeshWriter::Animations(const MESH_DATA& mesh)
{
    U8(0);
    for (const MESH_ANIMATION& animation : mesh.Animations) {
        Name(animation.Name);
        Float(animation.Duration);
        Check(animation.Keyframes.size() <= MAX_COUNT, common::Formatter(L"Too many keyframes."));
        U16(static_cast<unsigned>(animation.Keyframes.size()));
        for (const MESH_KEYFRAME& keyframe : animation.Keyframes) {
            // The file holds no key count per keyframe, so the number of keys must equal the bone
            // count in the header. With 3 bones a keyframe takes 4 + 3 × 32 = 100 bytes.
            Check(keyframe.Keys.size() == mesh.Bones.size(), common::Formatter(L"A keyframe lacks keys."));
            Float(keyframe.Time);
            for (const MESH_KEY& key : keyframe.Keys) {
                Vec3(key.Position);
                Float(key.Rotation.x);
                Float(key.Rotation.y);
                Float(key.Rotation.z);
                Float(key.Rotation.w);
                Float(key.Scale);
            }
        }
    }
}

} // namespace meshgen
