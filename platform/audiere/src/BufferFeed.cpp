/*
 * Mixes a sound held in memory into the stereo output, stepping through it at the pace the caller
 * gives. The position is 32.32 fixed point, so fractions of a frame carry over from one block to
 * the next. Mix and Position take no lock and expect the caller to hold the mix lock, while Seek
 * takes it itself and must be called without it. A sound that ends goes back to its start, ready
 * to be played again.
 */
#include "BufferFeed.hpp"

#include <algorithm>
#include <utility>

#include "MixFrame.hpp"

namespace audiere_layer {

// The base class is initialised first, so the frame count is taken before the samples are moved
// away: 1000 floats in two channels are 500 frames.
BufferFeed::BufferFeed(std::vector<float> samples, int channels, int rate, std::mutex& mixLock)
    : PcmFeed(rate, true, static_cast<int>(samples.size() / channels)), m_Samples(std::move(samples)),
      m_Channels(channels), m_Frames(Length()), m_MixLock(mixLock)
{
}

bool BufferFeed::Mix(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight)
{
    return m_Channels == 1 ? MixChannels<1>(out, frames, step, gainLeft, gainRight)
                           : MixChannels<2>(out, frames, step, gainLeft, gainRight);
}

template <int Channels>
bool BufferFeed::MixChannels(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight)
{
    const std::uint64_t end = static_cast<std::uint64_t>(m_Frames) << FractionBits;
    // Positions below this have a next frame to interpolate towards.
    const std::uint64_t lastFrame = end - OneFrame;
    // For an empty sound lastFrame has wrapped around, but the end check in the loop returns
    // before it is used.
    const float* samples = m_Samples.data();
    std::uint64_t position = m_Position;
    int i = 0;
    for (;;) {
        // Checked before the block counts as full, so a sound that ends exactly with the block is
        // reported as ended now and not one block later.
        if (position >= end) {
            if (!m_Repeat || m_Frames == 0) {
                m_Position = 0;
                return false;
            }
            // Keeps what was overshot, so the loop stays in time: position 3.25 in a sound of 3
            // frames goes on at 0.25.
            position %= end;
        }
        if (i == frames)
            break;
        if (position < lastFrame) {
            // The run needs no end check per frame. With 3 frames and a step of 0.5, positions 0,
            // 0.5, 1 and 1.5 are mixed here, 2 and 2.5 in the branch below.
            const int run = StepsBelow(position, lastFrame, step, frames - i);
            for (int k = 0; k < run; ++k, ++i) {
                const float* a = samples + (position >> FractionBits) * Channels;
                MixFrame<Channels>(out + 2 * i, a, a + Channels, Fraction(position), gainLeft, gainRight);
                position += step;
            }
        } else {
            // The last frame leads into the first when the sound repeats and is held when it does not.
            const float* a = samples + (position >> FractionBits) * Channels;
            MixFrame<Channels>(out + 2 * i, a, m_Repeat ? samples : a, Fraction(position), gainLeft, gainRight);
            position += step;
            ++i;
        }
    }
    m_Position = position;
    return true;
}

int BufferFeed::Position() const
{
    return static_cast<int>(m_Position >> FractionBits);
}

void BufferFeed::Seek(int position)
{
    std::lock_guard lock(m_MixLock);
    // The end itself is allowed: the next Mix then stops there, or wraps to the start when the
    // sound repeats.
    m_Position = static_cast<std::uint64_t>(std::clamp<std::int64_t>(position, 0, m_Frames)) << FractionBits;
}

} // namespace audiere_layer
