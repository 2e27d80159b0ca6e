/*
 * Checks what the mixer puts out, frame by frame. Sounds are built in memory as WAV or Ogg data,
 * opened on a device, started, and pulled through MixFrames, which returns left and right floats
 * in turn. Apart from the last test, time moves only by the frames mixed, so positions and ends
 * can be checked to the frame. The MixerModes tests run once with whole sounds and once with
 * streamed ones; the plain Mixer tests choose for themselves. Ramp gives the samples for a file
 * and RampValue the float expected at a frame of it.
 */
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <audiere.h>
#include <audiere_layer.h>

#include "AudioFixtures.hpp"

namespace {

using audieretest::MakeOgg;
using audieretest::MakeWav;
using audieretest::MemoryFile;
using audieretest::MixFrames;
using audieretest::OpenMemorySound;
using audieretest::SampleValue;

// A sound written at this rate needs no resampling, which is why many tests below compare floats
// exactly, without a tolerance.
constexpr int MixRate = audiere_layer::MIX_RATE;

// 16-bit mono, 48 kHz: one frame of the sound per frame of the mix.
std::vector<int> Ramp(int frames, int step = 100)
{
    // Values begin at step, not 0, so the first frame differs from silence. They wrap like 16-bit
    // integers: with step 100, frame 327 gives 32800, which becomes 32800 - 65536 = -32736.
    std::vector<int> samples;
    for (int i = 0; i < frames; ++i)
        samples.push_back(((i + 1) * step) % 65536 - (((i + 1) * step) % 65536 >= 32768 ? 65536 : 0));
    return samples;
}

float RampValue(int frame, int step = 100)
{
    return SampleValue(16, Ramp(frame + 1, step)[frame]);
}

// Whole sounds and streamed sounds must behave the same.
class MixerModes : public testing::TestWithParam<bool> {
protected:
    bool Streaming() const { return GetParam(); }
    audiere::OutputStreamPtr Open(const std::string& file) { return OpenMemorySound(m_Device, file, Streaming()); }
    std::vector<float> Mix(int frames) { return MixFrames(m_Device, frames); }

    audiere::AudioDevicePtr m_Device{audieretest::OpenTestDevice()};
};

INSTANTIATE_TEST_SUITE_P(Mixer, MixerModes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Streamed" : "Whole"; });

TEST_P(MixerModes, PlaysToTheEndThenStopsBackAtTheStart)
{
    audiere::OutputStreamPtr sound = Open(MakeWav(1, MixRate, 16, Ramp(100)));
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->isPlaying());
    // 50 frames of silence are 100 zeros, two per frame. The position must not move either, or the
    // first round below would start late.
    EXPECT_EQ(Mix(50), std::vector<float>(100, 0.0f)) << "nothing plays before play()";

    // The second round calls play() without reset(), so it passes only if reaching the end has put
    // the position back to 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sound->play();
        EXPECT_TRUE(sound->isPlaying());
        const std::vector<float> out = Mix(300);
        for (int i = 0; i < 300; ++i) {
            const float expected = i < 100 ? RampValue(i) : 0.0f;
            ASSERT_EQ(out[2 * i], expected) << i;
            ASSERT_EQ(out[2 * i + 1], expected) << i;
        }
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_EQ(sound->getPosition(), 0);
    }
}

TEST_P(MixerModes, RepeatLoopsUntilItIsTurnedOff)
{
    audiere::OutputStreamPtr sound = Open(MakeWav(1, MixRate, 16, Ramp(100)));
    ASSERT_TRUE(sound);
    sound->setRepeat(true);
    EXPECT_TRUE(sound->getRepeat());
    sound->play();
    // 250 frames are two passes of 100 and half of a third. The position below is 50 because it
    // counts within the pass.
    std::vector<float> out = Mix(250);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(out[2 * i], RampValue(i % 100)) << i;
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 50);

    // Without repeat the current pass is the last.
    sound->setRepeat(false);
    out = Mix(100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out[2 * i], i < 50 ? RampValue(50 + i) : 0.0f) << i;
    EXPECT_FALSE(sound->isPlaying());

    // Repeat turned back on in the last pass goes on from the start.
    sound->play();
    // Moves into the pass before repeat goes off and on again. The next 150 frames must then run
    // from 30 to 99 and on from 0 to 79.
    Mix(30);
    sound->setRepeat(false);
    sound->setRepeat(true);
    out = Mix(150);
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(out[2 * i], RampValue((30 + i) % 100)) << i;
}

