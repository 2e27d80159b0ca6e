// The mixer's inner step: positions in 32.32 fixed point (frames and a fraction),
// linear interpolation between two frames, and the sum into the stereo mix.
#pragma once

#include <cmath>
#include <cstdint>

namespace audiere_layer {

constexpr int FractionBits = 32;
constexpr std::uint64_t OneFrame = std::uint64_t(1) << FractionBits;
constexpr std::uint64_t FractionMask = OneFrame - 1;

inline std::uint64_t FixedStep(double frames)
{
    return static_cast<std::uint64_t>(std::llround(frames * static_cast<double>(OneFrame)));
}

inline float Fraction(std::uint64_t position)
{
    return static_cast<float>(static_cast<std::uint32_t>(position & FractionMask)) * (1.0f / OneFrame);
}

template <int Channels>
inline void MixFrame(float* out, const float* a, const float* b, float fraction, float gainLeft, float gainRight)
{
    const float left = a[0] + (b[0] - a[0]) * fraction;
    const float right = Channels == 1 ? left : a[1] + (b[1] - a[1]) * fraction;
    out[0] += left * gainLeft;
    out[1] += right * gainRight;
}

// How many steps from position stay below limit.
inline int StepsBelow(std::uint64_t position, std::uint64_t limit, std::uint64_t step, int most)
{
    const std::uint64_t steps = (limit - position + step - 1) / step;
    return steps < static_cast<std::uint64_t>(most) ? static_cast<int>(steps) : most;
}

} // namespace audiere_layer
