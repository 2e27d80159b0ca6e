// A material description block, as the titleset and obstacle data hold one.
#include <cstdint>
#include <string>

#include "Common/Tokenizer.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        common::Tokenizer tokenizer(fuzz::DecodeText(data, size), 0);
        tokenizer.Next();
        MATERIAL_DESC desc;
        desc.Parse(tokenizer);
    });
    return 0;
}
