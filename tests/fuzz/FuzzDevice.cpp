#include "tests/fuzz/FuzzDevice.hpp"

#include <cstdlib>

#include "game/frame/Device.hpp"
#include "tools/headless/HeadlessDevice.hpp"

namespace fuzz {

IDirect3DDevice9* Device()
{
    // Kept to the end of the process: the fuzzer never returns from its loop.
    static headless::HeadlessDevice* const device = [] {
        try {
            return new headless::HeadlessDevice(L"TidewickFuzz", 64, 64);
        } catch (...) {
            std::abort();
        }
    }();
    frame::Dev = device->Device();
    return device->Device();
}

} // namespace fuzz
