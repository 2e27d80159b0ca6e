#include "Common/Random.hpp"

#include <ctime>

namespace common {

// Every run gives a different sequence.
std::uint32_t g_RandomSeed = static_cast<std::uint32_t>(std::time(nullptr));

} // namespace common
