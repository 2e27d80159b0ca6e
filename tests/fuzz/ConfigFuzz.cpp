// The configuration text: a text that reads must write out a text that reads
// back to the same tree, so that a saved "Config.cfg" always loads again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Common/Config.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        common::Config config;
        config.ReadFromString(fuzz::DecodeText(data, size));
        std::wstring written;
        config.WriteToString(written);
        common::Config again;
        try {
            again.ReadFromString(written);
        } catch (const common::Error&) {
            std::abort();
        }
        std::wstring rewritten;
        again.WriteToString(rewritten);
        if (rewritten != written)
            std::abort();
    });
    return 0;
}
