/*
 * Decodes a sample source ahead into a ring of float frames and resamples from there into the mix.
 * Fill decodes a chunk without holding the mix lock, then Push copies it into the ring under that
 * lock; Mix drains the ring and leaves the source alone. m_Written and m_Read count frames and are
 * masked only when the ring is accessed, while m_Segments maps them back to source positions. At
 * the sound's end Mix just sets m_RewindPending, and the next Fill rewinds the source.
 */
#include "StreamFeed.hpp"

#include <algorithm>
#include <bit>

#include "MixFrame.hpp"
#include "SampleConvert.hpp"

namespace audiere_layer {

namespace {

// The most frames asked of the source at once; m_Raw and m_Decoded are sized for it.
constexpr int DecodeChunk = 2048;
constexpr int MinimumRing = 4096;

// In frames, a power of two so that m_Mask can wrap an index: a rate of 44100 gives 22050, rounded
// up to 32768; 8000 gives the minimum, 4096.
std::uint64_t RingSize(int rate)
{
    return std::bit_ceil(static_cast<std::uint64_t>(std::max(rate / 2, MinimumRing)));
}

} // namespace

StreamFeed::StreamFeed(const audiere::SampleSourcePtr& source, int channels, int rate, audiere::SampleFormat format,
                       std::mutex& mixLock)
    : PcmFeed(rate, source->isSeekable(), source->isSeekable() ? source->getLength() : 0), m_Source(source),
      m_Channels(channels), m_Format(format), m_MixLock(mixLock),
      m_Ring(RingSize(rate) * static_cast<std::uint64_t>(channels)), m_Mask(RingSize(rate) - 1),
      m_Raw(static_cast<std::size_t>(DecodeChunk) * channels * audiere::GetSampleSize(format)),
      m_Decoded(static_cast<std::size_t>(DecodeChunk) * channels)
{
    // A seekable source may be handed over partway through, so positions count from where it
    // stands.
    m_DecodePosition = IsSeekable() ? source->getPosition() : 0;
    m_Segments.push_back({0, 0, m_DecodePosition});
}

bool StreamFeed::Mix(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight)
{
    // The sound has ended and the source is not yet rewound: nothing to play until Restart clears
    // the flag.
    if (m_RewindPending)
        return false;
    return m_Channels == 1 ? MixChannels<1>(out, frames, step, gainLeft, gainRight)
                           : MixChannels<2>(out, frames, step, gainLeft, gainRight);
}

template <int Channels>
bool StreamFeed::MixChannels(float* out, int frames, std::uint64_t step, float gainLeft, float gainRight)
{
    const float* ring = m_Ring.data();
    int i = 0;
    while (i < frames) {
        const std::uint64_t available = m_Written - m_Read;
        std::uint64_t position = m_Fraction;
        if (available >= 2) {
            // Frames before the last one in the ring have a next frame to interpolate towards.
            const int run = StepsBelow(position, (available - 1) << FractionBits, step, frames - i);
            // With 3 frames available the run covers positions below 2.0: frames 0 and 1 are
            // interpolated, and frame 2 serves only as a neighbour.
            for (int k = 0; k < run; ++k, ++i) {
                const std::uint64_t index = m_Read + (position >> FractionBits);
                MixFrame<Channels>(out + 2 * i, ring + (index & m_Mask) * Channels,
                                   ring + ((index + 1) & m_Mask) * Channels, Fraction(position), gainLeft, gainRight);
                position += step;
            }
        } else if (available == 1 && m_Ended) {
            // The last frame of the sound is held.
            const float* a = ring + (m_Read & m_Mask) * Channels;
            MixFrame<Channels>(out + 2 * i, a, a, Fraction(position), gainLeft, gainRight);
            position += step;
            ++i;
        } else {
            break; // the decoder is behind: silence until it catches up
        }
        const std::uint64_t advance = position >> FractionBits;
        // A step of more than one frame can jump past what is written. m_Read must not pass
        // m_Written, or the unsigned difference between them would wrap to a huge count.
        if (advance > m_Written - m_Read) {
            m_Read = m_Written;
            m_Fraction = 0;
        } else {
            m_Read += advance;
            m_Fraction = position & FractionMask;
        }
    }
    // m_Ended alone is not enough: the frames still in the ring have to be played first.
    if (m_Ended && m_Read == m_Written) {
        m_RewindPending = true;
        m_Fraction = 0;
        return false;
    }
    // Also true when the ring ran dry, so a late decoder is not taken for the end of the sound.
    return true;
}

std::deque<StreamFeed::SEGMENT>::const_iterator StreamFeed::ReaderSegment() const
{
    for (auto s = m_Segments.begin(); s != m_Segments.end(); ++s) {
        if (m_Read < s->ringStart + s->count)
            return s;
    }
    // The reader has caught up with everything written: the last segment then gives the position
    // just after its last frame. m_Segments never gets empty, so there is one.
    return std::prev(m_Segments.end());
}

int StreamFeed::Position() const
{
    if (m_RewindPending)
        return 0;
    const SEGMENT& segment = *ReaderSegment();
    // With a segment starting at ring frame 10000 and source frame 0, a reader at 10500 is at
    // source frame 500.
    return static_cast<int>(segment.sourceStart + static_cast<std::int64_t>(m_Read - segment.ringStart));
}

void StreamFeed::SetRepeat(bool repeat)
{
    m_Repeat = repeat;
    if (repeat) {
        // The decoder stopped at the end; with repeat it goes on from the start.
        if (!m_RewindPending)
            m_Ended = false;
        return;
    }
    // Every segment after the reader's begins a further pass: the sound now ends with this one.
    const auto next = std::next(ReaderSegment());
    // No further pass is decoded yet: Fill will set m_Ended itself when the source runs out.
    if (next == m_Segments.end())
        return;
    // Pulling m_Written back discards the later passes: with segments 0-999 and 1000-1399 and the
    // reader at 700, it goes from 1400 to 1000.
    m_Written = next->ringStart;
    m_Segments.erase(next, m_Segments.end());
    m_Ended = true;
    m_PassesDropped = true;
}

void StreamFeed::Fill(int frames)
{
    bool rewind;
    {
        // The lock is let go before Restart, which takes the same non-recursive mutex.
        std::lock_guard lock(m_MixLock);
        rewind = m_RewindPending;
    }
    if (rewind)
        Restart(-1);
    // The limit is checked between chunks, so Fill(5000) can decode 6144 frames, three chunks of
    // 2048.
    for (int decoded = 0; decoded < frames;) {
        std::uint64_t room;
        bool repeat;
        bool ended;
        {
            std::lock_guard lock(m_MixLock);
            if (m_PassesDropped) {
                // Should repeat come back, the next pass starts from the source's start.
                m_PassesDropped = false;
                m_SourceAtEnd = true;
                m_EmptyPass = false;
            }
            ended = m_Ended;
            // Once the lock is released room can only grow, as the mixer reads on or SetRepeat
            // drops passes, so the chunk chosen below still fits when it is pushed.
            room = m_Mask + 1 - (m_Written - m_Read);
            repeat = m_Repeat;
        }
        if (ended)
            return;
        if (m_SourceAtEnd) {
            // m_EmptyPass stops a repeating source that yields no frames from being reset forever.
            if (!repeat || m_EmptyPass || m_SourceFailed) {
                std::lock_guard lock(m_MixLock);
                m_Ended = true;
                return;
            }
            try {
                m_Source->reset();
            } catch (...) {
                m_SourceFailed = true;
                // m_SourceAtEnd is still set, so the next round takes the failure branch above and
                // ends the sound.
                continue;
            }
            m_DecodePosition = 0;
            m_SourceAtEnd = false;
            m_EmptyPass = true;
            continue;
        }
        // The ring is full, which is how Fill(AllFrames) normally stops in a long sound.
        if (room == 0)
            return;
        const int wanted = static_cast<int>(std::min<std::uint64_t>(room, DecodeChunk));
        const int got = Decode(wanted);
        if (got > 0) {
            Push(got);
            m_EmptyPass = false;
            decoded += got;
        }
        // Sources give fewer frames than asked for only at their end.
        if (got < wanted)
            m_SourceAtEnd = true;
    }
}

void StreamFeed::Seek(int position)
{
    Restart(position);
    // The ring is empty after Restart; priming it lets the mixer start at once.
    Fill(PrimeFrames);
}

// The source is moved before the mix lock is taken, so a slow seek does not hold up the audio
// thread; the mixer's state is then replaced in one go.
void StreamFeed::Restart(int position)
{
    m_SourceFailed = false;
    std::int64_t start = 0;
    try {
        if (position < 0)
            m_Source->reset();
        else
            m_Source->setPosition(position);
        start = IsSeekable() ? m_Source->getPosition() : 0;
    } catch (...) {
        m_SourceFailed = true;
    }
    m_DecodePosition = start;
    // After a failure the source counts as ended, so the next Fill marks the empty ring as ended
    // too.
    m_SourceAtEnd = m_SourceFailed;
    m_EmptyPass = false;
    std::lock_guard lock(m_MixLock);
    m_Written = 0;
    m_Read = 0;
    m_Fraction = 0;
    m_Segments.assign(1, {0, 0, start});
    m_Ended = false;
    m_RewindPending = false;
    m_PassesDropped = false;
}

int StreamFeed::Decode(int frames)
{
    if (m_SourceFailed)
        return 0;
    int got = 0;
    try {
        // Clamped so that a negative count or one beyond the request cannot run past m_Raw and
        // m_Decoded.
        got = std::clamp(m_Source->read(frames, m_Raw.data()), 0, frames);
    } catch (...) {
        m_SourceFailed = true;
        return 0;
    }
    ToFloat(m_Raw.data(), static_cast<std::size_t>(got) * m_Channels, m_Format, m_Decoded.data());
    return got;
}

void StreamFeed::Push(int frames)
{
    const std::uint64_t size = m_Mask + 1;
    std::lock_guard lock(m_MixLock);
    // SetRepeat may have cut the later passes while this chunk was being decoded; its frames
    // belong to such a pass and are thrown away.
    if (m_Ended || m_PassesDropped)
        return;
    const std::uint64_t start = m_Written & m_Mask;
    // The copy may wrap: in a ring of 4096, 2048 frames starting at 3000 go as 1096 at the end and
    // 952 at the front.
    const std::uint64_t first = std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), size - start);
    std::copy_n(m_Decoded.data(), first * m_Channels, m_Ring.data() + start * m_Channels);
    std::copy_n(m_Decoded.data() + first * m_Channels, (frames - first) * m_Channels, m_Ring.data());

    SEGMENT& last = m_Segments.back();
    // The last segment grows only if the chunk follows it in both the ring and the source; after a
    // loop the source position is back at 0, so a new one begins.
    if (last.ringStart + last.count == m_Written && last.sourceStart + static_cast<std::int64_t>(last.count) == m_DecodePosition)
        last.count += static_cast<std::uint64_t>(frames);
    else
        m_Segments.push_back({m_Written, static_cast<std::uint64_t>(frames), m_DecodePosition});
    // Segments the reader has left are dropped, but one is always kept for ReaderSegment.
    while (m_Segments.size() > 1 && m_Segments.front().ringStart + m_Segments.front().count <= m_Read)
        m_Segments.pop_front();
    m_Written += static_cast<std::uint64_t>(frames);
    m_DecodePosition += frames;
}

} // namespace audiere_layer
