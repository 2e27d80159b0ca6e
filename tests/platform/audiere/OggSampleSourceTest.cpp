/*
 * Encodes known signals to Ogg in memory and checks the sample source that decodes them: its
 * format and length, its samples, seeking, and its answer to damaged or failing files. Tones makes
 * the input, MakeOgg encodes it, and ReadAll drains a source from its current position to the end.
 * Since the encoding is lossy, decoded samples are compared with the input by RmsError and not for
 * equality.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <audiere.h>

#include "AudioFixtures.hpp"

namespace {

using audieretest::MakeOgg;
using audieretest::MemoryFile;

// A 440 Hz tone on the left and 660 Hz on the right (or the left alone), at half scale.
std::vector<float> Tones(int channels, int rate, int frames)
{
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t)));
        if (channels == 2)
            samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 660 * t)));
    }
    return samples;
}

std::vector<std::int16_t> ReadAll(audiere::SampleSource& source, int channels)
{
    // read() counts frames while the buffers count samples, hence the factor channels. A short
    // read does not end the loop; only 0 does.
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> buffer(1000 * channels);
    for (;;) {
        const int got = source.read(1000, buffer.data());
        if (got == 0)
            return all;
        all.insert(all.end(), buffer.begin(), buffer.begin() + got * channels);
    }
}

double RmsError(const std::vector<std::int16_t>& decoded, const std::vector<float>& original, std::size_t from)
{
    // Indexes decoded by the length of original, so decoded must be at least as long; the caller
    // asserts equal sizes first. from counts samples, not frames, and must lie below
    // original.size(), or the mean divides by zero.
    double sum = 0;
    for (std::size_t i = from; i < original.size(); ++i) {
        const double e = decoded[i] / 32768.0 - original[i];
        sum += e * e;
    }
    return std::sqrt(sum / static_cast<double>(original.size() - from));
}

TEST(OggSampleSource, DecodesWhatWasEncoded)
{
    struct CASE {
        int channels;
        int rate;
    };
    for (const CASE& c : {CASE{1, 22050}, CASE{2, 44100}, CASE{2, 48000}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels " << c.rate << " Hz");
        const int frames = c.rate / 2;
        const std::vector<float> original = Tones(c.channels, c.rate, frames);
        const std::string file = MakeOgg(c.channels, c.rate, original);
        for (audiere::FileFormat format : {audiere::FF_OGG, audiere::FF_AUTODETECT}) {
            audiere::SampleSourcePtr source = audiere::OpenSampleSource(audiere::FilePtr(new MemoryFile(file)), format);
            ASSERT_TRUE(source);
            audieretest::ExpectSource(*source, c.channels, c.rate, audiere::SF_S16, frames);

            const std::vector<std::int16_t> decoded = ReadAll(*source, c.channels);
            ASSERT_EQ(decoded.size(), original.size());
            // A sine at half scale has an RMS of about 0.35, so 0.01 allows roughly 3 percent. At
            // 48 kHz a slip of a single frame would already give 0.02 or more.
            EXPECT_LT(RmsError(decoded, original, 0), 0.01);
            EXPECT_EQ(source->getPosition(), frames);
        }
    }
}

TEST(OggSampleSource, SeeksToAnyFrame)
{
    const std::vector<float> original = Tones(2, 44100, 20000);
    audiere::SampleSourcePtr source =
        audiere::OpenSampleSource(audiere::FilePtr(new MemoryFile(MakeOgg(2, 44100, original))), audiere::FF_OGG);
    ASSERT_TRUE(source);
    const std::vector<std::int16_t> whole = ReadAll(*source, 2);

    // The source stands at its end after ReadAll, so the first seek goes backwards; the others go
    // both ways. From 19999 only min(50, 1) = 1 frame can be read.
    for (int position : {12345, 0, 19999, 7}) {
        SCOPED_TRACE(position);
        source->setPosition(position);
        EXPECT_EQ(source->getPosition(), position);
        std::int16_t frames[2 * 50];
        const int got = source->read(50, frames);
        ASSERT_EQ(got, std::min(50, 20000 - position));
        for (int i = 0; i < 2 * got; ++i)
            EXPECT_NEAR(frames[i], whole[2 * position + i], 2) << i;
    }
    source->reset();
    EXPECT_EQ(source->getPosition(), 0);
    EXPECT_EQ(ReadAll(*source, 2).size(), whole.size());
}

TEST(OggSampleSource, DamagedFilesDoNotOpen)
{
    const std::string file = MakeOgg(1, 22050, Tones(1, 22050, 5000));
    struct CASE {
        const char* what;
        std::string data;
    };
    // XOR with a constant other than 0 changes each of the first 200 bytes but keeps the file's
    // length, so only the content is wrong.
    std::string scrambled = file;
    for (std::size_t i = 0; i < 200 && i < scrambled.size(); ++i)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    const CASE cases[] = {
        {"empty", ""},
        {"garbage", std::string(5000, 'x')},
        {"headers cut", file.substr(0, 40)},
        {"scrambled start", scrambled},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(audiere::OpenSampleSource(audiere::FilePtr(new MemoryFile(c.data)), audiere::FF_OGG));
        EXPECT_FALSE(audiere::OpenSampleSource(audiere::FilePtr(new MemoryFile(c.data)), audiere::FF_AUTODETECT));
    }
}

TEST(OggSampleSource, AFailingFileGivesAFailedOpenOrAnEarlyEnd)
{
    // Noise, so that the encoded file is far larger than what the decoder reads ahead.
    const std::string file = MakeOgg(2, 44100, audieretest::Noise(2 * 44100));
    // The test holds its own reference, so the file outlives the failed open and can be switched
    // while a source reads from it.
    audiere::RefPtr<MemoryFile> failing(new MemoryFile(file));
    failing->SetFailing(true);
    EXPECT_FALSE(audiere::OpenSampleSource(audiere::FilePtr(failing.get()), audiere::FF_OGG));

    failing->SetFailing(false);
    audiere::SampleSourcePtr source = audiere::OpenSampleSource(audiere::FilePtr(failing.get()), audiere::FF_OGG);
    ASSERT_TRUE(source);
    std::vector<std::int16_t> buffer(2 * 1000);
    EXPECT_EQ(source->read(1000, buffer.data()), 1000);
    failing->SetFailing(true);
    // What was decoded before the failure may still come; then the sound ends.
    int more = 0;
    // Counts the frames that still come until read() returns 0. Of 44100 frames 1000 are already
    // taken, so 43100 would mean that the failure had no effect.
    for (int got; (got = source->read(1000, buffer.data())) > 0;)
        more += got;
    EXPECT_LT(more, 43100);
    // Frame 100 was decoded earlier, yet a seek while the file fails must give no samples.
    source->setPosition(100);
    EXPECT_EQ(source->read(1000, buffer.data()), 0);
}

} // namespace
