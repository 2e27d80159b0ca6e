/*
 * Pins down how volumes act on sounds: the gain is the group's volume times the main volume, and a
 * group never set counts as 1. The setters push a new product to streams that are playing, while a
 * paused or unloaded sound takes it when next resumed or played. Gains are read both from the
 * stream and from the mixed samples, and the volumes are then followed into and out of the
 * configuration. Volumes and groups are globals, so cases run in a loop reset or overwrite them.
 */
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "Common/UnicodeFile.hpp"
#include "tests/game/sound/SoundTestSupport.hpp"

namespace {

using namespace soundtest;

class SoundGroupsTest : public SoundFixture {
protected:
    static common::Config& Config() { return MainConfig::Instance().GetConfig(); }

    // Before the sound ever plays, a loaded stream's own volume is 1.
    static float StreamVolume(sound::Sound* sound) { return sound->GetStream()->getVolume(); }
};

TEST_F(SoundGroupsTest, AskingForAGroupNeverUsedCreatesNothing)
{
    // Reading must not add the group to the map as operator[] would; the count shows that no entry
    // appeared.
    EXPECT_EQ(sound::GetGroupVolume(7), 1.0f);
    EXPECT_EQ(sound::g_SoundGroups.count(7), 0u);
    sound::SetGroupVolume(7, 0.25f);
    EXPECT_EQ(sound::GetGroupVolume(7), 0.25f);
}

// The mix carries every sound at its group's volume times the main volume.
TEST_F(SoundGroupsTest, ASoundPlaysAtItsGroupVolumeTimesTheMainVolume)
{
    struct CASE {
        std::uint32_t group;
        float main;
        std::optional<float> groupVolume;
        float gain;
    };
    // An empty groupVolume means that SetGroupVolume is not called. In the third row 0.5 times 0.5
    // gives 0.25, so group 0 can be turned down like the named groups. These gains are exact in
    // binary, which allows comparing the stream's volume without tolerance.
    const CASE cases[] = {
        {0, 1.0f, {}, 1.0f},
        {0, 0.5f, {}, 0.5f},
        {0, 0.5f, 0.5f, 0.25f},
        {sound::SOUND_GROUP_EFFECTS, 0.5f, 0.5f, 0.25f},
        {sound::SOUND_GROUP_MUSIC, 0.25f, 1.0f, 0.25f},
        {sound::SOUND_GROUP_MUSIC, 1.0f, 0.75f, 0.75f},
        {7, 0.5f, {}, 0.5f},
        {7, 0.0f, 0.5f, 0.0f},
    };
    const std::vector<float> reference = DecodeFrames(WavFile, audiere::FF_WAV);
    int count = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " main " << c.main);
        sound::g_SoundGroups.clear();
        sound::SetMainVolume(c.main);
        if (c.groupVolume)
            sound::SetGroupVolume(c.group, *c.groupVolume);
        sound::Sound* sound = MakeSound(L"Sound" + std::to_wstring(++count), L"Sounds\\Ramp.wav", c.group);
        sound->Play();
        EXPECT_EQ(StreamVolume(sound), c.gain);
        ExpectMix(Mix(400), reference, 0, c.gain);
        delete sound;
    }
}

TEST_F(SoundGroupsTest, PlayingSoundsTakeNewVolumesAtOnceTheOthersWhenNextPlayed)
{
    const std::vector<float> ramp = DecodeFrames(WavFile, audiere::FF_WAV);
    const std::vector<float> noise = DecodeFrames(OggFile, audiere::FF_OGG);
    sound::Sound* effect = MakeSound(L"Effect", L"Sounds\\Ramp.wav", sound::SOUND_GROUP_EFFECTS);
    sound::Sound* pausedEffect = MakeSound(L"Paused", L"Sounds\\Ramp.wav", sound::SOUND_GROUP_EFFECTS);
    sound::Sound* unloadedEffect = MakeSound(L"Unloaded", L"Sounds\\Ramp.wav", sound::SOUND_GROUP_EFFECTS);
    sound::Sound* music = MakeSound(L"Music", L"Music\\Noise.ogg", sound::SOUND_GROUP_MUSIC);
    pausedEffect->Play();
    // Stopping the stream rather than the sound leaves it loaded but not playing, as in a pause.
    pausedEffect->GetStream()->stop();
    effect->Play();
    music->Play();

    sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, 0.5f);
    EXPECT_EQ(StreamVolume(effect), 0.5f);
    EXPECT_EQ(StreamVolume(pausedEffect), 1.0f);
    EXPECT_EQ(StreamVolume(music), 1.0f);
    EXPECT_EQ(unloadedEffect->GetStream(), nullptr);
    // Only effect and music are heard here. 200 frames are 400 samples, so the next mix is
    // compared from sample 400 on.
    std::vector<float> mixed = Mix(200);
    for (std::size_t i = 0; i < mixed.size(); ++i)
        ASSERT_FLOAT_EQ(mixed[i], 0.5f * ramp[i] + noise[i]) << i;

    // Effects are now at 0.5 * 0.5 = 0.25 and music, whose group was never set, at 1 * 0.5. The
    // paused stream keeps the 1 it started with until Resume.
    sound::SetMainVolume(0.5f);
    EXPECT_EQ(StreamVolume(effect), 0.25f);
    EXPECT_EQ(StreamVolume(pausedEffect), 1.0f);
    EXPECT_EQ(StreamVolume(music), 0.5f);
    mixed = Mix(200);
    for (std::size_t i = 0; i < mixed.size(); ++i)
        ASSERT_FLOAT_EQ(mixed[i], 0.25f * ramp[400 + i] + 0.5f * noise[400 + i]) << i;

    pausedEffect->Resume();
    EXPECT_EQ(StreamVolume(pausedEffect), 0.25f);
    unloadedEffect->Play();
    EXPECT_EQ(StreamVolume(unloadedEffect), 0.25f);
}

