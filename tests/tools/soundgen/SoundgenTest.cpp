// The made sounds: every one opens through the audiere layer's readers in the
// format the game expects; effects start and end in silence, the speed loop
// and the music tracks join their ends to their starts; making them again
// gives the same bytes.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <audiere.h>
#include <gtest/gtest.h>

#include "tests/game/vfs/VfsTestFiles.hpp"
#include "tests/tools/GeneratorRun.hpp"

namespace {

namespace fs = std::filesystem;

// Checks two sets of sounds: those already in the game data folder and those made anew by running
// the generator into a scratch folder. The format and loudness tests go through SOUND_FILES and
// decode each file into samples, while the repeat test compares raw bytes, between two runs and
// against the game data.
const fs::path GAMEDATA = GAMEDATA_DIR;

// Samples are interleaved by channel, so the number of frames is Samples.size() / Channels. A file
// that did not open leaves Samples empty and Channels at 0.
struct DECODED {
    int Channels = 0, Rate = 0;
    audiere::SampleFormat Format = audiere::SF_U8;
    std::vector<std::int16_t> Samples;
};

DECODED Decode(const fs::path& path)
{
    DECODED d;
    audiere::SampleSourcePtr source = audiere::OpenSampleSource(path.c_str());
    if (!source)
        return d;
    source->getFormat(d.Channels, d.Rate, d.Format);
    // Room for 4096 frames of two 16-bit channels, the widest format this loop can take.
    std::vector<std::int16_t> block(4096 * 2);
    // read() counts frames, not samples: 100 stereo frames append 200 values. Zero or less ends
    // the loop.
    for (int got; (got = source->read(4096, block.data())) > 0;)
        d.Samples.insert(d.Samples.end(), block.begin(), block.begin() + got * d.Channels);
    return d;
}

TEST(Soundgen, EverySoundOpensInTheGamesFormat)
{
    const std::vector<std::string> files = tooltest::SplitList(SOUND_FILES);
    ASSERT_EQ(files.size(), 20u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const DECODED d = Decode(GAMEDATA / file);
        ASSERT_FALSE(d.Samples.empty());
        EXPECT_EQ(d.Rate, 44100);
        EXPECT_EQ(d.Format, audiere::SF_S16);
        const bool music = file.rfind("Music/", 0) == 0;
        EXPECT_EQ(d.Channels, music ? 2 : 1);
        // Dividing by the channels first gives frames: 88200 stereo samples are 44100 frames, or
        // one second.
        const double seconds = static_cast<double>(d.Samples.size()) / d.Channels / d.Rate;
        if (music)
            EXPECT_GE(seconds, 60.0);
        else
            EXPECT_LE(seconds, 4.0);
    }
}

TEST(Soundgen, EffectsStartAndEndInSilenceAndLoopsJoin)
{
    for (const std::string& file : tooltest::SplitList(SOUND_FILES)) {
        SCOPED_TRACE(file);
        const DECODED d = Decode(GAMEDATA / file);
        // Stops here for a file that did not open, as front() and back() need at least one sample.
        ASSERT_GT(d.Samples.size(), 4u);
        const int first = d.Samples.front(), last = d.Samples.back();
        int loudest = 0;
        // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
        for (const std::int16_t s : d.Samples)
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        EXPECT_GT(loudest, 8000);
        EXPECT_LT(loudest, 32767); // no clipping
        if (file == "Sounds/Rakieta.wav" || file.rfind("Music/", 0) == 0) {
            // Looped: the step from the last frame to the first is an ordinary one.
            const std::size_t c = static_cast<std::size_t>(d.Channels);
            // Compares the first and last frame channel by channel. With 8 stereo samples, the
            // left pair is 0 and 6, the right pair 1 and 7.
            for (std::size_t ch = 0; ch < c; ++ch)
                EXPECT_LT(std::abs(d.Samples[ch] - d.Samples[d.Samples.size() - c + ch]), 2500);
            if (c == 1) {
                EXPECT_LT(std::abs(first), 64); // the loop starts quietly
            }
        } else {
            // 64 is about 0.2 percent of full scale, so tiny rounding or dither values still count
            // as silence.
            EXPECT_LT(std::abs(first), 64);
            EXPECT_LT(std::abs(last), 64);
        }
    }
}

TEST(Soundgen, MakingAgainGivesTheSameBytes)
{
    const std::vector<std::string> files = {"Sounds/Point.wav", "Sounds/Rakieta.wav", "Sounds/Wygrana.wav", "Music/World5.ogg"};
    const fs::path root = vfstest::MakeTestFolder();
    for (const char* run : {"a", "b"}) {
        std::vector<std::string> arguments{(root / run).string()};
        arguments.insert(arguments.end(), files.begin(), files.end());
        ASSERT_EQ(tooltest::RunTool(SOUNDGEN_PATH, arguments), 0);
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string first = vfstest::ReadBytes(root / "a" / file);
        ASSERT_FALSE(first.empty());
        // Comparing inside EXPECT_TRUE keeps binary contents out of the failure message.
        EXPECT_TRUE(first == vfstest::ReadBytes(root / "b" / file));
        // Also fails when the game data was not made by the present generator.
        EXPECT_TRUE(first == vfstest::ReadBytes(GAMEDATA / file));
    }
}

TEST(Soundgen, RefusesUnknownNames)
{
    const fs::path root = vfstest::MakeTestFolder();
    // Exit code 2 stands for missing names, 1 for an unknown one. The last case shows that the
    // folder is part of the name: Point.wav is known under Sounds, not under Music.
    EXPECT_EQ(tooltest::RunTool(SOUNDGEN_PATH, {root.string()}), 2);
    EXPECT_EQ(tooltest::RunTool(SOUNDGEN_PATH, {root.string(), "Sounds/Nothing.wav"}), 1);
    EXPECT_EQ(tooltest::RunTool(SOUNDGEN_PATH, {root.string(), "Music/Point.wav"}), 1);
}

} // namespace
