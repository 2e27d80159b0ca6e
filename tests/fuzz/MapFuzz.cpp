// A level's text map "Level##.map". The first two bytes give the grid the level
// file would, within the sides a level file allows; the rest is the file.
#include <cstdint>

#include "game/gameplay/LEVEL_FILE.hpp"
#include "game/gameplay/MAP_DESC.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint32_t width = 1 + data[0] % MAX_MAP_SIZE;
    const std::uint32_t height = 1 + data[1] % MAX_MAP_SIZE;
    fuzz::Read([&] {
        MAP_DESC map;
        map.Parse(fuzz::DecodeText(data + 2, size - 2), width, height, L"RQ#");
        for (const MAP_DESC_TELEPORT& teleport : map.Teleports)
            map.IsFree(teleport.X, teleport.Y);
    });
    return 0;
}
