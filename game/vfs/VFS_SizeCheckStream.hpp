// Passes on an archive entry's inflated data up to the entry's uncompressed
// size. Data that goes on past that size means a damaged entry: it is an error,
// never extra bytes.
#pragma once

#include <cstdint>

#include "Common/OverlayStream.hpp"

class VFS_SizeCheckStream : public common::OverlayStream {
public:
    VFS_SizeCheckStream(common::Stream* inflater, std::uint32_t size);

    std::uint32_t Read(void* data, std::uint32_t bytes) override;

private:
    std::uint32_t m_Left;
};
