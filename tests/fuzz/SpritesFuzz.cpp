// The sprite definition file, over the game's textures.
#include <cstdint>

#include "game/gfx2d/SpriteRepository.hpp"
#include "tests/fuzz/FuzzResources.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Kept outside Read, so that an error in the setup is not taken for the reader's answer to bad
    // input.
    fuzz::MakeStandInResources();
    fuzz::Read([&] {
        gfx2d::SpriteRepository sprites;
        sprites.LoadFromString(fuzz::DecodeText(data, size));
    });
    return 0;
}