TEST_F(SoundGroupsTest, LoadVolumesFallsBackToTheValueReadBefore)
{
    struct CASE {
        const wchar_t* config;
        float main;
        float effects;
        float music;
        std::vector<std::wstring> failedKeys;
    };
    // Main falls back to 1, effects to main, and music to effects. In the fourth row main is no
    // number and becomes 1, effects reads 0.25, and music, which is missing, takes that 0.25. A
    // section in place of a value counts as unreadable, a quoted number does not. In the last row
    // Sound is itself a value, so no key can be found below it.
    const CASE cases[] = {
        {L"", 1.0f, 1.0f, 1.0f, {L"Sound/MainVolume", L"Sound/EffectsVolume", L"Sound/MusicVolume"}},
        {L"Sound { MainVolume = 0.5 }", 0.5f, 0.5f, 0.5f, {L"Sound/EffectsVolume", L"Sound/MusicVolume"}},
        {L"Sound { MainVolume = 0.5 EffectsVolume = 0.8 MusicVolume = 0.6 }", 0.5f, 0.8f, 0.6f, {}},
        {L"Sound { MainVolume = abc EffectsVolume = 0.25 }", 1.0f, 0.25f, 0.25f,
         {L"Sound/MainVolume", L"Sound/MusicVolume"}},
        {L"Sound { MainVolume = { 0.5 } EffectsVolume = \"0.3\" MusicVolume { } }", 1.0f, 0.3f, 0.3f,
         {L"Sound/MainVolume", L"Sound/MusicVolume"}},
        {L"Sound = 0.5 MainVolume = 0.5", 1.0f, 1.0f, 1.0f,
         {L"Sound/MainVolume", L"Sound/EffectsVolume", L"Sound/MusicVolume"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.config, c.config + std::wcslen(c.config)));
        sound::g_SoundGroups.clear();
        // No row expects 0.125, so a main volume left untouched by LoadVolumes would show.
        sound::g_MainVolume = 0.125f;
        Config().ReadFromString(c.config);
        restest::LogRecorder log;
        sound::LoadVolumes();
        EXPECT_EQ(sound::g_MainVolume, c.main);
        EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS), c.effects);
        EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_MUSIC), c.music);
        EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_DEFAULT), 1.0f);
        // An assertion, because the loop indexes the messages by the failed keys, in the order
        // they are read.
        ASSERT_EQ(log.Messages.size(), c.failedKeys.size());
        for (std::size_t i = 0; i < c.failedKeys.size(); ++i) {
            EXPECT_EQ(log.Messages[i].Level, common::LOG_ERROR);
            EXPECT_EQ(log.Messages[i].Text, L"Cannot load from configuration: \"" + c.failedKeys[i] + L"\".");
        }
    }
}

TEST_F(SoundGroupsTest, InitAppliesTheShippedDefaults)
{
    std::wstring text;
    common::LoadUnicodeFile(TIDEWICK_DATA_DIR L"/Config.Defaults.cfg", text);
    Config().ReadFromString(text);
    sound::g_Device = nullptr;
    // Init registers the sound type, which a manager accepts only once, so it gets a fresh one.
    delete res::g_ResManager;
    res::g_ResManager = new res::ResManager();
    sound::Init();
    audiere_layer::MixForTest(sound::g_Device.get(), nullptr, 0);
    EXPECT_EQ(sound::g_MainVolume, 1.0f);
    EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS), 0.8f);
    EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_MUSIC), 0.6f);
}

TEST_F(SoundGroupsTest, SaveVolumesWritesTheThreeKeysReadBackByLoadVolumes)
{
    // The keys have to be created in an empty configuration and replaced in a filled one.
    for (const wchar_t* before : {L"", L"Sound { MainVolume = 1.0 EffectsVolume = 0.8 MusicVolume = 0.6 Other = x }"}) {
        Config().ReadFromString(before);
        sound::SetMainVolume(0.5f);
        sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, 0.25f);
        sound::SetGroupVolume(sound::SOUND_GROUP_MUSIC, 0.7f);
        sound::SaveVolumes();
        EXPECT_EQ(Config().MustGetValue(L"Sound/MainVolume"), L"0.5");
        EXPECT_EQ(Config().MustGetValue(L"Sound/EffectsVolume"), L"0.25");
        EXPECT_EQ(Config().MustGetValue(L"Sound/MusicVolume"), L"0.7");

        std::wstring written;
        Config().WriteToString(written);
        Config().ReadFromString(written);
        // With the groups forgotten and main back at 1, the values checked below have to come from
        // the written text.
        sound::g_SoundGroups.clear();
        sound::g_MainVolume = 1.0f;
        sound::LoadVolumes();
        EXPECT_EQ(sound::g_MainVolume, 0.5f);
        EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_EFFECTS), 0.25f);
        EXPECT_EQ(sound::GetGroupVolume(sound::SOUND_GROUP_MUSIC), 0.7f);
    }
    // The configuration left over is that of the second pass, written out and read again with the
    // unrelated key intact.
    EXPECT_EQ(Config().MustGetValue(L"Sound/Other"), L"x");

    // Sound is a plain value here and cannot hold keys; saving stops at the first one, hence a
    // single line.
    Config().ReadFromString(L"Sound = off");
    EXPECT_EQ(restest::ErrorLines([] { sound::SaveVolumes(); }),
              std::vector<std::wstring>{L"Cannot write configuration data to path: Sound/MainVolume"});
}

} // namespace
