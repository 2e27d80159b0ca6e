/*
 * Drives Random() through the global g_RandomSeed, which holds the generator's whole state:
 * setting it restarts the sequence, and each call advances it. One test follows state and result
 * step by step, the other replays a thousand values from one seed and checks their range and
 * granularity.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Random.hpp"

using namespace common;

TEST(Random, FirstValuesFromSeedZero)
{
    // s = s * 196314165 + 907633515 (mod 2^32), value = (s & 0x7FFFFF) / 2^23.
    struct STEP {
        std::uint32_t state;
        std::uint32_t mantissa;
    };
    const STEP steps[] = {{907633515u, 0x19636Bu}, {2641306770u, 0x6F2492u}, {4111285669u, 0x0D3DA5u},
                          {4143921812u, 0x7F3A94u}};
    g_RandomSeed = 0;
    for (const STEP& s : steps) {
        const float value = Random();
        EXPECT_EQ(g_RandomSeed, s.state);
        // Exact equality holds because a 23-bit integer fits a float and dividing by 2^23 changes
        // only the exponent.
        EXPECT_EQ(value, static_cast<float>(s.mantissa) / 8388608.0f);
    }
}

TEST(Random, SequenceRepeatsFromASeedAndStaysInRange)
{
    g_RandomSeed = 12345;
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(Random());
    g_RandomSeed = 12345;
    // The bounds start crossed over, so the first value replaces both.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        const float value = Random();
        EXPECT_EQ(value, first[i]);
        low = std::min(low, value);
        high = std::max(high, value);
        // 23 random bits: an exact multiple of 2^-23.
        const float scaled = value * 8388608.0f;
        EXPECT_EQ(scaled, static_cast<float>(static_cast<std::uint32_t>(scaled)));
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LT(high, 1.0f);
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}
