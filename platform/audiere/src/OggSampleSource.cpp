/*
 * Decodes Ogg Vorbis into 16-bit frames with libvorbisfile, which reads the program's file through
 * the callbacks here. Open goes to the start of the file and keeps the source only if Start
 * accepts the stream. Each read then collects decoded pieces until the request is filled or the
 * sound ends. Length and seeking depend on whether libvorbisfile finds the file seekable.
 */
#include "OggSampleSource.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>

#include "FileAccess.hpp"

namespace audiere_layer {

namespace {

// libvorbisfile's file callbacks. A failing file is a read error (0 with errno set)
// or a failed seek or tell, never an exception.
size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    // Also keeps the division at the end from dividing by zero.
    if (size == 0 || count == 0)
        return 0;
    // The file takes an int, so a larger request is cut down and comes back as a short read.
    const size_t bytes = std::min<size_t>(size * count, INT_MAX);
    const int got = SafeRead(*static_cast<audiere::File*>(source), buffer, static_cast<int>(bytes));
    if (got < 0) {
        errno = EIO;
        return 0;
    }
    // libvorbisfile takes a short read with errno set for a failure; whatever the
    // program's file did on the way must not look like one.
    errno = 0;
    return static_cast<size_t>(got) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    // The file's positions are ints; an offset beyond them fails here instead of being cut to a
    // wrong place.
    if (offset < INT_MIN || offset > INT_MAX)
        return -1;
    const audiere::File::SeekMode mode = whence == SEEK_CUR   ? audiere::File::CURRENT
                                         : whence == SEEK_END ? audiere::File::END
                                                              : audiere::File::BEGIN;
    return SafeSeek(*static_cast<audiere::File*>(source), static_cast<int>(offset), mode) ? 0 : -1;
}

long TellCallback(void* source)
{
    return SafeTell(*static_cast<audiere::File*>(source));
}

// There is no close callback: ov_clear leaves the file alone, and m_File releases it.
constexpr ov_callbacks FileCallbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};

} // namespace

OggSampleSource* OggSampleSource::Open(const audiere::FilePtr& file)
{
    // The file may have been read before, for example by the WAV attempt, so decoding starts from
    // an explicit seek. A file that cannot seek to its start is refused.
    if (!file || !SafeSeek(*file, 0, audiere::File::BEGIN))
        return nullptr;
    auto* source = new OggSampleSource(file);
    if (!source->Start()) {
        delete source;
        return nullptr;
    }
    return source;
}

OggSampleSource::OggSampleSource(const audiere::FilePtr& file) : m_File(file) {}

bool OggSampleSource::Start()
{
    if (ov_open_callbacks(m_File.get(), &m_Vorbis, nullptr, 0, FileCallbacks) < 0)
        return false;
    // Set as soon as the open succeeded, so the destructor also frees the decoder when the format
    // is refused below.
    m_Opened = true;
    const vorbis_info* info = ov_info(&m_Vorbis, -1);
    // Only mono and stereo pass. The rate is a long, which may not fit the int it is stored in.
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 || info->rate > INT_MAX)
        return false;
    m_Channels = info->channels;
    m_Rate = static_cast<int>(info->rate);
    m_Seekable = ov_seekable(&m_Vorbis) != 0;
    // An error from ov_pcm_total is negative and becomes length 0; a longer sound than an int can
    // count is capped.
    if (m_Seekable)
        m_Length = static_cast<int>(std::clamp<ogg_int64_t>(ov_pcm_total(&m_Vorbis, -1), 0, INT_MAX));
    return true;
}

OggSampleSource::~OggSampleSource()
{
    if (m_Opened)
        ov_clear(&m_Vorbis);
}

void OggSampleSource::getFormat(int& channel_count, int& sample_rate, audiere::SampleFormat& sample_format)
{
    channel_count = m_Channels;
    sample_rate = m_Rate;
    sample_format = audiere::SF_S16;
}

int OggSampleSource::read(int frame_count, void* buffer)
{
    const int frameSize = 2 * m_Channels;
    if (frame_count <= 0)
        return 0;
    // A whole number of frames whose bytes still fit an int: for stereo, 4 bytes each, at most
    // 536870911 frames.
    const long wanted = static_cast<long>(std::min(frame_count, INT_MAX / frameSize)) * frameSize;
    long got = 0;
    while (got < wanted) {
        int link = 0;
        // Asks for signed 16-bit samples in the machine's byte order. One call may give far less
        // than asked, hence the loop, because callers take a short read for the end.
        const long bytes = ov_read(&m_Vorbis, static_cast<char*>(buffer) + got, static_cast<int>(wanted - got),
                                   std::endian::native == std::endian::big ? 1 : 0, 2, 1, &link);
        if (bytes == OV_HOLE)
            continue; // a gap in the data: decoding goes on after it
        // Zero is the end and other negative values are errors; both end the read with the frames
        // so far.
        if (bytes <= 0)
            break;
        // A chained file whose next part has another channel count ends the sound.
        const vorbis_info* info = ov_info(&m_Vorbis, link);
        if (info == nullptr || info->channels != m_Channels)
            break;
        // Counted only after the channel check, so a piece with another layout is left out of the
        // result.
        got += bytes;
    }
    return static_cast<int>(got / frameSize);
}

void OggSampleSource::reset()
{
    setPosition(0);
}

bool OggSampleSource::isSeekable()
{
    return m_Seekable;
}

int OggSampleSource::getLength()
{
    return m_Length;
}

void OggSampleSource::setPosition(int position)
{
    // The clamp allows the length itself, which is the end of the sound. Without seeking the call
    // does nothing, and so does reset.
    if (m_Seekable)
        ov_pcm_seek(&m_Vorbis, std::clamp(position, 0, m_Length));
}

int OggSampleSource::getPosition()
{
    if (!m_Seekable)
        return 0;
    // An error from ov_pcm_tell is negative and becomes 0.
    return static_cast<int>(std::clamp<ogg_int64_t>(ov_pcm_tell(&m_Vorbis), 0, INT_MAX));
}

} // namespace audiere_layer
