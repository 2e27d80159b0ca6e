/*
 * Parses the mesh bytes section by section into a QMESH_CONTENTS. The header must come first,
 * because its flags, counts and offsets steer all later steps; bones must precede nothing but are
 * read only for skinned meshes, as are animations. One stream position is shared by the read
 * helpers, so the order of the calls is the order of the fields in the file. A failed check throws
 * and can leave the target partly filled.
 */
#include "game/res/QMeshReader.hpp"

#include <bit>
#include <cstring>

#include <d3d9.h>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/MathMatrix.hpp"
#include "Common/Strings.hpp"
#include "game/app/BinaryFields.hpp"
#include "game/frame/D3dNames.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"QMesh";

constexpr char MAGIC[6] = {'Z', 'K', 'Q', 'M', 'S', 'H'};
constexpr char VERSION[2] = {'1', '0'};

// The file's own three messages carry no source position.
[[noreturn]] void ThrowFileError(const wchar_t* message)
{
    throw common::Error(message, std::wstring(), 0);
}

[[noreturn]] void ThrowInvalid(const common::Formatter& message, int line)
{
    throw common::Error(message.str(), SOURCE, line);
}

std::uint32_t U32(std::uint16_t value)
{
    return value;
}

} // namespace

// The stream takes a mutable pointer, hence the cast; this class only seeks and reads, so the
// caller's bytes are not changed.
QMeshReader::QMeshReader(const unsigned char* data, std::uint32_t size)
    : m_Stream(size, const_cast<unsigned char*>(data))
{
}

void QMeshReader::Read(QMESH_CONTENTS& out)
{
    ReadHeader(out.Header);
    const QMESH_HEADER& header = out.Header;
    // The vertex layout is not stored in the file but follows from two header flags. By the
    // Direct3D sizes a plain vertex takes 12 + 12 + 8 = 32 bytes and a skinned one 20 + 12 + 8 =
    // 40; the extra vectors, two texture coordinate sets of three floats, add 24 to either.
    std::uint32_t format = D3DFVF_NORMAL;
    format |= header.HasExtraVectors() ? D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2) : D3DFVF_TEX1;
    // XYZB2 with LASTBETA_UBYTE4 puts one float weight and four index bytes behind the position,
    // which gives the weight offset 12 and the indices offset 16.
    format |= header.IsSkinned() ? D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 : D3DFVF_XYZ;
    out.VertexFormat = format;
    out.VertexSize = frame::GetFvfVertexSize(format);

    ReadVertices(out);
    ReadIndices(out);
    ReadSubsets(out);
    if (header.IsSkinned()) {
        ReadBones(out);
        ReadAnimations(out);
    }
}

void QMeshReader::ReadHeader(QMESH_HEADER& header)
{
    m_Stream.MustRead(header.Magic, sizeof header.Magic);
    if (std::memcmp(header.Magic, MAGIC, sizeof MAGIC) != 0)
        ThrowFileError(L"Błędny nagłówek.");
    m_Stream.MustRead(header.Version, sizeof header.Version);
    if (std::memcmp(header.Version, VERSION, sizeof VERSION) != 0)
        ThrowFileError(L"Błędna wersja.");
    // Read field by field because the file has no padding: VertexCount starts at file byte 6 + 2 +
    // 1 = 9, while the struct has to align it to an even offset.
    header.Flags = ReadU8();
    header.VertexCount = ReadU16();
    header.TriangleCount = ReadU16();
    header.SubsetCount = ReadU16();
    header.BoneCount = ReadU16();
    header.AnimationCount = ReadU16();
    header.Radius = ReadFloat();
    header.Box.min.x = ReadFloat();
    header.Box.min.y = ReadFloat();
    header.Box.min.z = ReadFloat();
    header.Box.max.x = ReadFloat();
    header.Box.max.y = ReadFloat();
    header.Box.max.z = ReadFloat();
    header.VertexOffset = ReadU32();
    header.IndexOffset = ReadU32();
    header.SubsetOffset = ReadU32();
    header.BoneOffset = ReadU32();
    header.AnimationOffset = ReadU32();
    // With the implicit root, 31 stored bones fill the 32 entries of the fixed matrix arrays. Only
    // skinned meshes use those arrays, so the count does not matter for others.
    if (header.IsSkinned() && header.BoneCount > QMESH_MAX_BONES)
        ThrowInvalid(common::Formatter(L"Too many bones: # (at most #).") % U32(header.BoneCount) % QMESH_MAX_BONES,
                     __LINE__);
}

