#include "BufferFeed.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace audiere_layer {

BufferFeed::BufferFeed(std::vector<float> samples, int channels, int rate, std::mutex& mixLock)
    : PcmFeed(rate, true, static_cast<int>(samples.size() / channels)), m_Samples(std::move(samples)),
      m_Channels(channels), m_Frames(Length()), m_MixLock(mixLock)
{
}

bool BufferFeed::Mix(float* out, int frames, double step, float gainLeft, float gainRight)
{
    return m_Channels == 1 ? MixChannels<1>(out, frames, step, gainLeft, gainRight)
                           : MixChannels<2>(out, frames, step, gainLeft, gainRight);
}

template <int Channels>
bool BufferFeed::MixChannels(float* out, int frames, double step, float gainLeft, float gainRight)
{
    const double length = static_cast<double>(m_Frames);
    double position = m_Position;
    if (position >= length) {
        if (!m_Repeat || m_Frames == 0) {
            m_Position = 0.0;
            return false;
        }
        position = std::fmod(position, length);
    }
    const float* samples = m_Samples.data();
    for (int i = 0; i < frames; ++i) {
        // Linear interpolation towards the next frame; the last one leads into the
        // first when the sound repeats and is held when it does not.
        const std::int64_t index = static_cast<std::int64_t>(position);
        std::int64_t next = index + 1;
        if (next >= m_Frames)
            next = m_Repeat ? 0 : index;
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const float* a = samples + index * Channels;
        const float* b = samples + next * Channels;
        const float left = a[0] + (b[0] - a[0]) * fraction;
        const float right = Channels == 1 ? left : a[1] + (b[1] - a[1]) * fraction;
        out[2 * i] += left * gainLeft;
        out[2 * i + 1] += right * gainRight;
        position += step;
        if (position >= length) {
            if (!m_Repeat) {
                m_Position = 0.0;
                return false;
            }
            position = std::fmod(position, length);
        }
    }
    m_Position = position;
    return true;
}

int BufferFeed::Position() const
{
    return static_cast<int>(m_Position);
}

void BufferFeed::Seek(int position)
{
    std::lock_guard lock(m_MixLock);
    m_Position = static_cast<double>(std::clamp<std::int64_t>(position, 0, m_Frames));
}

} // namespace audiere_layer
