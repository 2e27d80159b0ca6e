/*
 * Decides how long a soak plays and gathers readings of the process's resident memory, each
 * stamped with its time in the session. The readings after the warm-up are split into two halves
 * by their place in the list, not by time, so samples must be added in time order.
 */
#include "tests/game/gameplay/player/SoakMemory.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace playertest {

double SoakSeconds(double defaultSeconds)
{
    const char* text = std::getenv("TIDEWICK_SOAK_SECONDS");
    if (text == nullptr)
        return defaultSeconds;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // An empty value leaves end at text and "60s" stops at the s, so both give 0, not the default.
    return end != text && *end == '\0' && seconds > 0.0 ? seconds : 0.0;
}

std::size_t SoakMemory::ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0, resident = 0;
    statm >> total >> resident;
    // statm counts pages; an unreadable file leaves 0.
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

double SoakMemory::Megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / static_cast<double>(1u << 20);
}

void SoakMemory::Sample(double seconds)
{
    m_Samples.push_back({seconds, ResidentBytes()});
}

SoakMemory::PEAKS SoakMemory::GetPeaks(double sessionSeconds) const
{
    PEAKS peaks;
    std::vector<std::size_t> warm;
    for (const SAMPLE& s : m_Samples) {
        peaks.Overall = std::max(peaks.Overall, s.Resident);
        if (s.Seconds >= WARM_UP_SHARE * sessionSeconds)
            warm.push_back(s.Resident);
    }
    peaks.Compared = warm.size();
    for (std::size_t i = 0; i < warm.size(); ++i) {
        // Five warm samples split 2 to 3, and a single one counts as Later.
        std::size_t& peak = i < warm.size() / 2 ? peaks.Earlier : peaks.Later;
        peak = std::max(peak, warm[i]);
    }
    return peaks;
}

} // namespace playertest
