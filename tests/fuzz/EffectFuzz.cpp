// An effect's source text, as D3DX reads the parameters it declares.
#include <cstdint>
#include <string_view>

#include "EffectParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    d3dx::ParseEffectParameters(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
