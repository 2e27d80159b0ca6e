// A fog description block of a titleset.
#include <cstdint>
#include <string>

#include "Common/Tokenizer.hpp"
#include "game/engine/FOG_DESC.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

// Tokenizes the decoded input and parses a single description from it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        common::Tokenizer tokenizer(fuzz::DecodeText(data, size), 0);
        // Moves onto the first token, as Parse is handed a tokenizer already started.
        tokenizer.Next();
        FOG_DESC desc;
        desc.Parse(tokenizer);
    });
    return 0;
}
