// A level file "Level##.dat".
#include <cstdint>

#include "Common/Tokenizer.hpp"
#include "game/gameplay/LEVEL_FILE.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        common::Tokenizer tokenizer(fuzz::DecodeText(data, size), 0);
        tokenizer.Next();
        LEVEL_FILE level;
        level.Parse(tokenizer, nullptr);
    });
    return 0;
}
