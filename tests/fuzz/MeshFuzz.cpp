// A "ZKQMSH10" mesh file.
#include <cstdint>

#include "game/res/QMeshReader.hpp"
#include "game/res/QMeshRecords.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        res::QMESH_CONTENTS contents;
        // Works straight on the input bytes, so no scratch file is needed; the size is passed as
        // 32 bits.
        res::QMeshReader(data, static_cast<std::uint32_t>(size)).Read(contents);
    });
    return 0;
}
