// A read-only stream that inflates zlib data (RFC 1950) while it reads it from
// another stream.
#pragma once

#include <cstdint>
#include <memory>

#include "Common/OverlayStream.hpp"

namespace common {

class ZlibDecompressionStream_pimpl;

class ZlibDecompressionStream : public OverlayStream {
public:
    // Takes the stream header at once. The source is not owned and must outlive
    // the stream.
    explicit ZlibDecompressionStream(Stream* source);
    ~ZlibDecompressionStream() override;
    ZlibDecompressionStream(const ZlibDecompressionStream&) = delete;
    ZlibDecompressionStream& operator=(const ZlibDecompressionStream&) = delete;

    void Flush() override;
    // Fills the buffer unless the compressed data ends first; nothing of the
    // source behind that end is read. After an error the stream can only be
    // destroyed.
    std::uint32_t Read(void* data, std::uint32_t bytes) override;
    bool End() override;

private:
    std::unique_ptr<ZlibDecompressionStream_pimpl> m_Pimpl;
};

} // namespace common
