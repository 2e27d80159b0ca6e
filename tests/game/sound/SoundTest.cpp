/*
 * Follows sound::Sound through its life: made unloaded from a file name, loaded on first use,
 * played, paused, stopped, unloaded and loaded again, along with its errors and the factory that
 * reads resource definitions. The extension decides between a WAV decoded whole and an Ogg
 * streamed while it plays, so the main playback tests run for both, from a folder and from an
 * archive. Playback is judged by mixing a number of frames and comparing them with samples decoded
 * from the same bytes. The file system's counters show how long a sound holds its file.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Tokenizer.hpp"
#include "tests/game/sound/SoundTestSupport.hpp"

namespace {

using namespace soundtest;
using restest::ErrorLines;

class SoundTest : public SoundFixture {};

TEST_F(SoundTest, TheExtensionChoosesWholeWavOrStreamedOgg)
{
    struct CASE {
        const wchar_t* fileName;
        audiere::FileFormat format;
    };
    // The last extension counts, whatever its case, and a folder called Old.ogg does not make
    // e.wav an Ogg. None of these files has to exist, as making a sound opens nothing.
    const CASE cases[] = {
        {L"a.wav", audiere::FF_WAV},
        {L"Sounds\\b.WAVE", audiere::FF_WAV},
        {L"Music\\c.OGG", audiere::FF_OGG},
        {L"d.Ogg", audiere::FF_OGG},
        {L"Old.ogg\\e.wav", audiere::FF_WAV},
    };
    for (const CASE& c : cases) {
        sound::Sound* sound = MakeSound(c.fileName, c.fileName, 4);
        EXPECT_EQ(sound->GetFileFormat(), c.format) << c.fileName;
        EXPECT_EQ(sound->GetFileName(), c.fileName);
        EXPECT_EQ(sound->GetState(), res::Unloaded);
        EXPECT_EQ(sound->GetStream(), nullptr);
    }
    EXPECT_EQ(sound::g_SoundGroups[4].Sounds.size(), std::size(cases));

    // A bare .ogg is a name without an extension, and in h.ogg.txt the last part decides.
    for (const wchar_t* fileName : {L"f.mp3", L"NoExtension", L".ogg", L"Music.ogg\\g", L"h.ogg.txt"}) {
        EXPECT_EQ(ErrorLines([&] { MakeSound(L"Bad", fileName, 4); }),
                  std::vector<std::wstring>{L"Unrecognized sound file type: " + std::wstring(fileName)});
        // The constructor throws, and neither the manager nor the group may keep a pointer to a
        // sound that never came to be.
        EXPECT_EQ(res::g_ResManager->FindResource(L"Bad"), nullptr);
    }
    EXPECT_EQ(sound::g_SoundGroups[4].Sounds.size(), std::size(cases));
}

TEST_F(SoundTest, SoundsJoinTheirGroupAndLeaveIt)
{
    sound::SetGroupVolume(3, 0.5f);
    sound::Sound* first = MakeSound(L"First", L"a.wav", 3);
    sound::Sound* second = MakeSound(L"Second", L"b.ogg", 9);
    EXPECT_EQ(sound::g_SoundGroups[3].Sounds, std::set<sound::Sound*>{first});
    EXPECT_EQ(sound::g_SoundGroups[9].Sounds, std::set<sound::Sound*>{second});
    EXPECT_EQ(sound::GetGroupVolume(9), 1.0f);
    delete first;
    delete second;
    EXPECT_TRUE(sound::g_SoundGroups[3].Sounds.empty());
    EXPECT_TRUE(sound::g_SoundGroups[9].Sounds.empty());
    // Looking up a group with operator[] creates a missing one, so the empty sets alone prove
    // little; the volume shows that group 3 itself outlived its last sound.
    EXPECT_EQ(sound::GetGroupVolume(3), 0.5f);
}

// Whole WAV and streamed Ogg, from the folder and from the archive.
class EverySource : public SoundFixture, public testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    bool IsOgg() const { return std::get<0>(GetParam()); }
    bool FromArchive() const { return std::get<1>(GetParam()); }

    void SetUp() override
    {
        SoundFixture::SetUp();
        if (FromArchive())
            UseArchive();
        // The expected samples come from decoding the test bytes directly. Left and right are
        // interleaved, hence two samples to a frame.
        Reference = DecodeFrames(IsOgg() ? OggFile : WavFile, IsOgg() ? audiere::FF_OGG : audiere::FF_WAV);
        Frames = static_cast<int>(Reference.size() / 2);
        // A fatal failure in SetUp keeps the test body from running with a reference of the wrong
        // length.
        ASSERT_EQ(Frames, IsOgg() ? OGG_FRAMES : WAV_FRAMES);
    }

    std::wstring FileName() const { return IsOgg() ? L"Music\\Noise.ogg" : L"Sounds\\Ramp.wav"; }

    std::vector<float> Reference;
    int Frames = 0;
};

TEST_P(EverySource, PlaysTheFileToItsEndAndStops)
{
    sound::Sound* sound = MakeSound(L"Sound", FileName());
    sound->Play();
    EXPECT_EQ(sound->GetState(), res::Loaded);
    EXPECT_EQ(Vfs().Opened, 1);
    ASSERT_NE(sound->GetStream(), nullptr);
    EXPECT_TRUE(sound->GetStream()->isPlaying());
    // The 300 frames beyond the end have to be silent. Reaching the end also rewinds the stream,
    // so the second Play starts at the first sample.
    ExpectMix(Mix(Frames + 300), Reference, 0, 1.0f);
    EXPECT_FALSE(sound->GetStream()->isPlaying());
    EXPECT_EQ(sound->GetStream()->getPosition(), 0);

    sound->Play();
    ExpectMix(Mix(500), Reference, 0, 1.0f);
}

TEST_P(EverySource, StopRewindsAndResumeContinuesAfterAPause)
{
    sound::Sound* sound = MakeSound(L"Sound", FileName());
    sound->Play();
    Mix(1000);
    // Stopping the stream keeps its position, which makes it a pause, while Sound::Stop further
    // down also rewinds. Resume therefore goes on at frame 1000 the first time and starts from 0
    // the second.
    sound->GetStream()->stop();
    ExpectMix(Mix(200), std::vector<float>(400, 0.0f), 0, 1.0f);
    sound->Resume();
    ExpectMix(Mix(700), Reference, 1000, 1.0f);

    sound->Stop();
    EXPECT_FALSE(sound->GetStream()->isPlaying());
    EXPECT_EQ(sound->GetStream()->getPosition(), 0);
    ExpectMix(Mix(200), std::vector<float>(400, 0.0f), 0, 1.0f);
    sound->Resume();
    ExpectMix(Mix(600), Reference, 0, 1.0f);

    // By now 600 + 900 = 1500 frames have been mixed since the rewind; Play has to start over
    // rather than go on from there.
    Mix(900);
    sound->Play();
    ExpectMix(Mix(300), Reference, 0, 1.0f);
}

TEST_P(EverySource, ARepeatingStreamLoopsUntilStopped)
{
    sound::Sound* sound = MakeSound(L"Sound", FileName());
    // The repeat flag belongs to the stream, which is null until the sound is loaded, so Load has
    // to come first.
    sound->Load();
    sound->GetStream()->setRepeat(true);
    sound->Play();
    // Two full passes and 250 frames of a third: three copies of the reference cover it, and the
    // position ends at 250.
    const std::vector<float> mixed = Mix(2 * Frames + 250);
    std::vector<float> looped;
    for (int pass = 0; pass < 3; ++pass)
        looped.insert(looped.end(), Reference.begin(), Reference.end());
    ExpectMix(mixed, looped, 0, 1.0f);
    EXPECT_TRUE(sound->GetStream()->isPlaying());
    EXPECT_EQ(sound->GetStream()->getPosition(), 250);

    sound->Stop();
    EXPECT_FALSE(sound->GetStream()->isPlaying());
    ExpectMix(Mix(100), {}, 0, 1.0f);
}

// Each stream reads through a file handle of its own: two sounds from the same
// file play at once.
TEST_P(EverySource, TwoSoundsOfOneFilePlayTogether)
{
    sound::Sound* first = MakeSound(L"First", FileName());
    sound::Sound* second = MakeSound(L"Second", FileName(), 1);
    sound::SetGroupVolume(1, 0.5f);
    first->Play();
    // The first sound gets 300 frames ahead, which is 600 samples, and the half volume of group 1
    // tells the two apart in the sum.
    Mix(300);
    second->Play();
    const std::vector<float> mixed = Mix(800);
    for (std::size_t i = 0; i < mixed.size(); ++i)
        ASSERT_FLOAT_EQ(mixed[i], Reference[600 + i] + 0.5f * Reference[i]) << i;
    EXPECT_EQ(Vfs().Opened, 2);
}

// A whole sound needs its file only while it loads; a streamed one until it unloads.
TEST_P(EverySource, TheStreamGoesBackToTheFileSystemWhenNoLongerRead)
{
    sound::Sound* sound = MakeSound(L"Sound", FileName());
    sound->Lock();
    sound->Play();
    Mix(100);
    EXPECT_EQ(Vfs().Closed, IsOgg() ? 0 : 1);
    sound->Unlock();
    // Both kinds end with one stream opened and one closed: the WAV must not close its file a
    // second time, and the Ogg closes it here.
    res::IResource::Unload(sound);
    EXPECT_EQ(sound->GetStream(), nullptr);
    EXPECT_EQ(Vfs().Opened, 1);
    EXPECT_EQ(Vfs().Closed, 1);
    Mix(100);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySource, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Ogg" : "Wav") +
                                    (std::get<1>(info.param) ? "FromArchive" : "FromFolder");
                         });

TEST_F(SoundTest, AnAbsoluteNameIsReadFromDiskPastTheFileSystem)
{
    const fs::path outside = m_Root / "Outside" / "Splash.wav";
    vfstest::WriteBytes(outside, WavFile);
    sound::Sound* sound = MakeSound(L"Sound", outside.wstring());
    sound->Play();
    ExpectMix(Mix(500), DecodeFrames(WavFile, audiere::FF_WAV), 0, 1.0f);
    res::IResource::Unload(sound);
    EXPECT_EQ(Vfs().Opened, 0);
    EXPECT_EQ(Vfs().Closed, 0);
}

// The idle clean-up takes the stream of a sound nobody locked; playing it again
// must make a new one.
TEST_F(SoundTest, PlayResumeAndStopLoadASoundTheCleanUpUnloaded)
{
    enum OPERATION { PLAY, RESUME, STOP };
    const std::vector<float> reference = DecodeFrames(WavFile, audiere::FF_WAV);
    for (OPERATION operation : {PLAY, RESUME, STOP}) {
        SCOPED_TRACE(operation);
        sound::Sound* sound = MakeSound(L"Sound", L"Sounds\\Ramp.wav", 1);
        sound->Play();
        Mix(100);
        // The clock jumps ahead by 200, past the idle time, so the next OnFrame unloads the sound.
        // Its position after 100 frames is lost with the stream.
        restest::SetNow(restest::Now() + 200.0f);
        res::g_ResManager->OnFrame();
        ASSERT_EQ(sound->GetState(), res::Unloaded);
        EXPECT_EQ(sound->GetStream(), nullptr);

        switch (operation) {
        case PLAY:
            sound->Play();
            break;
        case RESUME:
            sound->Resume();
            break;
        // Even Stop loads the sound again, though nothing plays afterwards.
        case STOP:
            sound->Stop();
            break;
        }
        EXPECT_EQ(sound->GetState(), res::Loaded);
        ASSERT_NE(sound->GetStream(), nullptr);
        EXPECT_EQ(sound->GetStream()->isPlaying(), operation != STOP);
        // A new stream knows nothing of the old position, so even Resume starts at 0 instead of
        // 100.
        EXPECT_EQ(sound->GetStream()->getPosition(), 0);
        EXPECT_EQ(sound->GetLastUse(), restest::Now());
        ExpectMix(Mix(300), operation != STOP ? reference : std::vector<float>(), 0, 1.0f);
        delete sound;
    }
}

TEST_F(SoundTest, AFileThatCannotBeDecodedFailsToOpen)
{
    const std::string ogg = OggFile;
    struct CASE {
        const wchar_t* name;
        std::string bytes;
    };
    // The files break in different ways: no bytes, no recognizable header, a WAV cut after 12
    // bytes, a format chunk without data, an Ogg cut after 100 bytes, and good data under the
    // wrong extension.
    const CASE cases[] = {
        {L"Empty.wav", ""},
        {L"Garbage.wav", std::string(3000, '\x5A')},
        {L"HeaderOnly.wav", WavFile.substr(0, 12)},
        {L"NoData.wav", audieretest::Riff(audieretest::Chunk("fmt ", audieretest::FmtBody(2, MIX_RATE, 16)))},
        {L"Empty.ogg", ""},
        {L"Garbage.ogg", std::string(3000, '\x5A')},
        {L"Cut.ogg", ogg.substr(0, 100)},
        // The format comes from the name, never from the data.
        {L"WavData.ogg", WavFile},
        {L"OggData.wav", ogg},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        vfstest::WriteBytes(m_Data / "Bad" / c.name, c.bytes);
        const std::wstring fileName = L"Bad\\" + std::wstring(c.name);
        sound::Sound* sound = MakeSound(c.name, fileName);
        const int closed = Vfs().Closed;
        // The cause comes first, and the line naming the resource being loaded comes last.
        EXPECT_EQ(ErrorLines([&] { sound->Load(); }),
                  (std::vector<std::wstring>{L"audiere::OpenSound failed for file: " + fileName,
                                             L"res::IResource::Load: Name=" + std::wstring(c.name)}));
        EXPECT_EQ(sound->GetState(), res::Unloaded);
        EXPECT_EQ(sound->GetStream(), nullptr);
        // The failed attempt has to give its file back; otherwise each retry would leave one more
        // open.
        EXPECT_EQ(Vfs().Closed, closed + 1);
        // The sound is still unloaded, so Play tries to load it again and meets the same error.
        EXPECT_EQ(ErrorLines([&] { sound->Play(); }).front(), L"audiere::OpenSound failed for file: " + fileName);
    }
}

// Serves messages of which the test fixes only a part, such as those ending in a full path.
bool HasLineWith(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    for (const std::wstring& line : lines) {
        if (line.find(text) != std::wstring::npos)
            return true;
    }
    return false;
}

TEST_F(SoundTest, AMissingFileGivesTheFileSystemsError)
{
    sound::Sound* relative = MakeSound(L"Relative", L"Sounds\\Missing.wav");
    const std::vector<std::wstring> lines = ErrorLines([&] { relative->Play(); });
    EXPECT_TRUE(HasLineWith(lines, L"Cannot open file: "));
    EXPECT_EQ(lines.back(), L"res::IResource::Load: Name=Relative");
    EXPECT_EQ(relative->GetState(), res::Unloaded);

    const std::wstring absolute = (m_Root / "Missing.ogg").wstring();
    sound::Sound* onDisk = MakeSound(L"OnDisk", absolute);
    EXPECT_TRUE(HasLineWith(ErrorLines([&] { onDisk->Load(); }), L"Cannot open file: " + absolute));
    EXPECT_EQ(Vfs().Opened, 0);
}

// The decoders call the file from C: an exception there must become a failure.
TEST_F(SoundTest, AFailingStreamEndsTheSoundWithoutAnException)
{
    // Here reading fails while the decoder is being set up; further down the failure begins in the
    // middle of playback.
    Vfs().Failing = true;
    sound::Sound* failing = MakeSound(L"Failing", L"Music\\Noise.ogg");
    EXPECT_EQ(ErrorLines([&] { failing->Load(); }).front(), L"audiere::OpenSound failed for file: Music\\Noise.ogg");
    Vfs().Failing = false;

    sound::Sound* sound = MakeSound(L"Sound", L"Music\\Noise.ogg");
    sound->Play();
    Mix(1000);
    Vfs().Failing = true;
    // Asks for more frames than the sound has left, so that anything decoded before the failure
    // runs out as well.
    Mix(OGG_FRAMES);
    EXPECT_FALSE(sound->GetStream()->isPlaying());
    ExpectMix(Mix(100), {}, 0, 1.0f);
    Vfs().Failing = false;
    res::IResource::Unload(sound);
    // The failed load counts too: its stream has been closed, like the one that broke while
    // playing.
    EXPECT_EQ(Vfs().Closed, Vfs().Opened);
}

TEST_F(SoundTest, LoadingIsLoggedForTheResourceManager)
{
    restest::LogRecorder log;
    MakeSound(L"Effect", L"Sounds\\Ramp.wav")->Load();
    MakeSound(L"Music", L"Music\\Noise.ogg")->Load();
    ASSERT_EQ(log.Messages.size(), 2u);
    EXPECT_EQ(log.Messages[0].Level, common::LOG_RESMNGR);
    EXPECT_EQ(log.Messages[0].Text, L"Loading sound from \"Sounds\\Ramp.wav\"");
    EXPECT_EQ(log.Messages[1].Level, common::LOG_RESMNGR);
    EXPECT_EQ(log.Messages[1].Text, L"Loading sound stream from \"Music\\Noise.ogg\"");
}

TEST_F(SoundTest, TheFactoryReadsTheFileAndTheOptionalGroup)
{
    struct CASE {
        const wchar_t* definition;
        const wchar_t* fileName;
        std::uint32_t group;
    };
    // The definitions hold two backslashes, which the tokenizer reads as one. Without SoundGroup
    // the group is 0, and 0x10 is read as hexadecimal, giving 16.
    const CASE cases[] = {
        {L"\"Sounds\\\\Ramp.wav\"; next", L"Sounds\\Ramp.wav", 0},
        {L"\"Music\\\\Noise.ogg\" SoundGroup = 2 ; next", L"Music\\Noise.ogg", 2},
        {L"\"a.wav\" SoundGroup=0x10;next", L"a.wav", 16},
    };
    int count = 0;
    for (const CASE& c : cases) {
        common::Tokenizer tokenizer(c.definition, 0);
        // The factory expects the tokenizer to stand on the file name already, and leaves it on
        // the token behind the semicolon.
        tokenizer.Next();
        const std::wstring name = L"Sound" + std::to_wstring(++count);
        res::IResource* resource = sound::CreateSoundResource(name, L"context", tokenizer);
        auto* sound = dynamic_cast<sound::Sound*>(resource);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(res::g_ResManager->FindResource(name), resource);
        EXPECT_EQ(sound->GetContext(), L"context");
        EXPECT_EQ(sound->GetFileName(), c.fileName);
        EXPECT_EQ(sound->GetGroup(), c.group);
        EXPECT_EQ(sound->GetState(), res::Unloaded);
        EXPECT_EQ(tokenizer.GetString(), L"next");
    }

    const std::wstring expectedString = L"Expected: " + std::wstring(common::Tokenizer::GetKindName(common::TOKEN_STRING));
    const std::wstring expectedInteger =
        L"Expected: " + std::wstring(common::Tokenizer::GetKindName(common::TOKEN_INTEGER));
    // The keyword is case-sensitive, so soundgroup is met where the semicolon should be.
    // 4294967296 is one more than a 32-bit unsigned number can hold, while a quoted 2 and 1.5 are
    // refused earlier because they are not integer tokens.
    const std::pair<const wchar_t*, std::wstring> errors[] = {
        {L"Sounds.wav;", expectedString},
        {L"\"a.wav\"", L"Expected symbol: ;"},
        {L"\"a.wav\" SoundGroup 2;", L"Expected symbol: ="},
        {L"\"a.wav\" SoundGroup = \"2\";", expectedInteger},
        {L"\"a.wav\" SoundGroup = 1.5;", expectedInteger},
        {L"\"a.wav\" soundgroup = 1;", L"Expected symbol: ;"},
        {L"\"a.wav\" SoundGroup = 4294967296;", L"Cannot convert tstring to unsigned integer number."},
    };
    for (const auto& [definition, message] : errors) {
        common::Tokenizer tokenizer(definition, 0);
        tokenizer.Next();
        const std::vector<std::wstring> lines =
            ErrorLines([&] { sound::CreateSoundResource(L"Bad", L"", tokenizer); });
        ASSERT_EQ(lines.size(), 1u) << definition;
        EXPECT_TRUE(lines[0].ends_with(message)) << lines[0];
    }
    // A bad definition must not leave a resource behind under its name.
    EXPECT_EQ(res::g_ResManager->FindResource(L"Bad"), nullptr);
}

} // namespace
