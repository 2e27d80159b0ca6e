/*
 * Joins the program's calls on a playing sound with the device's threads. The calls change the
 * state under the mix lock, and MixInto reads it there when the device mixes, turning pitch and
 * volume into a step and two gains for the feed. Calls that make the feed decode or seek take the
 * decode lock first if it is a streamed one. When the feed reports its end, the stream stops
 * itself.
 */
#include "MixerStream.hpp"

#include <algorithm>
#include <utility>

#include <audiere_layer.h>

#include "MixFrame.hpp"
#include "MixerDevice.hpp"

namespace audiere_layer {

MixerStream::MixerStream(MixerDevice& device, std::unique_ptr<PcmFeed> feed) : m_Device(&device), m_Feed(std::move(feed))
{
    m_Device->Add(this);
}

MixerStream::~MixerStream()
{
    // Once this returns, neither the mixer nor the worker can reach the stream, and the feed can
    // be destroyed.
    m_Device->Remove(this);
}

void MixerStream::play()
{
    {
        // Decoded ahead before it starts, and brought back to the start after it ended.
        auto decoding = LockDecoding();
        // The decode lock is released again before the mix lock is taken, so the mixer never waits
        // for this decoding.
        m_Feed->Fill(PrimeFrames);
    }
    std::lock_guard lock(m_Device->MixLock());
    m_Playing = true;
}

void MixerStream::stop()
{
    std::lock_guard lock(m_Device->MixLock());
    m_Playing = false;
}

bool MixerStream::isPlaying()
{
    std::lock_guard lock(m_Device->MixLock());
    return m_Playing;
}

void MixerStream::reset()
{
    auto decoding = LockDecoding();
    // Below every position setPosition passes on; a BufferFeed clamps it to the first frame. The
    // mix lock is not held here because the feed's Seek takes it.
    m_Feed->Seek(-1);
}

void MixerStream::setRepeat(bool repeat)
{
    std::lock_guard lock(m_Device->MixLock());
    m_Feed->SetRepeat(repeat);
}

bool MixerStream::getRepeat()
{
    std::lock_guard lock(m_Device->MixLock());
    return m_Feed->Repeat();
}

void MixerStream::setVolume(float volume)
{
    std::lock_guard lock(m_Device->MixLock());
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    UpdateGains();
}

float MixerStream::getVolume()
{
    std::lock_guard lock(m_Device->MixLock());
    return m_Volume;
}

void MixerStream::setPan(float pan)
{
    std::lock_guard lock(m_Device->MixLock());
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    UpdateGains();
}

float MixerStream::getPan()
{
    std::lock_guard lock(m_Device->MixLock());
    return m_Pan;
}

void MixerStream::setPitchShift(float shift)
{
    std::lock_guard lock(m_Device->MixLock());
    // Half to double speed. The lower limit also keeps the step in MixInto above zero, which
    // StepsBelow divides by.
    m_PitchShift = std::clamp(shift, 0.5f, 2.0f);
}

float MixerStream::getPitchShift()
{
    std::lock_guard lock(m_Device->MixLock());
    return m_PitchShift;
}

bool MixerStream::isSeekable()
{
    return m_Feed->IsSeekable();
}

int MixerStream::getLength()
{
    return m_Feed->Length();
}

void MixerStream::setPosition(int position)
{
    if (!m_Feed->IsSeekable())
        return;
    auto decoding = LockDecoding();
    // Negative positions become 0, so they cannot be mistaken for the -1 of reset.
    m_Feed->Seek(std::max(position, 0));
}

int MixerStream::getPosition()
{
    std::lock_guard lock(m_Device->MixLock());
    return m_Feed->Position();
}

void MixerStream::MixInto(float* out, int frames)
{
    if (!m_Playing)
        return;
    // Source frames per output frame: a 44100 Hz sound moves on by 0.91875, a 24000 Hz sound with
    // a shift of 2 by exactly 1.
    const std::uint64_t step = FixedStep(static_cast<double>(m_Feed->Rate()) / MIX_RATE * m_PitchShift);
    if (!m_Feed->Mix(out, frames, step, m_GainLeft, m_GainRight))
        m_Playing = false;
}

void MixerStream::Fill(int frames)
{
    m_Feed->Fill(frames);
}

std::unique_lock<std::mutex> MixerStream::LockDecoding()
{
    // A feed in memory never decodes, so its calls need not wait for other streams' decoding.
    if (!m_Feed->IsStreamed())
        return {};
    return std::unique_lock(m_Device->DecodeLock());
}

// Must follow each change of volume or pan, since MixInto reads only the gains. Volume 0.8 with
// pan 0.5 gives 0.4 left and 0.8 right.
void MixerStream::UpdateGains()
{
    // A balance: the far side fades, the near side stays at the stream's volume.
    m_GainLeft = m_Volume * (m_Pan > 0.0f ? 1.0f - m_Pan : 1.0f);
    m_GainRight = m_Volume * (m_Pan < 0.0f ? 1.0f + m_Pan : 1.0f);
}

} // namespace audiere_layer
