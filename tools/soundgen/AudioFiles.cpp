/*
 * Builds complete WAV and Ogg Vorbis files in memory and hands them to WriteAll in one go, so a
 * failed encoder setup leaves the target untouched. For WAV, a fixed header is followed by the
 * samples as ToPcm rounds them. For Ogg, samples pass through libvorbis as blocks and packets, and
 * libogg gathers the packets into pages that AppendPage copies out. The library objects build on
 * one another, so they are set up in order and cleared in reverse.
 */
#include "tools/soundgen/AudioFiles.hpp"

#include <cstdint>
#include <fstream>

#include <vorbis/vorbisenc.h>

#include "Common/Error.hpp"
#include "tools/assetlib/AssetMath.hpp"

namespace soundgen {

namespace {

const wchar_t* const SOURCE = L"AudioFiles";

// Appends the low bytes of value, least significant first, as RIFF wants: 44100 (0xAC44) in four
// bytes becomes 44 AC 00 00. At most 4 bytes, the width of value.
void Put(std::vector<char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

void WriteAll(const std::vector<char>& bytes, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test brings out errors that appear only when the last buffered bytes are
    // written.
    out.close();
    if (!out)
        throw common::Error(L"Cannot write file: " + path.wstring(), SOURCE, __LINE__);
}

std::int16_t ToPcm(double v)
{
    // Clamping first keeps the result within 16 bits, and adding 0.5 before Floor rounds to the
    // nearest step. 1.0 gives 32767 and -1.0 gives -32767, so -32768 never occurs.
    return static_cast<std::int16_t>(assetlib::Floor(assetlib::Clamp(v, -1.0, 1.0) * 32767.0 + 0.5));
}

// The page only points into libogg's own buffers, which later calls on the stream reuse, so its
// bytes are copied at once.
void AppendPage(std::vector<char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

void WriteWav(const std::vector<double>& samples, int channels, const std::filesystem::path& path)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8
    // of the data chunk's head make 36, plus the samples.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, SAMPLE_RATE, 4);
    // Bytes per second, then bytes per frame: stereo gives 176400 and 4.
    Put(out, static_cast<std::uint32_t>(SAMPLE_RATE * channels * 2), 4);
    Put(out, static_cast<std::uint32_t>(channels * 2), 2);
    Put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    // Going through uint16_t keeps the two's complement bits, so -1 is written as FF FF.
    for (const double v : samples)
        Put(out, static_cast<std::uint16_t>(ToPcm(v)), 2);
    WriteAll(out, path);
}

void WriteOgg(const std::vector<double>& samples, int channels, double quality, const std::filesystem::path& path)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // The info structure has to be cleared even when the setup fails.
    if (vorbis_encode_init_vbr(&info, channels, SAMPLE_RATE, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&info);
        throw common::Error(L"Cannot set up the Vorbis encoder for: " + path.wstring(), SOURCE, __LINE__);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", path.stem().string().c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x54574B32); // fixed serial: the same bytes on every run

    std::vector<char> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three headers out now, because Vorbis in Ogg requires the audio to begin
    // on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    // Samples left over that do not fill a whole frame are dropped.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t CHUNK = 4096;
    for (std::size_t at = 0;;) {
        // The last pass has a count of 0: 10000 frames go in as 4096, 4096, 1808 and 0. That pass
        // marks the end and must still run the loop below, which drains what the encoder holds
        // back.
        const std::size_t count = std::min(CHUNK, frames - at);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0); // the end of the stream
        } else {
            // The encoder wants one array per channel, so the interleaved samples are split here.
            // The buffer is requested anew for each chunk.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(samples[(at + i) * channels + static_cast<std::size_t>(c)]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        // Blocks do not line up with chunks: one chunk may complete several blocks or none.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here, since the bitrate manager hands the finished packets out
            // below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // pageout gives a page only once enough data has gathered; the rest waits for the
                // flush after the loop.
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(out, page);
            }
        }
        if (count == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    WriteAll(out, path);
}

} // namespace soundgen
