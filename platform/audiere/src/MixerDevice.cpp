/*
 * Runs the mixer: a worker thread wakes about every 10 ms to let the streams decode ahead, and Mix
 * sums them into stereo blocks. With an SDL output, the output's callback asks for the blocks;
 * without one, the worker mixes as many frames as the clock says are due and drops them. Streams
 * enter and leave the list through Add and Remove, which take both locks themselves and so must be
 * called with neither held.
 */
#include "MixerDevice.hpp"

#include <algorithm>
#include <utility>

#include <audiere_layer.h>

#include "BufferFeed.hpp"
#include "MixerStream.hpp"
#include "SampleConvert.hpp"
#include "SdlOutput.hpp"
#include "StreamFeed.hpp"

namespace audiere_layer {

namespace {

constexpr auto TickInterval = std::chrono::milliseconds(10);
// The silent device moves on by at most this much per tick, as a real device would
// not play more than its buffer after the program stalled.
constexpr std::int64_t MaxClockStep = MIX_RATE / 2;
constexpr int MixChunk = 256;
constexpr int MaxRate = 384000;

bool Playable(int channels, int rate, audiere::SampleFormat format)
{
    return (channels == 1 || channels == 2) && rate > 0 && rate <= MaxRate &&
           (format == audiere::SF_U8 || format == audiere::SF_S16);
}

} // namespace

MixerDevice* MixerDevice::OpenSdl(std::string& failure)
{
    auto* device = new MixerDevice;
    // The output gets the device while it is opened, because its callback mixes from it.
    device->m_Output = SdlOutput::Open(*device, failure);
    if (!device->m_Output) {
        delete device;
        return nullptr;
    }
    return device;
}

MixerDevice* MixerDevice::OpenSilent(std::string reason)
{
    auto* device = new MixerDevice;
    device->m_SilenceReason = std::move(reason);
    return device;
}

// The worker is the last member, so its thread starts after the locks, the clock and the scratch
// buffer it uses exist.
MixerDevice::MixerDevice()
    : m_ClockStart(std::chrono::steady_clock::now()), m_Scratch(2 * MixChunk), m_Worker([this] { Run(); })
{
}

MixerDevice::~MixerDevice()
{
    // The output goes first, while the streams and locks its callback uses still exist.
    m_Output.reset();
    {
        std::lock_guard lock(m_WorkerLock);
        // Set under the worker's lock, so the change cannot fall between the worker's check and
        // its wait and leave the signal unheard.
        m_Stopping = true;
    }
    m_WorkerSignal.notify_one();
    m_Worker.join();
}

// Does one round of the worker's job on the caller's thread; the decode lock keeps the two apart.
void MixerDevice::update()
{
    std::lock_guard lock(m_DecodeLock);
    Tick();
}

audiere::OutputStream* MixerDevice::openStream(audiere::SampleSource* source)
{
    if (source == nullptr)
        return nullptr;
    try {
        int channels = 0;
        int rate = 0;
        audiere::SampleFormat format = audiere::SF_U8;
        source->getFormat(channels, rate, format);
        if (!Playable(channels, rate, format))
            return nullptr;
        // Building the stream calls Add, which takes the decode lock, so that lock may only be
        // taken afterwards.
        auto stream = std::make_unique<MixerStream>(
            *this, std::make_unique<StreamFeed>(audiere::SampleSourcePtr(source), channels, rate, format, m_MixLock));
        {
            // The inner scope frees the lock before an exception can destroy the stream, whose
            // destructor needs the lock for Remove.
            std::lock_guard lock(m_DecodeLock);
            stream->Fill(PrimeFrames);
        }
        return stream.release();
    } catch (...) {
        return nullptr;
    }
}

audiere::OutputStream* MixerDevice::openBuffer(void* samples, int frame_count, int channel_count, int sample_rate,
                                               audiere::SampleFormat sample_format)
{
    // A null pointer is accepted for an empty sound only.
    if ((samples == nullptr && frame_count != 0) || frame_count < 0 ||
        !Playable(channel_count, sample_rate, sample_format))
        return nullptr;
    try {
        const std::size_t count = static_cast<std::size_t>(frame_count) * channel_count;
        std::vector<float> converted(count);
        // The feed owns this converted copy, so the caller may free its samples after the call.
        ToFloat(samples, count, sample_format, converted.data());
        return std::make_unique<MixerStream>(
                   *this, std::make_unique<BufferFeed>(std::move(converted), channel_count, sample_rate, m_MixLock))
            .release();
    } catch (...) {
        return nullptr;
    }
}

const char* MixerDevice::getName()
{
    return m_Output ? "sdl" : "null";
}

void MixerDevice::Mix(float* out, int frames)
{
    // The streams add to what is in the block, so it has to start at zero.
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    {
        std::lock_guard lock(m_MixLock);
        for (MixerStream* stream : m_Streams)
            stream->MixInto(out, frames);
    }
    // Limits the sum, not the single streams: two at 0.75 give 1.5, which becomes 1. It works on
    // the caller's block alone and needs no lock.
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void MixerDevice::MixForTest(float* out, int frames)
{
    // The exchange lets only the first call pause the output. The flag also keeps Tick from
    // advancing the silent clock.
    if (!m_TestMode.exchange(true) && m_Output)
        m_Output->Pause();
    // Held over all chunks, so the worker cannot decode in between. 600 frames are mixed as 256,
    // 256 and 88, with a fill before each.
    std::lock_guard lock(m_DecodeLock);
    for (int done = 0; done < frames; done += MixChunk) {
        FillAll();
        Mix(out + 2 * static_cast<std::size_t>(done), std::min(MixChunk, frames - done));
    }
}

void MixerDevice::Add(MixerStream* stream)
{
    // FillAll walks the list under the decode lock and Mix under the mix lock, so changing it
    // takes both.
    std::lock_guard decoding(m_DecodeLock);
    std::lock_guard mixing(m_MixLock);
    m_Streams.push_back(stream);
}

void MixerDevice::Remove(MixerStream* stream)
{
    std::lock_guard decoding(m_DecodeLock);
    std::lock_guard mixing(m_MixLock);
    m_Streams.erase(std::remove(m_Streams.begin(), m_Streams.end(), stream), m_Streams.end());
}

void MixerDevice::Run()
{
    std::unique_lock wait(m_WorkerLock);
    while (!m_Stopping) {
        // Released during the tick, so the destructor can set the stop flag without waiting for
        // decoding.
        wait.unlock();
        try {
            std::lock_guard lock(m_DecodeLock);
            Tick();
        } catch (...) {
            // Nothing may end this thread; the next tick tries again.
        }
        wait.lock();
        m_WorkerSignal.wait_for(wait, TickInterval, [this] { return m_Stopping; });
    }
}

void MixerDevice::Tick()
{
    FillAll();
    if (!m_Output && !m_TestMode)
        AdvanceClock();
}

void MixerDevice::FillAll()
{
    for (MixerStream* stream : m_Streams)
        stream->Fill(AllFrames);
}

void MixerDevice::AdvanceClock()
{
    constexpr std::int64_t Second = 1'000'000'000;
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_ClockStart).count();
    // Whole seconds and the rest are scaled apart, because nanoseconds times the rate would
    // overflow 64 bits after about 53 hours. 1.5 seconds give 48000 + 24000 = 72000 frames.
    const std::int64_t target = elapsed / Second * MIX_RATE + elapsed % Second * MIX_RATE / Second;
    std::int64_t due = target - m_ClockFrames;
    if (due > MaxClockStep) {
        // Skipped frames count as played, or they would be due again at the next tick: of 100000
        // due, 76000 are dropped and 24000 mixed.
        m_ClockFrames += due - MaxClockStep;
        due = MaxClockStep;
    }
    while (due > 0) {
        const int frames = static_cast<int>(std::min<std::int64_t>(due, MixChunk));
        // Decodes before each chunk, so a long catch-up does not outrun what was decoded ahead.
        FillAll();
        Mix(m_Scratch.data(), frames);
        due -= frames;
        m_ClockFrames += frames;
    }
}

} // namespace audiere_layer