TEST_P(MixerModes, StopPausesAndResetRewinds)
{
    audiere::OutputStreamPtr sound = Open(MakeWav(1, MixRate, 16, Ramp(1000)));
    ASSERT_TRUE(sound);
    sound->play();
    Mix(30);
    sound->stop();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(Mix(20), std::vector<float>(40, 0.0f));
    EXPECT_EQ(sound->getPosition(), 30);

    sound->play();
    std::vector<float> out = Mix(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[2 * i], RampValue(30 + i));

    // reset() changes the position but not the playing state: here the sound goes on from 0, and
    // below, after stop(), it stays stopped.
    sound->reset();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 0);
    out = Mix(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[2 * i], RampValue(i));

    sound->stop();
    sound->reset();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 0);
}

TEST_P(MixerModes, VolumeAndPanScaleTheChannels)
{
    // Left 0.25, right -0.5.
    const std::string stereo = MakeWav(2, MixRate, 16, std::vector<int>{8192, -16384, 8192, -16384, 8192, -16384});
    const std::string mono = MakeWav(1, MixRate, 16, std::vector<int>(3, 8192));
    struct CASE {
        float volume;
        float pan;
        float storedVolume;
        float storedPan;
        float left; // gain of the left channel
        float right;
    };
    // Pan only lowers the channel on the far side: left is volume * (1 - pan) for a positive pan,
    // right is volume * (1 + pan) for a negative one. So volume 0.8 with pan 0.5 gives 0.4 on the
    // left and 0.8 on the right. Volume is held to 0..1 and pan to -1..1: 2 and 3 are stored as 1
    // and 1.
    const CASE cases[] = {
        {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},     {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f},
        {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f},   {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
        {0.8f, 0.5f, 0.8f, 0.5f, 0.4f, 0.8f},     {0.8f, -0.25f, 0.8f, -0.25f, 0.8f, 0.6f},
        {2.0f, 3.0f, 1.0f, 1.0f, 0.0f, 1.0f},     {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {0.5f, -7.0f, 0.5f, -1.0f, 0.5f, 0.0f},
    };
    for (const CASE& c : cases) {
        for (const std::string* file : {&stereo, &mono}) {
            const bool isStereo = file == &stereo;
            SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan << (isStereo ? " stereo" : " mono"));
            audiere::OutputStreamPtr sound = Open(*file);
            ASSERT_TRUE(sound);
            sound->setVolume(c.volume);
            sound->setPan(c.pan);
            EXPECT_EQ(sound->getVolume(), c.storedVolume);
            EXPECT_EQ(sound->getPan(), c.storedPan);
            sound->play();
            const std::vector<float> out = Mix(2);
            const float left = 0.25f;
            const float right = isStereo ? -0.5f : 0.25f;
            EXPECT_NEAR(out[0], left * c.left, 1e-6f);
            EXPECT_NEAR(out[1], right * c.right, 1e-6f);
        }
    }
}

TEST_P(MixerModes, StreamsAddUpAndTheMixIsClipped)
{
    const std::string half = MakeWav(2, MixRate, 16, std::vector<int>(20, 16384));
    const std::string quarter = MakeWav(2, MixRate, 16, std::vector<int>(20, -8192));
    const std::string low = MakeWav(2, MixRate, 16, std::vector<int>(20, -32768));
    audiere::OutputStreamPtr a = Open(half);
    audiere::OutputStreamPtr b = Open(quarter);
    a->play();
    b->play();
    EXPECT_EQ(Mix(1)[0], 0.25f);

    audiere::OutputStreamPtr c = Open(half);
    audiere::OutputStreamPtr d = Open(half);
    b->stop();
    c->play();
    d->play();
    EXPECT_EQ(Mix(1)[0], 1.0f) << "1.5 clipped";

    a->stop();
    c->stop();
    d->stop();
    // The positive sounds are stopped first, so only two sounds at -1.0 are summed and the lower
    // limit is reached.
    audiere::OutputStreamPtr e = Open(low);
    audiere::OutputStreamPtr f = Open(low);
    e->play();
    f->play();
    EXPECT_EQ(Mix(1)[1], -1.0f) << "-2 clipped";
}

TEST_P(MixerModes, ResamplesToTheMixRate)
{
    struct CASE {
        int channels;
        int rate;
        int bits;
    };
    const CASE cases[] = {{1, 22050, 16}, {2, 44100, 16}, {1, 32000, 8}, {2, 11025, 8}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels " << c.rate << " Hz " << c.bits << " bits");
        // A straight line, which linear interpolation keeps exactly.
        const int frames = c.bits == 8 ? 200 : 2000;
        // 8-bit samples must stay within 0..255: the largest is 20 + 199 + 10 = 229, hence the
        // shorter sound. In 16 bits the left runs from 0 to 19990 and the right from -10000 to
        // 9990.
        std::vector<int> samples;
        for (int i = 0; i < frames; ++i) {
            for (int ch = 0; ch < c.channels; ++ch)
                samples.push_back(c.bits == 8 ? 20 + i + 10 * ch : i * 10 - 10000 * ch);
        }
        // The expected value at a fractional source frame. One 8-bit step is 1/128, one 16-bit
        // step 1/32768, and ch shifts the line so that swapped channels show.
        const auto line = [&](double frame, int ch) {
            return c.bits == 8 ? SampleValue(8, 20 + 10 * ch) + frame / 128.0 : (frame * 10.0 - 10000.0 * ch) / 32768.0;
        };
        audiere::OutputStreamPtr sound = Open(MakeWav(c.channels, c.rate, c.bits, samples));
        ASSERT_TRUE(sound);
        sound->play();
        // For 2000 frames at 22050 Hz this is 2000 * 48000 / 22050 = 4353.7, rounded up to 4354.
        const int expectedFrames = static_cast<int>(std::ceil(frames * static_cast<double>(MixRate) / c.rate));
        const std::vector<float> out = Mix(expectedFrames + 10);
        const double step = static_cast<double>(c.rate) / MixRate;
        for (int i = 0; i < expectedFrames - 1; ++i) {
            // After the last source frame there is nothing to interpolate towards, so its value
            // must hold: at 22050 Hz, mixed frame 4352 falls on 1999.2 and is compared with frame
            // 1999.
            const double at = std::min(i * step, frames - 1.0);
            ASSERT_NEAR(out[2 * i], line(at, 0), 1e-4) << i;
            ASSERT_NEAR(out[2 * i + 1], line(at, c.channels - 1), 1e-4) << i;
        }
        // The last frame may come once more or once less as positions add up.
        for (int i = expectedFrames + 1; i < expectedFrames + 10; ++i)
            ASSERT_EQ(out[2 * i], 0.0f) << i;
        EXPECT_FALSE(sound->isPlaying());
    }
}

TEST_P(MixerModes, PitchShiftChangesTheRate)
{
    // With step 20 the ramp peaks at 20000 and does not wrap, so the mean of two neighbours is
    // meaningful.
    audiere::OutputStreamPtr sound = Open(MakeWav(1, MixRate, 16, Ramp(1000, 20)));
    ASSERT_TRUE(sound);
    sound->setPitchShift(2.0f);
    EXPECT_EQ(sound->getPitchShift(), 2.0f);
    sound->play();
    std::vector<float> out = Mix(100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out[2 * i], RampValue(2 * i, 20)) << i;
    EXPECT_EQ(sound->getPosition(), 200);

    // 0.1 is raised to the lower limit of 0.5; 5.0 further down is cut to the upper limit of 2.0.
    sound->setPitchShift(0.1f);
    EXPECT_EQ(sound->getPitchShift(), 0.5f);
    // At half pitch even frames fall on a source frame and odd ones halfway between two: for i = 3
    // the mean of frames 201 and 202 is expected. 100 mixed frames cover 50 source frames.
    out = Mix(100);
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR(out[2 * i], (RampValue(200 + i / 2, 20) + RampValue(200 + (i + 1) / 2, 20)) / 2, 1e-6f) << i;
    EXPECT_EQ(sound->getPosition(), 250);
    sound->setPitchShift(5.0f);
    EXPECT_EQ(sound->getPitchShift(), 2.0f);
}

TEST_P(MixerModes, PositionsAreFramesOfTheSound)
{
    audiere::OutputStreamPtr sound = Open(MakeWav(2, 22050, 16, std::vector<int>(2 * 1000, 1000)));
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->isSeekable());
    EXPECT_EQ(sound->getLength(), 1000);
    EXPECT_EQ(sound->getPosition(), 0);

    sound->setPosition(500);
    EXPECT_EQ(sound->getPosition(), 500);
    sound->play();
    // The position drops the fraction: 500 + 220.5 is reported as 720.
    Mix(480);
    // 480 frames at 48 kHz are 220.5 frames at 22050 Hz.
    EXPECT_EQ(sound->getPosition(), 720);
    sound->setPosition(-5);
    EXPECT_EQ(sound->getPosition(), 0);
    EXPECT_TRUE(sound->isPlaying());

    // The ten frames left last about 22 mixed frames, so mixing 100 runs past the end.
    sound->setPosition(990);
    Mix(100);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPosition(), 0);
    // Past the end: it ends at once when played.
    sound->setPosition(5000);
    sound->play();
    EXPECT_EQ(Mix(10), std::vector<float>(20, 0.0f));
    EXPECT_FALSE(sound->isPlaying());
}

