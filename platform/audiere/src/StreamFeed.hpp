#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include <audiere.h>

#include "PcmFeed.hpp"

namespace audiere_layer {

// A source decoded ahead, outside the audio callback, into a ring of float frames
// that the mixer drains. The ring holds about half a second.
class StreamFeed final : public PcmFeed {
public:
    // The format must be one the mixer takes: one or two channels, a positive rate.
    StreamFeed(const audiere::SampleSourcePtr& source, int channels, int rate, audiere::SampleFormat format,
               std::mutex& mixLock);

    bool IsStreamed() const override { return true; }
    bool Mix(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight) override;
    int Position() const override;
    void SetRepeat(bool repeat) override;
    bool Repeat() const override { return m_Repeat; }
    void Fill(int frames) override;
    void Seek(int position) override;

private:
    // A run of ring frames decoded from consecutive source frames; a loop back to the
    // start or a seek begins a new one. They give the position of the ring's reader.
    struct SEGMENT {
        std::uint64_t ringStart;
        std::uint64_t count;
        std::int64_t sourceStart;
    };

    template <int Channels>
    bool MixChannels(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight);
    // Mix lock held: the segment the reader is in.
    std::deque<SEGMENT>::const_iterator ReaderSegment() const;
    // Decode lock held: repositions the source (negative: reset) and empties the ring.
    void Restart(int position);
    // Decode lock held: reads up to frames frames into m_Decoded; 0 at the end or when the source failed.
    int Decode(int frames);
    // Hands decoded frames to the mixer, unless the ring changed under the decoder meanwhile.
    void Push(int frames);

    audiere::SampleSourcePtr m_Source;
    int m_Channels;
    audiere::SampleFormat m_Format;
    std::mutex& m_MixLock;

    // Under the mix lock.
    std::vector<float> m_Ring;
    std::uint64_t m_Mask;
    std::uint64_t m_Written = 0;
    std::uint64_t m_Read = 0;
    // Of the frame after m_Read, 32.32 fixed point.
    std::uint64_t m_Fraction = 0;
    std::deque<SEGMENT> m_Segments;
    bool m_Repeat = false;
    // Every frame of the sound is in the ring: the sound ends when the reader gets there.
    bool m_Ended = false;
    // The sound played to its end; the decoder still has to bring the source back to its start.
    bool m_RewindPending = false;
    // Repeat went off and the passes decoded beyond the current one were dropped: the
    // source is somewhere in a pass that will not play.
    bool m_PassesDropped = false;

    // Under the decode lock.
    std::int64_t m_DecodePosition = 0;
    bool m_SourceAtEnd = false;
    // Nothing was read since the source last went back to its start: an empty sound does not loop.
    bool m_EmptyPass = false;
    bool m_SourceFailed = false;
    std::vector<unsigned char> m_Raw;
    std::vector<float> m_Decoded;
};

} // namespace audiere_layer
