// Mixing 32 playing sounds, as many as the game may have at once: the time to mix
// 10 ms (480 frames) and one 60 Hz frame (800 frames) of output. The sounds are
// spread over the rates and layouts of the game's files, each with its own volume
// and pan, and repeat so that all 32 play throughout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include <audiere.h>
#include <audiere_layer.h>

namespace {

constexpr int SOUNDS = 32;
constexpr int RATES[] = {22050, 44100, 48000, 32000};

std::vector<std::int16_t> Tone(int channels, int rate, int frames)
{
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames * channels; ++i)
        samples.push_back(static_cast<std::int16_t>(8000 * std::sin(i * 2000.0 / rate)));
    return samples;
}

// An endless tone handed out in whatever pieces the stream asks for, so that the
// streamed case measures the ring and not a codec.
class ToneSource final : public audiere::RefImplementation<audiere::SampleSource> {
public:
    ToneSource(int channels, int rate) : m_Channels(channels), m_Rate(rate), m_Tone(Tone(channels, rate, rate)) {}

    void getFormat(int& channel_count, int& sample_rate, audiere::SampleFormat& sample_format) override
    {
        channel_count = m_Channels;
        sample_rate = m_Rate;
        sample_format = audiere::SF_S16;
    }
    int read(int frame_count, void* buffer) override
    {
        auto* out = static_cast<std::int16_t*>(buffer);
        for (std::size_t left = static_cast<std::size_t>(frame_count) * m_Channels; left > 0;) {
            const std::size_t run = std::min(left, m_Tone.size() - m_Next);
            std::copy_n(m_Tone.data() + m_Next, run, out);
            out += run;
            left -= run;
            m_Next = (m_Next + run) % m_Tone.size();
        }
        return frame_count;
    }
    void reset() override { m_Next = 0; }
    bool isSeekable() override { return false; }
    int getLength() override { return 0; }
    void setPosition(int) override {}
    int getPosition() override { return 0; }

private:
    int m_Channels;
    int m_Rate;
    std::vector<std::int16_t> m_Tone;
    std::size_t m_Next = 0;
};

void Mix(benchmark::State& state, bool streamed)
{
    const int frames = static_cast<int>(state.range(0));
    audiere::AudioDevicePtr device(audiere::OpenDevice("null"));
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    audiere_layer::MixForTest(device.get(), out.data(), 0);
    std::vector<audiere::OutputStreamPtr> sounds;
    for (int k = 0; k < SOUNDS; ++k) {
        const int channels = 1 + k % 2;
        const int rate = RATES[k / 2 % 4];
        audiere::OutputStreamPtr sound;
        if (streamed) {
            sound = device->openStream(new ToneSource(channels, rate));
        } else {
            std::vector<std::int16_t> samples = Tone(channels, rate, rate);
            sound = device->openBuffer(samples.data(), rate, channels, rate, audiere::SF_S16);
        }
        sound->setRepeat(true);
        sound->setVolume(0.3f + 0.02f * k);
        sound->setPan(k / 16.0f - 1.0f);
        sound->play();
        sounds.push_back(sound);
    }
    for (auto _ : state) {
        audiere_layer::MixForTest(device.get(), out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(frames == 480 ? "10 ms of output" : frames == 800 ? "1/60 s of output" : "");
}

void BM_MixWhole(benchmark::State& state)
{
    Mix(state, false);
}

void BM_MixStreamed(benchmark::State& state)
{
    Mix(state, true);
}

BENCHMARK(BM_MixWhole)->Arg(480)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixStreamed)->Arg(480)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace
