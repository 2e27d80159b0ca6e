#pragma once

#include <climits>
#include <cstdint>

namespace audiere_layer {

// What a call on the program's thread decodes ahead before it returns: enough to
// start playing; the device's thread decodes the rest.
constexpr int PrimeFrames = 8192;
constexpr int AllFrames = INT_MAX;

// Where an output stream's samples come from: a whole decoded buffer or a source
// decoded ahead into a ring. Each call names the device lock it runs under.
class PcmFeed {
public:
    PcmFeed(const PcmFeed&) = delete;
    PcmFeed& operator=(const PcmFeed&) = delete;
    virtual ~PcmFeed() = default;

    int Rate() const { return m_Rate; }
    bool IsSeekable() const { return m_Seekable; }
    int Length() const { return m_Length; }
    // Whether Fill and Seek decode, so need the decode lock.
    virtual bool IsStreamed() const = 0;

    // Mix lock held. Adds frames stereo output frames, stepping step source frames (32.32
    // fixed point) per output frame; false once the sound has played to its end, after
    // which it counts as back at its start.
    virtual bool Mix(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight) = 0;
    virtual int Position() const = 0;
    virtual void SetRepeat(bool repeat) = 0;
    virtual bool Repeat() const = 0;

    // Decode lock held; these take the mix lock themselves for short moments.
    // Decodes ahead, about frames frames at the most.
    virtual void Fill(int frames) = 0;
    // A negative position resets the source; then primes.
    virtual void Seek(int position) = 0;

protected:
    PcmFeed(int rate, bool seekable, int length) : m_Rate(rate), m_Seekable(seekable), m_Length(length) {}

private:
    int m_Rate;
    bool m_Seekable;
    int m_Length;
};

} // namespace audiere_layer
