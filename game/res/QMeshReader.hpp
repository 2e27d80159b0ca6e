// Parses a whole "ZKQMSH10" mesh file held in memory into its records. Every
// count, offset and index is tested against the file and the skinning's limits
// before it is used, so a damaged file fails with an error and never makes
// anything read outside the file or the mesh's own arrays.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MemoryStream.hpp"
#include "game/res/QMeshRecords.hpp"

namespace res {

class QMeshReader {
public:
    // The bytes stay the caller's and must outlive the reader.
    QMeshReader(const unsigned char* data, std::uint32_t size);
    QMeshReader(const QMeshReader&) = delete;
    QMeshReader& operator=(const QMeshReader&) = delete;

    void Read(QMESH_CONTENTS& out);

private:
    common::MemoryStream m_Stream;

    void ReadHeader(QMESH_HEADER& header);
    // Places the stream behind the 0 byte that opens every section.
    void BeginSection(std::uint32_t offset);
    void ReadVertices(QMESH_CONTENTS& out);
    void ReadIndices(QMESH_CONTENTS& out);
    void ReadSubsets(QMESH_CONTENTS& out);
    void ReadBones(QMESH_CONTENTS& out);
    void ReadAnimations(QMESH_CONTENTS& out);
    void ReadKey(QMESH_KEY& key);

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    float ReadFloat();
    std::wstring ReadName();
};

} // namespace res
