// An Ogg Vorbis sound file.
#include <cstdint>

#include "tests/fuzz/SoundFuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DecodeSound(data, size, audiere::FF_OGG);
    return 0;
}
