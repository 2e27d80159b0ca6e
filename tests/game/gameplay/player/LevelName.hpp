// A level as the tests name it: T1L01 for the first level of the first titleset.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace playertest {

inline std::string LevelName(std::uint32_t titleset, std::uint32_t level)
{
    std::ostringstream name;
    name << 'T' << titleset + 1 << 'L' << (level < 9 ? "0" : "") << level + 1;
    return name.str();
}

} // namespace playertest
