#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <audiere.h>

namespace audiere_layer {

class MixerStream;
class SdlOutput;

// The audio device: mixes its streams at 48 kHz stereo float, either for the system's
// output through SDL or for nothing (the silent device, whose streams still move on
// with the clock). A thread of its own decodes the streams ahead.
//
// Two locks: the decode lock serialises every use of the streams' sources and the
// list of streams; the mix lock guards what the audio callback reads, and is held
// only for short moments. The decode lock is always taken first.
class MixerDevice final : public audiere::RefImplementation<audiere::AudioDevice> {
public:
    // Null when the system has no audio output to open, with the reason in failure.
    static MixerDevice* OpenSdl(std::string& failure);
    // The reason is why the device is silent: empty when silence was asked for.
    static MixerDevice* OpenSilent(std::string reason = {});

    void update() override;
    audiere::OutputStream* openStream(audiere::SampleSource* source) override;
    audiere::OutputStream* openBuffer(void* samples, int frame_count, int channel_count, int sample_rate,
                                      audiere::SampleFormat sample_format) override;
    const char* getName() override;
    // Why a silent device stands in for the system's output; empty otherwise.
    const std::string& GetSilenceReason() const { return m_SilenceReason; }

    // The output's callback: frames stereo frames of the mix.
    void Mix(float* out, int frames);
    void MixForTest(float* out, int frames);

    std::mutex& DecodeLock() { return m_DecodeLock; }
    std::mutex& MixLock() { return m_MixLock; }
    void Add(MixerStream* stream);
    void Remove(MixerStream* stream);

private:
    MixerDevice();
    ~MixerDevice() override;

    void Run();
    // Decode lock held: decodes ahead and, when silent, moves the streams on with the clock.
    void Tick();
    void FillAll();
    void AdvanceClock();

    std::mutex m_DecodeLock;
    std::mutex m_MixLock;
    std::vector<MixerStream*> m_Streams;
    std::unique_ptr<SdlOutput> m_Output;
    std::string m_SilenceReason;
    std::atomic<bool> m_TestMode{false};

    // The silent device's clock, under the decode lock.
    std::chrono::steady_clock::time_point m_ClockStart;
    std::int64_t m_ClockFrames = 0;
    std::vector<float> m_Scratch;

    std::mutex m_WorkerLock;
    std::condition_variable m_WorkerSignal;
    bool m_Stopping = false;
    std::thread m_Worker;
};

} // namespace audiere_layer
