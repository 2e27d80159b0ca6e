/*
 * Checks what sound::Init does with the system's audio output: the device it opens, the fallback
 * when none can be opened, what it logs, and the samples that reach the output. The fixture writes
 * a short ramp and a configuration, and each test then calls Init itself. Two of them first set
 * the SDL environment variables that choose the driver.
 */
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/LogRecorder.hpp"
#include "tests/game/sound/SoundTestSupport.hpp"

namespace {

using namespace soundtest;

class SoundDeviceTest : public SoundWorldFixture {
protected:
    void SetUp() override
    {
        SoundWorldFixture::SetUp();
        vfstest::WriteBytes(m_Root / "GameData" / "Sounds" / "Ramp.wav", RampWav(4800));
        g_Vfs = new VFS_Dir((m_Root / "GameData").wstring());
        // With no MusicVolume key, music takes the value read just before it, the effects' 0.5.
        MainConfig::Instance().GetConfig().ReadFromString(L"Sound { MainVolume = 0.5 EffectsVolume = 0.5 }");
    }
};

TEST_F(SoundDeviceTest, InitRegistersTheTypeOpensTheSystemsOutputAndAppliesTheVolumes)
{
    sound::Init();
    ASSERT_TRUE(sound::g_Device);
    EXPECT_STREQ(sound::g_Device->getName(), "sdl");
    EXPECT_EQ(sound::g_MainVolume, 0.5f);
    EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS), 0.5f);
    EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_MUSIC), 0.5f);
    // Init has already registered the type, so a second attempt must be refused.
    EXPECT_EQ(restest::ErrorLines([] { res::g_ResManager->RegisterResourceType(L"Sound", &sound::CreateSoundResource); })
                  .front(),
              L"Cannot register resource type: Sound");
}

TEST_F(SoundDeviceTest, WithoutAnAudioOutputTheGameGoesOnSilentlyAndTheLogSaysWhy)
{
    gametest::LogRecorder log;
    {
        // The variable has to hold only while Init opens the output, hence the block.
        audieretest::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        sound::Init();
    }
    ASSERT_TRUE(sound::g_Device);
    EXPECT_STREQ(sound::g_Device->getName(), "null");
    EXPECT_EQ(sound::g_MainVolume, 0.5f) << "the volumes are applied all the same";
    std::vector<std::wstring> lines;
    for (const gametest::LOGGED& m : log.Messages) {
        if (m.Text.find(L"Sound is off") != std::wstring::npos) {
            EXPECT_EQ(m.Level, common::LOG_APP);
            lines.push_back(m.Text);
        }
    }
    ASSERT_EQ(lines.size(), 1u) << log.All();
    // Searching with rfind at position 0 tests how the line begins; the rest of it is left open.
    EXPECT_EQ(lines[0].rfind(L"Sound is off: no audio output could be opened (SDL audio", 0), 0u) << log.All();

    auto* effect = new sound::Sound(L"Effect", L"", L"Sounds\\Ramp.wav", sound::SOUND_GROUP_EFFECTS);
    effect->Play();
    delete effect;
}

TEST_F(SoundDeviceTest, WithAnAudioOutputNothingIsSaidAboutSound)
{
    gametest::LogRecorder log;
    sound::Init();
    EXPECT_FALSE(log.Has(common::LOG_APP, L"Sound is off")) << log.All();
}

// What reaches the system's output, through SDL's disk driver in real time.
TEST_F(SoundDeviceTest, TheSystemsOutputReceivesTheSoundAtItsVolume)
{
    const std::string output = (m_Root / "Output.raw").string();
    {
        audieretest::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        audieretest::ScopedEnv file("SDL_DISKAUDIOFILE", output);
        sound::Init();
        auto* effect = new sound::Sound(L"Effect", L"", L"Sounds\\Ramp.wav", sound::SOUND_GROUP_EFFECTS);
        effect->Play();
        // The deadline turns a stream that never ends into a failed check below instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (effect->GetStream()->isPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(effect->GetStream()->isPlaying());
        // The last stream keeps the device, which closes the output file when it goes.
        sound::g_Device = nullptr;
        delete effect;
    }
    const std::string bytes = vfstest::ReadBytes(output);
    std::vector<float> written(bytes.size() / sizeof(float));
    std::memcpy(written.data(), bytes.data(), written.size() * sizeof(float));
    // Silence may precede the sound. It has to be an even number of samples, two to a frame, or
    // left and right would change places in the comparison.
    std::size_t first = 0;
    while (first < written.size() && written[first] == 0.0f)
        ++first;
    ASSERT_EQ(first % 2, 0u);
    const std::vector<float> reference = DecodeFrames(RampWav(4800), audiere::FF_WAV);
    // Strictly greater, so that the sample just behind the sound, read at the end, exists.
    ASSERT_GT(written.size(), first + reference.size());
    // The gain is 0.5 main times 0.5 effects; scaling by 0.25 is exact in binary floats, so plain
    // equality holds.
    for (std::size_t i = 0; i < reference.size(); ++i)
        ASSERT_EQ(written[first + i], reference[i] * 0.25f) << i;
    EXPECT_EQ(written[first + reference.size()], 0.0f);
}

} // namespace
