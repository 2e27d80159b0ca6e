// The translations file "I18n.dat".
#include <cstdint>
#include <string>

#include "game/app/I18n.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring path = fuzz::WriteScratchFile("I18n.dat", data, size);
    fuzz::Read([&] {
        I18n texts(path);
        std::wstring text;
        // The lookup runs only when the constructor accepted the file; a common::Error from either
        // step ends the read.
        texts.Get(L"Menu_Play", text);
    });
    return 0;
}