// Offsets count from the start of the data, so the sections may lie in the file in another order
// than they are read. A byte other than 0 means the offset does not lead to a section.
void QMeshReader::BeginSection(std::uint32_t offset)
{
    m_Stream.SetPos(offset);
    if (ReadU8() != 0)
        ThrowFileError(L"Błąd w pliku.");
}

void QMeshReader::ReadVertices(QMESH_CONTENTS& out)
{
    const QMESH_HEADER& header = out.Header;
    BeginSection(header.VertexOffset);
    // At most 65535 vertices of 64 bytes make about 4 MB, so the cast to 32 bits in the next
    // statement loses nothing.
    out.Vertices.resize(static_cast<std::size_t>(header.VertexCount) * out.VertexSize);
    m_Stream.MustRead(out.Vertices.data(), static_cast<std::uint32_t>(out.Vertices.size()));
    if (!header.IsSkinned())
        return;
    // The skinning looks the bytes up in its matrix array.
    for (std::uint32_t v = 0; v < header.VertexCount; ++v) {
        // All four bytes are tested, although SkinVertices uses only the first two. The bound
        // includes BoneCount because byte 0 is the root: with 5 bones, 0 to 5 are valid.
        const unsigned char* indices = out.Vertices.data() + v * out.VertexSize + QMESH_SKINNED_INDICES_OFFSET;
        for (int i = 0; i < 4; ++i)
            if (indices[i] > header.BoneCount)
                ThrowInvalid(common::Formatter(L"Vertex # uses bone #, but the mesh has # bones.") % v % indices[i] %
                                 U32(header.BoneCount),
                             __LINE__);
    }
}

void QMeshReader::ReadIndices(QMESH_CONTENTS& out)
{
    const QMESH_HEADER& header = out.Header;
    BeginSection(header.IndexOffset);
    out.Indices.resize(static_cast<std::size_t>(header.TriangleCount) * 3);
    for (std::size_t i = 0; i < out.Indices.size(); ++i) {
        out.Indices[i] = ReadU16();
        // Indices count from 0, so with 100 vertices 99 is the last valid one; a mesh without
        // vertices can have no triangles.
        if (out.Indices[i] >= header.VertexCount)
            ThrowInvalid(common::Formatter(L"Index # points to vertex #, but the mesh has # vertices.") %
                             static_cast<std::uint32_t>(i) % U32(out.Indices[i]) % U32(header.VertexCount),
                         __LINE__);
    }
}

void QMeshReader::ReadSubsets(QMESH_CONTENTS& out)
{
    const QMESH_HEADER& header = out.Header;
    BeginSection(header.SubsetOffset);
    for (std::uint32_t s = 0; s < header.SubsetCount; ++s) {
        SharedPtr<QMESH_SUBSET> subset(new QMESH_SUBSET);
        subset->FirstTriangle = ReadU16();
        subset->TriangleCount = ReadU16();
        subset->LowestVertex = ReadU16();
        subset->VertexCount = ReadU16();
        subset->FirstName = ReadName();
        subset->SecondName = ReadName();
        // The sum is taken in 32 bits so that it cannot wrap: 65535 + 1 gives 65536 and fails the
        // test, where 16 bits would give 0 and pass. An empty subset that starts right at the end
        // is accepted.
        const std::uint32_t endTriangle = U32(subset->FirstTriangle) + subset->TriangleCount;
        if (endTriangle > header.TriangleCount)
            ThrowInvalid(common::Formatter(L"Subset # takes triangles # to #, but the mesh has # triangles.") % s %
                             U32(subset->FirstTriangle) % endTriangle % U32(header.TriangleCount),
                         __LINE__);
        const std::uint32_t endVertex = U32(subset->LowestVertex) + subset->VertexCount;
        if (endVertex > header.VertexCount)
            ThrowInvalid(common::Formatter(L"Subset # spans vertices # to #, but the mesh has # vertices.") % s %
                             U32(subset->LowestVertex) % endVertex % U32(header.VertexCount),
                         __LINE__);
        out.Subsets.push_back(subset);
    }
}

