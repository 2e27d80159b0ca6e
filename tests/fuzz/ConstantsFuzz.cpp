// The game constants file, read from the game data as the game reads it.
#include <cstdint>

#include "game/app/GameConstants.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::UseScratchVfs();
    fuzz::WriteScratchFile("Constants.cfg", data, size);
    fuzz::Read([] { LoadConstants(); });
    return 0;
}
