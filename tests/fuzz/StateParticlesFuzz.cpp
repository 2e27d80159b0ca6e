// The state particle descriptions file.
#include <cstdint>

#include "game/engine/StateParticleDescCollection.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        // A new collection for each input, so that no descriptions carry over from the one before.
        StateParticleDescCollection collection;
        collection.Load(fuzz::DecodeText(data, size));
    });
    return 0;
}
