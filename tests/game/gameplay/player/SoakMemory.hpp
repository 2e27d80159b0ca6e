// The resident memory of a long automated session: a sample at every level
// boundary, and the peaks of the earlier and the later half after a warm-up,
// whose difference tells a leak from the caches filling up.
#pragma once

#include <cstddef>
#include <vector>

namespace playertest {

// The game seconds a soak plays: TIDEWICK_SOAK_SECONDS, else the default; 0
// when the variable holds no positive number.
double SoakSeconds(double defaultSeconds);

class SoakMemory {
public:
    struct PEAKS {
        std::size_t Earlier = 0;
        std::size_t Later = 0;
        std::size_t Overall = 0;
        // Samples after the warm-up.
        std::size_t Compared = 0;
    };

    // The samples from this share of the session on are compared.
    static constexpr double WARM_UP_SHARE = 0.25;
    // How far the later peak may exceed the earlier one. Mesa's caches and the
    // sanitizer's quarantine move the figure by a few megabytes; a leak of a
    // level's data per level goes far beyond over a session.
    static constexpr std::size_t MAX_GROWTH = std::size_t{16} << 20;

    static std::size_t ResidentBytes();
    static double Megabytes(std::size_t bytes);

    // A sample at the given seconds into the session.
    void Sample(double seconds);
    std::size_t GetLast() const { return m_Samples.empty() ? 0 : m_Samples.back().Resident; }
    PEAKS GetPeaks(double sessionSeconds) const;

private:
    struct SAMPLE {
        double Seconds;
        std::size_t Resident;
    };
    std::vector<SAMPLE> m_Samples;
};

} // namespace playertest