TEST_P(MixerModes, ThirtyTwoSoundsPlayAtOnce)
{
    std::vector<audiere::OutputStreamPtr> sounds;
    for (int k = 0; k < 32; ++k) {
        // Multiples of 1/2048: every sum is exact.
        sounds.push_back(Open(MakeWav(1, k % 2 == 0 ? MixRate : 24000, 16, std::vector<int>(4000, (k + 1) * 16))));
        ASSERT_TRUE(sounds.back());
        sounds.back()->play();
    }
    // Sound k has the level (k + 1) * 16 / 32768 = (k + 1) / 2048, and 1 + 2 + ... + 32 = 528. The
    // levels are constant, so resampling keeps them exact. The shortest sounds last 4000 mixed
    // frames, so none ends here.
    std::vector<float> out = Mix(3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(out[2 * i], 528.0f / 2048.0f) << i;
    for (const auto& sound : sounds)
        EXPECT_TRUE(sound->isPlaying());

    // Of the half left playing, the 48 kHz ones end 1000 frames on, the 24 kHz ones 5000 frames on.
    float all = 0;
    float slow = 0;
    // Sounds 0 to 15 stop, leaving the levels 17 to 32 with the sum 392 / 2048. Odd k are the 24
    // kHz sounds: 18 + 20 + ... + 32 = 200, so slow becomes 200 / 2048.
    for (int k = 16; k < 32; ++k) {
        sounds[k - 16]->stop();
        all += (k + 1) / 2048.0f;
        slow += k % 2 == 0 ? 0.0f : (k + 1) / 2048.0f;
    }
    out = Mix(2000);
    EXPECT_EQ(out[0], all);
    // Frame 999 is the last with the 48 kHz sounds and frame 1000 the first without them, so an
    // end one frame off fails.
    EXPECT_EQ(out[2 * 999], all);
    EXPECT_EQ(out[2 * 1000], slow);
    EXPECT_EQ(out[2 * 1999], slow);
}

TEST_P(MixerModes, SoundsKeepTheirDeviceAlive)
{
    audiere::OutputStreamPtr sound = Open(MakeWav(1, MixRate, 16, Ramp(100)));
    ASSERT_TRUE(sound);
    // Drops the fixture's reference, so the sound has to hold one of its own. With a plain pointer
    // the calls below could reach a destroyed device.
    m_Device = nullptr;
    sound->setRepeat(true);
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    sound->setPosition(10);
    EXPECT_EQ(sound->getLength(), 100);
}

TEST(Mixer, LongStreamedSoundsPassThroughTheRingExactly)
{
    audiere::AudioDevicePtr device(audieretest::OpenTestDevice());
    // Longer than the stream's ring, stereo.
    const int frames = 100000;
    // The left channel repeats after 30000 frames and the right after 20000, so a lost, doubled or
    // shifted block shows in at least one of them unless it is a multiple of 60000.
    std::vector<int> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(i % 30000);
        samples.push_back(-(i % 20000));
    }
    audiere::OutputStreamPtr sound = OpenMemorySound(device, MakeWav(2, MixRate, 16, samples), true);
    ASSERT_TRUE(sound);
    sound->setRepeat(true);
    sound->play();
    // The extra 5000 frames cross the loop point, where the left channel must fall from 9999 to 0
    // and not go on to 10000.
    const std::vector<float> out = MixFrames(device, frames + 5000);
    for (int i = 0; i < frames + 5000; ++i) {
        ASSERT_EQ(out[2 * i], SampleValue(16, samples[2 * (i % frames)])) << i;
        ASSERT_EQ(out[2 * i + 1], SampleValue(16, samples[2 * (i % frames) + 1])) << i;
    }
    EXPECT_EQ(sound->getPosition(), 5000);
    sound->setPosition(frames - 10);
    MixFrames(device, 20);
    EXPECT_EQ(sound->getPosition(), 10);
}

