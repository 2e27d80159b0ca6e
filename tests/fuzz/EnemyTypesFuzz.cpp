// The enemy type definitions file.
#include <cstdint>

#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

// Decodes the input to text and loads it into a fresh collection, so no definitions carry over
// between inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        EnemyTypeDefCollection collection;
        collection.Load(fuzz::DecodeText(data, size));
    });
    return 0;
}
