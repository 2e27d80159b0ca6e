/*
 * Opens devices through SDL's audio drivers, picked with environment variables, and checks that
 * sounds play in real time, that the driver gets the mixed floats, and that the silent device
 * takes over when SDL has no output. Unlike a test that pulls its frames, most of these let the
 * device mix on its own and poll with WaitUntilStopped.
 */
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <audiere.h>
#include <audiere_layer.h>

#include "AudioFixtures.hpp"

namespace {

using audieretest::MakeWav;
using audieretest::MixFrames;
using audieretest::OpenMemorySound;
using audieretest::SampleValue;
using audieretest::ScopedEnv;
using audieretest::ScratchFolder;

constexpr int MixRate = audiere_layer::MIX_RATE;

bool WaitUntilStopped(audiere::OutputStream& sound)
{
    // The deadline turns a device that does not move on into a failed test instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound.isPlaying()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlOutput, TheDummyDriverPlaysSoundsInRealTime)
{
    // Must be set before the device opens, as SDL picks its driver then. Declared first, it is
    // also undone last, after the device is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiere::AudioDevicePtr device(audiere::OpenDevice());
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->getName(), "sdl");
    EXPECT_EQ(audiere_layer::GetSilenceReason(device.get()), nullptr);
    for (bool streaming : {false, true}) {
        audiere::OutputStreamPtr sound = OpenMemorySound(device, MakeWav(2, 44100, 16, std::vector<int>(2 * 4410, 1000)), streaming);
        ASSERT_TRUE(sound);
        const auto start = std::chrono::steady_clock::now();
        sound->play();
        EXPECT_TRUE(WaitUntilStopped(*sound));
        // The limit is below the real 100 ms, so mixing up to 40 ms ahead passes while mixing as
        // fast as possible fails.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60)) << "100 ms long";
        EXPECT_EQ(sound->getPosition(), 0);
    }
}

TEST(SdlOutput, TheDiskDriverReceivesTheMix)
{
    ScratchFolder folder;
    const std::string output = (folder / "out.raw").string();
    // Left runs from 1000 to 5799 and right from -2000 to -6799. No sample is 0, so the first
    // nonzero float in the output marks the start.
    std::vector<int> samples;
    for (int i = 0; i < 4800; ++i) {
        samples.push_back(1000 + i);
        samples.push_back(-2000 - i);
    }
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", output);
        audiere::AudioDevicePtr device(audiere::OpenDevice("sdl"));
        ASSERT_TRUE(device);
        audiere::OutputStreamPtr sound = OpenMemorySound(device, MakeWav(2, MixRate, 16, samples), false);
        ASSERT_TRUE(sound);
        sound->setVolume(0.5f);
        sound->setPan(0.5f);
        sound->play();
        ASSERT_TRUE(WaitUntilStopped(*sound));
    }
    // Read only after the block above has destroyed the sound and then the device, so that the
    // output is finished.
    std::ifstream in(output, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> written(bytes.size() / sizeof(float));
    std::memcpy(written.data(), bytes.data(), written.size() * sizeof(float));

    std::size_t first = 0;
    while (first < written.size() && written[first] == 0.0f)
        ++first;
    ASSERT_EQ(first % 2, 0u);
    ASSERT_GE(written.size(), first + 2 * 4800 + 2) << "the whole sound and what followed it";
    // Volume 0.5 with pan 0.5 gives 0.5 * (1 - 0.5) = 0.25 on the left and 0.5 on the right.
    for (int i = 0; i < 4800; ++i) {
        ASSERT_EQ(written[first + 2 * i], SampleValue(16, samples[2 * i]) * 0.25f) << i;
        ASSERT_EQ(written[first + 2 * i + 1], SampleValue(16, samples[2 * i + 1]) * 0.5f) << i;
    }
    EXPECT_EQ(written[first + 2 * 4800], 0.0f);
}

TEST(SdlOutput, WithoutAnOutputTheSilentDeviceStandsIn)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(audiere::OpenDevice("sdl"));
    // Asking for "sdl" by name fails, while the default falls back to silence and keeps the
    // reason.
    audiere::AudioDevicePtr device(audiere::OpenDevice());
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->getName(), "null");
    const char* reason = audiere_layer::GetSilenceReason(device.get());
    ASSERT_NE(reason, nullptr);
    EXPECT_NE(std::string(reason).find("SDL audio"), std::string::npos) << reason;
    audiere::OutputStreamPtr sound = OpenMemorySound(device, MakeWav(1, 22050, 8, std::vector<int>(2205, 200)), true);
    ASSERT_TRUE(sound);
    // There is no update() call here, so polling isPlaying() has to be enough for the sound to
    // end.
    sound->play();
    EXPECT_TRUE(WaitUntilStopped(*sound));
}

TEST(SdlOutput, MixingForTestsTakesOverFromTheCallback)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiere::AudioDevicePtr device(audiere::OpenDevice("sdl"));
    ASSERT_TRUE(device);
    audiere::OutputStreamPtr sound = OpenMemorySound(device, MakeWav(1, MixRate, 16, std::vector<int>(MixRate, 3000)), false);
    ASSERT_TRUE(sound);
    // Takes the mixing away from the callback before play(); in the other order the callback could
    // use up frames and the position would not be exactly 100.
    MixFrames(device, 1);
    sound->play();
    const std::vector<float> out = MixFrames(device, 100);
    EXPECT_EQ(out[0], SampleValue(16, 3000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sound->getPosition(), 100);
}

} // namespace
