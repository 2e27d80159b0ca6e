/*
 * Builds WAV and Ogg Vorbis files as byte strings, plays them through audiere from memory, and
 * fetches the mixed output on request. A test can pass the bytes of MakeWav or MakeOgg to
 * OpenMemorySound with a device from OpenTestDevice, then compare the floats from MixFrames with
 * SampleValue. WAV files are nested from the inside out: Le16 and Le32 make the fields, Chunk
 * wraps a body, Riff wraps the chunks. ScratchFolder and ScopedEnv change the surroundings in
 * their constructors and undo it in their destructors.
 */
#include "AudioFixtures.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <audiere_layer.h>

namespace audieretest {

ScratchFolder::ScratchFolder()
{
    const char* root = std::getenv("TIDEWICK_TEST_TMP");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    m_Path = std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path().string()) /
             "audiere" / name;
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

ScratchFolder::~ScratchFolder()
{
    std::filesystem::remove_all(m_Path);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_Name(name)
{
    // The pointer belongs to the environment and may go stale once setenv runs, so the old value
    // is copied first.
    const char* old = std::getenv(name);
    m_HadValue = old != nullptr;
    if (m_HadValue)
        m_OldValue = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    // A variable that was unset must be removed again, because an empty one still counts as set
    // for getenv. Nested objects for one name restore correctly when destroyed in reverse order.
    if (m_HadValue)
        setenv(m_Name.c_str(), m_OldValue.c_str(), 1);
    else
        unsetenv(m_Name.c_str());
}

int MemoryFile::read(void* buffer, int size)
{
    if (m_Failing)
        throw std::runtime_error("read failed");
    // seek never lets the position pass the end, so the subtraction cannot wrap. With 10 bytes and
    // position 8, a request for 4 returns 2, and the next one returns 0.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size), m_Data.size() - m_Position);
    std::memcpy(buffer, m_Data.data() + m_Position, count);
    m_Position += count;
    return static_cast<int>(count);
}

bool MemoryFile::seek(int position, SeekMode mode)
{
    if (m_Failing)
        throw std::runtime_error("seek failed");
    const std::int64_t base = mode == BEGIN ? 0 : mode == CURRENT ? static_cast<std::int64_t>(m_Position)
                                                                  : static_cast<std::int64_t>(m_Data.size());
    // Added in 64 bits so that a large offset cannot overflow. In a 10-byte file, -4 from the end
    // gives 6; 10 itself is allowed, 11 is refused and leaves the position as it was.
    const std::int64_t target = base + position;
    if (target < 0 || target > static_cast<std::int64_t>(m_Data.size()))
        return false;
    m_Position = static_cast<std::size_t>(target);
    return true;
}

int MemoryFile::tell()
{
    if (m_Failing)
        throw std::runtime_error("tell failed");
    return static_cast<int>(m_Position);
}

std::string Le16(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(std::uint32_t value)
{
    // Low half first: 0x12345678 is stored as 78 56 34 12.
    return Le16(static_cast<std::uint16_t>(value & 0xFFFF)) + Le16(static_cast<std::uint16_t>(value >> 16));
}

std::string Chunk(const std::string& id, const std::string& body, std::int64_t size)
{
    // The size field leaves out the pad byte: a 3-byte body is stored with size 3 but takes 12
    // bytes in all. Padding follows the real body even when the size is overridden.
    std::string chunk = id + Le32(static_cast<std::uint32_t>(size < 0 ? body.size() : size)) + body;
    if (body.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

std::string FmtBody(int channels, int rate, int bits, int formatTag)
{
    // Bytes per frame: 16-bit stereo gives 4, and at 44100 Hz a byte rate of 176400.
    const int blockAlign = channels * bits / 8;
    return Le16(static_cast<std::uint16_t>(formatTag)) + Le16(static_cast<std::uint16_t>(channels)) +
           Le32(static_cast<std::uint32_t>(rate)) + Le32(static_cast<std::uint32_t>(rate * blockAlign)) +
           Le16(static_cast<std::uint16_t>(blockAlign)) + Le16(static_cast<std::uint16_t>(bits));
}

std::string Riff(const std::string& chunks)
{
    // The 4 counts the "WAVE" tag; the first 8 bytes are not counted. A 24-byte format chunk and a
    // 12-byte data chunk give 40 in a 48-byte file.
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string MakeWav(int channels, int rate, int bits, const std::vector<int>& samples)
{
    std::string data;
    for (int sample : samples) {
        // Every depth other than 8 is written as two bytes, so only 8 and 16 match the header. A
        // 16-bit -1 becomes FF FF.
        if (bits == 8)
            data += static_cast<char>(sample);
        else
            data += Le16(static_cast<std::uint16_t>(sample));
    }
    return Riff(Chunk("fmt ", FmtBody(channels, rate, bits)) + Chunk("data", data));
}

float SampleValue(int bits, int sample)
{
    // Unsigned 8-bit samples are centred on 128: 0 gives -1 and 128 gives 0. For 16 bits, 16384
    // gives 0.5.
    return bits == 8 ? (sample - 128) / 128.0f : sample / 32768.0f;
}

std::vector<float> Noise(int count)
{
    std::vector<float> noise;
    std::uint32_t seed = 1;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps by definition, which keeps the sequence portable. The sample
        // uses the upper bits, as the low ones of such a generator repeat quickly; the first is
        // 16838 / 32767 - 0.5, about 0.014.
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<float>((seed >> 16) & 0x7FFF) / 0x7FFF - 0.5f);
    }
    return noise;
}

std::string MakeOgg(int channels, int rate, const std::vector<float>& samples)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string file;
    ogg_page page;
    // A page only points into the stream's own memory, so it must be copied before the next page
    // is requested.
    auto appendPage = [&file, &page] {
        file.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        file.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing closes the page after the headers, since Vorbis audio has to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage();

    // Takes every block the encoder can form from the samples so far, through analysis and bitrate
    // management, into packets. pageout hands over pages only as they fill up; the rest waits in
    // the stream.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage();
            }
        }
    };
    // Samples left over from an incomplete last frame are dropped.
    const std::size_t frames = samples.size() / channels;
    for (std::size_t start = 0; start < frames; start += 1024) {
        const std::size_t count = std::min<std::size_t>(1024, frames - start);
        // The encoder wants one array per channel, so the interleaved input is split: in stereo,
        // frame 1026 of channel 1 comes from index 2053.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[(start + i) * channels + c];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Zero samples mark the end of the stream; without this the encoder would hold back the last
    // samples. The flush below then writes the page that is still partly filled.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage();

    // The block and the encoder state refer to info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

void ExpectSource(audiere::SampleSource& source, int channels, int rate, audiere::SampleFormat format, int length)
{
    int actualChannels = 0;
    int actualRate = 0;
    audiere::SampleFormat actualFormat = audiere::SF_U8;
    source.getFormat(actualChannels, actualRate, actualFormat);
    EXPECT_EQ(actualChannels, channels);
    EXPECT_EQ(actualRate, rate);
    EXPECT_EQ(actualFormat, format);
    EXPECT_TRUE(source.isSeekable());
    EXPECT_EQ(source.getLength(), length);
}

audiere::AudioDevice* OpenTestDevice()
{
    audiere::AudioDevice* device = audiere::OpenDevice("null");
    // Zero frames are requested before any stream can exist on the device, so no sound is consumed
    // here.
    audiere_layer::MixForTest(device, nullptr, 0);
    return device;
}

std::vector<float> MixFrames(const audiere::AudioDevicePtr& device, int frames)
{
    // Two floats per frame, left then right: 100 frames return 200 values. If mixing fails, the
    // test is marked as failed and the buffer is still returned.
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    EXPECT_TRUE(audiere_layer::MixForTest(device.get(), out.data(), frames));
    return out;
}

audiere::OutputStreamPtr OpenMemorySound(const audiere::AudioDevicePtr& device, const std::string& data,
                                         bool streaming, audiere::FileFormat format)
{
    // The file works on its own copy of the data and is owned by reference count. A test that
    // wants to call SetFailing has to create the MemoryFile itself and keep a pointer to it.
    return audiere::OpenSound(device, audiere::FilePtr(new MemoryFile(data)), streaming, format);
}

} // namespace audieretest