TEST(Mixer, OggSoundsPlayStreamedOrWhole)
{
    audiere::AudioDevicePtr device(audieretest::OpenTestDevice());
    std::vector<float> tone;
    for (int i = 0; i < 30000; ++i)
        tone.push_back(static_cast<float>(0.4 * std::sin(i * 0.05)));
    const std::string file = MakeOgg(1, MixRate, tone);

    // The mix carries the decoder's own samples unchanged.
    audiere::SampleSourcePtr reference =
        audiere::OpenSampleSource(audiere::FilePtr(new MemoryFile(file)), audiere::FF_OGG);
    ASSERT_TRUE(reference);
    std::vector<std::int16_t> decoded(30000);
    ASSERT_EQ(reference->read(30000, decoded.data()), 30000);

    for (bool streaming : {true, false}) {
        SCOPED_TRACE(streaming ? "streamed" : "whole");
        audiere::OutputStreamPtr sound = OpenMemorySound(device, file, streaming, audiere::FF_OGG);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->getLength(), 30000);
        sound->play();
        const std::vector<float> out = MixFrames(device, 30100);
        for (int i = 0; i < 30100; ++i)
            ASSERT_EQ(out[2 * i], i < 30000 ? decoded[i] / 32768.0f : 0.0f) << i;
        EXPECT_FALSE(sound->isPlaying());
    }
}

