/*
 * Plays PCM samples straight out of a RIFF WAVE file. Open walks the chunks, checks the format and
 * leaves the file at the first sample. From there read goes on from the file's own position
 * without seeking, and setPosition moves the file and m_Position together. Nobody else may
 * therefore move the shared file while the source is in use.
 */
#include "WavSampleSource.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "FileAccess.hpp"

namespace audiere_layer {

namespace {

// Plain integer PCM. The extensible format tag is turned down as well, even where it wraps PCM.
constexpr std::uint16_t PcmFormatTag = 1;
// The fields every fmt chunk starts with; a longer chunk is accepted and its remainder skipped.
constexpr int FmtSize = 16;

std::uint32_t Le32(const unsigned char* p)
{
    // The top byte is widened to unsigned before the shift, as 0x80 << 24 does not fit an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint16_t Le16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Callers check offset against the file's int size first, so the cast loses nothing. A short read
// counts as a failure.
bool ReadAt(audiere::File& file, std::int64_t offset, void* buffer, int size)
{
    return SafeSeek(file, static_cast<int>(offset), audiere::File::BEGIN) && SafeRead(file, buffer, size) == size;
}

} // namespace

WavSampleSource* WavSampleSource::Open(const audiere::FilePtr& file)
{
    if (!file || !SafeSeek(*file, 0, audiere::File::END))
        return nullptr;
    const int fileSize = SafeTell(*file);
    unsigned char header[12];
    // A negative size from a failed tell is caught here too.
    if (fileSize < static_cast<int>(sizeof header) || !ReadAt(*file, 0, header, sizeof header))
        return nullptr;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return nullptr;
    // Chunks must lie inside both the RIFF chunk and the file itself.
    const std::int64_t end = std::min<std::int64_t>(fileSize, 8 + std::int64_t(Le32(header + 4)));

    FORMAT format{};
    bool haveFormat = false;
    std::int64_t dataStart = -1;
    std::int64_t dataSize = 0;
    std::int64_t offset = sizeof header;
    // Goes on only while a whole chunk header fits, and stops once both chunks are found: what
    // follows them is not checked.
    while (offset + 8 <= end && (!haveFormat || dataStart < 0)) {
        unsigned char chunk[8];
        if (!ReadAt(*file, offset, chunk, sizeof chunk))
            return nullptr;
        const std::int64_t body = offset + 8;
        // Kept in 64 bits so that a size near 4 GB cannot overflow body + size and slip past the
        // check.
        const std::int64_t size = Le32(chunk + 4);
        if (body + size > end)
            return nullptr;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[FmtSize];
            if (size < FmtSize || !ReadAt(*file, body, fmt, sizeof fmt))
                return nullptr;
            const int channels = Le16(fmt + 2);
            const std::uint32_t rate = Le32(fmt + 4);
            const int blockAlign = Le16(fmt + 12);
            const int bits = Le16(fmt + 14);
            // The block size must be exactly one packed frame, 4 bytes for 16-bit stereo; this
            // also keeps frameSize from being zero in the divisions below.
            if (Le16(fmt) != PcmFormatTag || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
                rate == 0 || rate > 0x7FFFFFFF || blockAlign != channels * bits / 8)
                return nullptr;
            format = {channels, static_cast<int>(rate), bits == 8 ? audiere::SF_U8 : audiere::SF_S16, blockAlign};
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataStart = body;
            dataSize = size;
        }
        // Chunks are padded to an even size: a body of 5 bytes at offset 20 puts the next chunk at
        // 26.
        offset = body + size + (size & 1);
    }
    // The seek leaves the file at the first sample, where the first read expects it.
    if (!haveFormat || dataStart < 0 || !SafeSeek(*file, static_cast<int>(dataStart), audiere::File::BEGIN))
        return nullptr;
    // A partial frame at the end is dropped: 10 bytes of 4-byte frames count as 2.
    return new WavSampleSource(file, format, static_cast<int>(dataStart),
                               static_cast<int>(dataSize / format.frameSize));
}

WavSampleSource::WavSampleSource(const audiere::FilePtr& file, const FORMAT& format, int dataStart, int frames)
    : m_File(file), m_Format(format), m_DataStart(dataStart), m_Frames(frames)
{
}

void WavSampleSource::getFormat(int& channel_count, int& sample_rate, audiere::SampleFormat& sample_format)
{
    channel_count = m_Format.channels;
    sample_rate = m_Format.rate;
    sample_format = m_Format.sampleFormat;
}

int WavSampleSource::read(int frame_count, void* buffer)
{
    // At the end, or for a negative frame_count, this is zero or less and nothing is read.
    const int wanted = std::min(frame_count, m_Frames - m_Position);
    if (wanted <= 0 || m_Failed)
        return 0;
    const int bytes = SafeRead(*m_File, buffer, wanted * m_Format.frameSize);
    // An error from the file counts as zero bytes, and a cut-off last frame is not reported.
    const int got = std::max(bytes, 0) / m_Format.frameSize;
    if (got < wanted) {
        // The file shrank or failed after its chunks were checked.
        m_Failed = true;
    }
    // WAV samples are little-endian while callers get them in native order, so big-endian machines
    // swap each pair of bytes.
    if constexpr (std::endian::native == std::endian::big) {
        if (m_Format.sampleFormat == audiere::SF_S16) {
            auto* samples = static_cast<unsigned char*>(buffer);
            for (int i = 0; i < got * m_Format.channels; ++i)
                std::swap(samples[2 * i], samples[2 * i + 1]);
        }
    }
    m_Position += got;
    return got;
}

void WavSampleSource::reset()
{
    setPosition(0);
}

bool WavSampleSource::isSeekable()
{
    return true;
}

int WavSampleSource::getLength()
{
    return m_Frames;
}

void WavSampleSource::setPosition(int position)
{
    // m_Frames itself is allowed: it is the end, where read gives 0.
    m_Position = std::clamp(position, 0, m_Frames);
    // A seek that works clears an earlier failure, so reset or setPosition can revive the source.
    m_Failed = !SafeSeek(*m_File, m_DataStart + m_Position * m_Format.frameSize, audiere::File::BEGIN);
}

int WavSampleSource::getPosition()
{
    return m_Position;
}

} // namespace audiere_layer
