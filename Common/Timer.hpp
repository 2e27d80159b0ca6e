// The program clock: monotonic seconds since start-up, from the performance
// counter or, on a machine without one, from the millisecond tick count.
#pragma once

#include <cstdint>

namespace common {

// Takes the clock's starting point; runs once at static initialisation, again
// only to restart the clock.
void InitTimer();
float GetTimeSeconds();

// Seconds from one tick count to a later one, correct across one wrap of the
// 32-bit counter (every 49.7 days).
float TickCountSeconds(std::uint32_t startTick, std::uint32_t nowTick);

} // namespace common
