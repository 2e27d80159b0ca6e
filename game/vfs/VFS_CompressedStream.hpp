// A read-only stream that inflates a compressed archive entry, on its own handle
// of the archive. It has no size and no cursor: only reading is supported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Common/SeekableStream.hpp"

namespace common {
class FileStream;
class LimitOverlayStream;
class ZlibDecompressionStream;
} // namespace common
class VFS_SizeCheckStream;

class VFS_CompressedStream : public common::SeekableStream {
public:
    VFS_CompressedStream(const std::wstring& archivePath, std::uint32_t offset, std::uint32_t uncompressedSize,
                         std::uint32_t storedSize);
    // The inflater goes first, the archive last.
    ~VFS_CompressedStream() override;

    std::uint32_t Read(void* data, std::uint32_t bytes) override;

protected:
    const wchar_t* GetStreamClassName() const override { return L"VFS_CompressedStream"; }

private:
    std::unique_ptr<common::FileStream> m_Archive;
    std::unique_ptr<common::LimitOverlayStream> m_Stored;
    std::unique_ptr<common::ZlibDecompressionStream> m_Inflater;
    std::unique_ptr<VFS_SizeCheckStream> m_Inflated;
};