TEST(Mixer, AStreamWhoseFileFailsEndsEarly)
{
    audiere::AudioDevicePtr device(audieretest::OpenTestDevice());
    // Five seconds of sound, of which only about two are mixed, so the end seen below cannot be
    // the regular one.
    const std::vector<float> noise = audieretest::Noise(5 * MixRate);
    for (const std::string& file : {MakeOgg(1, MixRate, noise), MakeWav(1, MixRate, 16, std::vector<int>(5 * MixRate, 8192))}) {
        audiere::RefPtr<MemoryFile> failing(new MemoryFile(file));
        audiere::OutputStreamPtr sound = audiere::OpenSound(device, audiere::FilePtr(failing.get()), true);
        ASSERT_TRUE(sound);
        sound->play();
        MixFrames(device, 1000);
        failing->SetFailing(true);
        // Frames read before the failure may still play; two seconds must be enough to use them
        // up.
        MixFrames(device, 2 * MixRate);
        EXPECT_FALSE(sound->isPlaying());
        // Neither play() nor a new position may bring sound back while the file still fails.
        sound->play();
        MixFrames(device, 100);
        sound->setPosition(1000);
        EXPECT_EQ(MixFrames(device, 100), std::vector<float>(200, 0.0f));
    }
}

TEST(Mixer, OpeningFailsOnBadArguments)
{
    audiere::AudioDevicePtr device(audieretest::OpenTestDevice());
    const std::string wav = MakeWav(1, 8000, 8, std::vector<int>(10, 128));
    EXPECT_FALSE(audiere::OpenSound(nullptr, audiere::FilePtr(new MemoryFile(wav))));
    EXPECT_FALSE(audiere::OpenSound(device, audiere::SampleSourcePtr()));
    EXPECT_FALSE(audiere::OpenSound(device, audiere::FilePtr(new MemoryFile("not a sound")), true));
    EXPECT_FALSE(audiere::OpenSound(device, audiere::FilePtr(new MemoryFile(wav)), false, audiere::FF_OGG));
    EXPECT_FALSE(device->openStream(nullptr));
    short samples[6] = {};
    EXPECT_FALSE(device->openBuffer(samples, 2, 3, 44100, audiere::SF_S16));
    EXPECT_FALSE(device->openBuffer(samples, 2, 1, 0, audiere::SF_S16));
    EXPECT_FALSE(device->openBuffer(samples, -1, 1, 44100, audiere::SF_S16));
    EXPECT_FALSE(device->openBuffer(samples, 2, 1, 44100, static_cast<audiere::SampleFormat>(7)));
    // A device name that cannot be opened gives null, not the silent device.
    EXPECT_FALSE(audiere::OpenDevice("oss"));
    EXPECT_FALSE(audiere_layer::MixForTest(nullptr, nullptr, 0));

    // A null pointer is accepted together with zero frames: the sound opens and ends on the first
    // mix after play().
    audiere::OutputStreamPtr empty(device->openBuffer(nullptr, 0, 2, 44100, audiere::SF_S16));
    ASSERT_TRUE(empty);
    empty->play();
    MixFrames(device, 10);
    EXPECT_FALSE(empty->isPlaying());
}

