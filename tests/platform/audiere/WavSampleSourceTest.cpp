/*
 * Builds WAV files byte by byte in memory and checks which of them open and what the opened source
 * returns. OpenWav wraps the bytes in a MemoryFile, and ReadAll drains the source into raw bytes
 * that can be compared directly with the data chunk. The later tests switch a file to failing in
 * the middle of reading and open a real file by its path.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <audiere.h>

#include "AudioFixtures.hpp"

namespace {

using audieretest::Chunk;
using audieretest::FmtBody;
using audieretest::Le32;
using audieretest::MakeWav;
using audieretest::MemoryFile;
using audieretest::Riff;

audiere::SampleSourcePtr OpenWav(const std::string& data, audiere::FileFormat format = audiere::FF_WAV)
{
    return audiere::OpenSampleSource(audiere::FilePtr(new MemoryFile(data)), format);
}

// Every sample the source gives, as raw bytes.
std::string ReadAll(audiere::SampleSource& source, int frameSize)
{
    std::string all;
    // Seven frames do not divide the 25 of the layout test: three full reads are followed by one
    // of 4 frames, so a partial last read is covered too.
    std::vector<char> buffer(7 * frameSize);
    for (;;) {
        const int got = source.read(7, buffer.data());
        if (got == 0)
            return all;
        all.append(buffer.data(), static_cast<std::size_t>(got) * frameSize);
    }
}

TEST(WavSampleSource, ReadsPcmOfEveryLayout)
{
    struct CASE {
        int channels;
        int rate;
        int bits;
    };
    const CASE cases[] = {
        {1, 22050, 8}, {2, 22050, 8}, {1, 44100, 16}, {2, 44100, 16}, {1, 48000, 16}, {2, 48000, 8},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels " << c.rate << " Hz " << c.bits << " bits");
        // 8-bit samples are unsigned, 0 to 255, and 16-bit ones signed, hence the two formulas.
        // Both steps scatter the values, so misplaced bytes show.
        std::vector<int> samples;
        for (int i = 0; i < 25 * c.channels; ++i)
            samples.push_back(c.bits == 8 ? (i * 37) % 256 : (i * 2731) % 65536 - 32768);
        const std::string file = MakeWav(c.channels, c.rate, c.bits, samples);
        audiere::SampleSourcePtr source = OpenWav(file);
        ASSERT_TRUE(source);
        audieretest::ExpectSource(*source, c.channels, c.rate, c.bits == 8 ? audiere::SF_U8 : audiere::SF_S16, 25);

        const int frameSize = c.channels * c.bits / 8;
        const std::string data = ReadAll(*source, frameSize);
        // The data chunk follows the 12-byte RIFF header and the 24-byte fmt chunk and its header.
        EXPECT_EQ(data, file.substr(44, 25 * frameSize));
        EXPECT_EQ(source->getPosition(), 25);

        // Byte offsets follow from the frame: in 16-bit stereo a frame has 4 bytes, so frame 10
        // starts at 44 + 40 = 84.
        source->setPosition(10);
        EXPECT_EQ(source->getPosition(), 10);
        std::vector<char> frame(frameSize);
        ASSERT_EQ(source->read(1, frame.data()), 1);
        EXPECT_EQ(std::string(frame.data(), frameSize), file.substr(44 + 10 * frameSize, frameSize));
        source->reset();
        EXPECT_EQ(ReadAll(*source, frameSize), data);
    }
}

TEST(WavSampleSource, FindsItsChunksAnywhereAndSkipsOthers)
{
    const std::string data = std::string("\x01\x02\x03\x04\x05\x06", 6);
    // An odd-sized chunk before the format, a format with extra bytes, the data before a trailing chunk.
    const std::string file = Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 8000, 8) + std::string(4, '\0')) +
                                  Chunk("data", data) + Chunk("junk", "zz"));
    // RIFF pads chunks to an even size, so a reader has to skip 4 bytes for the 3 of "abc" or it
    // misses the next header. The format is 8-bit mono, so the 6 data bytes are 6 frames.
    audiere::SampleSourcePtr source = OpenWav(file);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), 6);
    EXPECT_EQ(ReadAll(*source, 1), data);
}

TEST(WavSampleSource, DamagedOrForeignFilesDoNotOpen)
{
    const std::string fmt = Chunk("fmt ", FmtBody(2, 44100, 16));
    const std::string data = Chunk("data", std::string(40, '\x11'));
    // Valid as it stands, with 40 / 4 = 10 frames; several cases below are made by cutting it or
    // replacing a part.
    const std::string good = Riff(fmt + data);
    struct CASE {
        const char* what;
        std::string file;
    };
    // Some sizes are chosen for their arithmetic: 0x7FFFFFF0 plus the data offset of 44 exceeds a
    // signed 32-bit integer, and 0xFFFFFF00 is negative as one. In the case of the chunk past the
    // RIFF size the bytes are present, but the RIFF size of 4 + 24 + 8 = 36 covers the data
    // chunk's header and not its 40 bytes.
    const CASE cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"header only", good.substr(0, 12)},
        {"truncated data chunk", good.substr(0, good.size() - 10)},
        {"data size past the end", Riff(fmt + Chunk("data", std::string(40, '\x11'), 0x7FFFFFF0))},
        {"fmt size too small", Riff(Chunk("fmt ", FmtBody(2, 44100, 16).substr(0, 14)) + data)},
        {"fmt size past the end", Riff(Chunk("fmt ", FmtBody(2, 44100, 16), 0xFFFFFF00) + data)},
        {"chunk past the RIFF size", "RIFF" + Le32(4 + static_cast<std::uint32_t>(fmt.size()) + 8) + "WAVE" + fmt + data},
        {"unknown chunk past the end", Riff(Chunk("junk", "x", 0x10000) + fmt + data)},
        {"no data chunk", Riff(fmt)},
        {"no fmt chunk", Riff(data)},
        {"not PCM", Riff(Chunk("fmt ", FmtBody(2, 44100, 16, 3)) + data)},
        {"24 bits", Riff(Chunk("fmt ", FmtBody(2, 44100, 24)) + data)},
        {"three channels", Riff(Chunk("fmt ", FmtBody(3, 44100, 16)) + data)},
        {"zero rate", Riff(Chunk("fmt ", FmtBody(2, 0, 16)) + data)},
        {"block size not the frame size", Riff(Chunk("fmt ", FmtBody(2, 44100, 16).substr(0, 12) + "\x02\x00\x10\x00") + data)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(OpenWav(c.file));
        // Detection must refuse these files as well, so no other format may accept them.
        EXPECT_FALSE(OpenWav(c.file, audiere::FF_AUTODETECT));
    }
    // Shows that the fmt and data chunks shared by the cases above are accepted when nothing is
    // changed.
    EXPECT_TRUE(OpenWav(good));
}

TEST(WavSampleSource, AFailingFileGivesAFailedOpenOrAnEarlyEnd)
{
    const std::string file = MakeWav(1, 8000, 8, std::vector<int>(100, 200));
    audiere::RefPtr<MemoryFile> failing(new MemoryFile(file));
    failing->SetFailing(true);
    EXPECT_FALSE(audiere::OpenSampleSource(audiere::FilePtr(failing.get()), audiere::FF_WAV));

    failing->SetFailing(false);
    audiere::SampleSourcePtr source = audiere::OpenSampleSource(audiere::FilePtr(failing.get()), audiere::FF_WAV);
    ASSERT_TRUE(source);
    char buffer[100];
    EXPECT_EQ(source->read(40, buffer), 40);
    // 60 frames are left, but a failing file ends the sound at once, and the second read must give
    // 0 again.
    failing->SetFailing(true);
    EXPECT_EQ(source->read(40, buffer), 0);
    EXPECT_EQ(source->read(40, buffer), 0);
    // Repositioning on a working file brings it back.
    failing->SetFailing(false);
    // From frame 90 only 10 of the 100 frames remain, so the request for 40 is cut short.
    source->setPosition(90);
    EXPECT_EQ(source->read(40, buffer), 10);
}

TEST(WavSampleSource, OpensFilesByName)
{
    audieretest::ScratchFolder folder;
    const std::string file = MakeWav(2, 22050, 16, {1, -1, 2, -2, 3, -3});
    const std::string path = (folder / "sound.wav").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened below.
    std::ofstream(path, std::ios::binary) << file;

    audiere::SampleSourcePtr source = audiere::OpenSampleSource(path.c_str());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), 3);
    EXPECT_EQ(ReadAll(*source, 4), file.substr(44));
    EXPECT_FALSE(audiere::OpenSampleSource((folder / "missing.wav").string().c_str()));
    // A format that is named is binding: a valid WAV file is refused as Ogg or MP3 and is not
    // detected instead.
    EXPECT_FALSE(audiere::OpenSampleSource(path.c_str(), audiere::FF_OGG));
    EXPECT_FALSE(audiere::OpenSampleSource(path.c_str(), audiere::FF_MP3));
}

} // namespace