void QMeshReader::ReadBones(QMESH_CONTENTS& out)
{
    BeginSection(out.Header.BoneOffset);
    // The root is not in the file. Adding it first makes the list index equal to the bone id, so
    // the file's bone k gets the id k + 1.
    SharedPtr<QMESH_BONE> root(new QMESH_BONE);
    root->Id = 0;
    root->ParentId = 0;
    root->Local = common::MatrixIdentity();
    out.Bones.push_back(root);
    for (std::uint32_t k = 0; k < out.Header.BoneCount; ++k) {
        SharedPtr<QMESH_BONE> bone(new QMESH_BONE);
        bone->Id = static_cast<std::uint16_t>(k + 1);
        bone->ParentId = ReadU16();
        // Bone 3 may have the parent 0, 1 or 2. This order rules out cycles, ensures that the
        // parent is already in the list when its ChildIds grow below, and lets the skinning handle
        // the bones in one pass, parents first.
        if (bone->ParentId >= bone->Id)
            ThrowInvalid(common::Formatter(L"Bone # has the parent id #, which is not a bone stored before it.") %
                             U32(bone->Id) % U32(bone->ParentId),
                         __LINE__);
        // The file holds only three columns, 12 floats per bone. The fourth is filled with 0, 0,
        // 0, 1, which makes the matrix affine with its translation in row 3.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                bone->Local.m[row][column] = ReadFloat();
            bone->Local.m[row][3] = row == 3 ? 1.0f : 0.0f;
        }
        bone->Name = ReadName();
        out.Bones[bone->ParentId]->ChildIds.push_back(bone->Id);
        out.Bones.push_back(bone);
    }
}

void QMeshReader::ReadAnimations(QMESH_CONTENTS& out)
{
    BeginSection(out.Header.AnimationOffset);
    for (std::uint32_t a = 0; a < out.Header.AnimationCount; ++a) {
        SharedPtr<QMESH_ANIMATION> animation(new QMESH_ANIMATION);
        animation->Name = ReadName();
        animation->Duration = ReadFloat();
        const std::uint16_t keyframeCount = ReadU16();
        // Grown one keyframe at a time: each one costs file bytes, so a damaged
        // count runs into the end of the file before it costs much memory.
        for (std::uint32_t f = 0; f < keyframeCount; ++f) {
            QMESH_KEYFRAME keyframe;
            keyframe.Time = ReadFloat();
            // A keyframe has no key count of its own: it holds one key for each stored bone, which
            // is why bone id - 1 is a valid key index in any keyframe.
            keyframe.Keys.resize(out.Header.BoneCount);
            for (QMESH_KEY& key : keyframe.Keys)
                ReadKey(key);
            animation->Keyframes.push_back(std::move(keyframe));
        }
        out.Animations.push_back(animation);
    }
}

void QMeshReader::ReadKey(QMESH_KEY& key)
{
    // Eight floats, 32 bytes per key, with the rotation's w after x, y and z.
    key.Position.x = ReadFloat();
    key.Position.y = ReadFloat();
    key.Position.z = ReadFloat();
    key.Rotation.x = ReadFloat();
    key.Rotation.y = ReadFloat();
    key.Rotation.z = ReadFloat();
    key.Rotation.w = ReadFloat();
    key.Scale = ReadFloat();
}

std::uint8_t QMeshReader::ReadU8()
{
    return MustReadLittleEndian<std::uint8_t>(m_Stream);
}

std::uint16_t QMeshReader::ReadU16()
{
    return MustReadLittleEndian<std::uint16_t>(m_Stream);
}

std::uint32_t QMeshReader::ReadU32()
{
    return MustReadLittleEndian<std::uint32_t>(m_Stream);
}

float QMeshReader::ReadFloat()
{
    // The bits are read as an integer first, so floats get the same byte order handling as the
    // other fields; 0x3F800000 becomes 1.0.
    return std::bit_cast<float>(ReadU32());
}

std::wstring QMeshReader::ReadName()
{
    std::wstring name;
    // Names are ANSI text in the file and wide strings in the records.
    common::AnsiToWide(m_Stream.ReadString(), name);
    return name;
}

} // namespace res
