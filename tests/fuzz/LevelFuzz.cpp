// A level file "Level##.dat", as the level loader parses it and as the menus
// read it for the level's description.
#include <cstdint>

#include "Common/Tokenizer.hpp"
#include "game/gameplay/LEVEL_DESC.hpp"
#include "game/gameplay/LEVEL_FILE.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// The map the description counts its points in: the same for every input, so
// written once.
void WriteMap()
{
    static bool written = false;
    if (written)
        return;
    static const std::uint8_t MAP[] = {'R', ' ', 'S', ' ', '.'};
    fuzz::WriteScratchFile("Titleset1/Level01.map", MAP, sizeof(MAP));
    written = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        common::Tokenizer tokenizer(fuzz::DecodeText(data, size), 0);
        tokenizer.Next();
        LEVEL_FILE level;
        level.Parse(tokenizer, nullptr);
    });
    fuzz::UseScratchVfs();
    WriteMap();
    fuzz::WriteScratchFile("Titleset1/Level01.dat", data, size);
    fuzz::Read([] { ReadLevelDescription(0, 0); });
    return 0;
}