TEST(Mixer, TheSilentDeviceMovesOnWithTheClock)
{
    // The clock counts from the device's opening; however long the steps below
    // take on a loaded machine, the long sound outlasts them.
    const auto opening = std::chrono::steady_clock::now();
    audiere::AudioDevicePtr device(audiere::OpenDevice("null"));
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->getName(), "null");
    EXPECT_EQ(audiere_layer::GetSilenceReason(device.get()), nullptr) << "silence was asked for";
    audiere::OutputStreamPtr longSound =
        OpenMemorySound(device, MakeWav(1, 22050, 16, std::vector<int>(22050 * 120, 0)), false);
    audiere::OutputStreamPtr shortSound = OpenMemorySound(device, MakeWav(1, 44100, 16, std::vector<int>(2205, 0)), true);
    ASSERT_TRUE(longSound && shortSound);
    longSound->play();
    shortSound->play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    device->update();
    // Measured from before the device existed until after update(), so the span covers the time
    // the device has counted, and the extra frame allows for rounding. The lower bound of 0.25 s
    // stays under the 0.3 s slept.
    const double sinceOpening = std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count();
    EXPECT_GE(longSound->getPosition(), static_cast<int>(0.25 * 22050));
    EXPECT_LE(longSound->getPosition(), static_cast<int>(sinceOpening * 22050) + 1);
    EXPECT_TRUE(longSound->isPlaying());
    EXPECT_FALSE(shortSound->isPlaying()) << "50 ms long";
}

} // namespace
