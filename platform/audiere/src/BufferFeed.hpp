/*
 * Plays a sound that is completely in memory, so nothing is decoded while it plays and only the
 * mix lock guards its state.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "PcmFeed.hpp"

namespace audiere_layer {

// A whole sound decoded into memory as floats, one or two channels.
class BufferFeed final : public PcmFeed {
public:
    BufferFeed(std::vector<float> samples, int channels, int rate, std::mutex& mixLock);

    // Tells MixerStream that it can leave out the decode lock.
    bool IsStreamed() const override { return false; }
    bool Mix(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight) override;
    int Position() const override;
    void SetRepeat(bool repeat) override { m_Repeat = repeat; }
    bool Repeat() const override { return m_Repeat; }
    void Fill(int) override {}
    void Seek(int position) override;

private:
    template <int Channels>
    bool MixChannels(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight);

    std::vector<float> m_Samples;
    int m_Channels;
    std::int64_t m_Frames;
    // Belongs to the device, which the owning stream keeps alive longer than this feed.
    std::mutex& m_MixLock;
    // 32.32 fixed point.
    std::uint64_t m_Position = 0;
    bool m_Repeat = false;
};

} // namespace audiere_layer
