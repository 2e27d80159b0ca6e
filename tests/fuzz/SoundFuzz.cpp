/*
 * Decodes a sound held in memory through audiere, to find inputs that break its decoders.
 * DecodeSound wraps the bytes in a MemoryFile, which the decoder reads and seeks like a file on
 * disk, and then drains the sample source up to three times: from the start, from the middle if it
 * can seek, and after a reset. An input that does not open as the given format is simply dropped.
 */
#include "tests/fuzz/SoundFuzz.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

namespace {

class MemoryFile final : public audiere::RefImplementation<audiere::File> {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : m_Bytes(data, data + size) {}

    int ADR_CALL read(void* buffer, int size) override
    {
        if (size <= 0)
            return 0;
        // Gives at most what is left: with 10 bytes and m_Pos at 8, a request for 4 gets 2. The
        // subtraction cannot wrap, because m_Pos never passes the size.
        const std::size_t count = std::min(static_cast<std::size_t>(size), m_Bytes.size() - m_Pos);
        if (count == 0)
            return 0;
        std::memcpy(buffer, m_Bytes.data() + m_Pos, count);
        m_Pos += count;
        return static_cast<int>(count);
    }

    bool ADR_CALL seek(int position, SeekMode mode) override
    {
        const long long base = mode == BEGIN ? 0 : mode == CURRENT ? static_cast<long long>(m_Pos)
                                                                   : static_cast<long long>(m_Bytes.size());
        // Summed in 64 bits, so a large position cannot overflow. The end itself is a valid
        // target, and a refused one leaves m_Pos as it was.
        const long long target = base + position;
        if (target < 0 || target > static_cast<long long>(m_Bytes.size()))
            return false;
        m_Pos = static_cast<std::size_t>(target);
        return true;
    }

    int ADR_CALL tell() override { return static_cast<int>(m_Pos); }

private:
    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_Pos = 0;
};

void ReadToEnd(audiere::SampleSource& source, int frameBytes)
{
    // Room for 1024 frames, the count asked of each read: 16-bit stereo has 4 bytes a frame, so
    // 4096 bytes.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(frameBytes) * 1024);
    while (source.read(1024, buffer.data()) > 0) {
    }
}

} // namespace

void DecodeSound(const std::uint8_t* data, std::size_t size, audiere::FileFormat format)
{
    audiere::FilePtr file(new MemoryFile(data, size));
    audiere::SampleSourcePtr source(audiere::OpenSampleSource(file, format));
    if (!source)
        return;
    int channels = 0;
    int rate = 0;
    audiere::SampleFormat sampleFormat = audiere::SF_U8;
    source->getFormat(channels, rate, sampleFormat);
    const int frameBytes = channels * audiere::GetSampleSize(sampleFormat);
    if (frameBytes <= 0)
        std::abort();
    ReadToEnd(*source, frameBytes);
    if (source->isSeekable()) {
        source->setPosition(source->getLength() / 2);
        source->getPosition();
        ReadToEnd(*source, frameBytes);
    }
    source->reset();
    ReadToEnd(*source, frameBytes);
}

} // namespace fuzz
