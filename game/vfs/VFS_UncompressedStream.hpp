// A seekable stream over a stored archive entry, on its own handle of the
// archive. The position may be set anywhere; outside the entry a Read gives 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Common/SeekableStream.hpp"

namespace common {
class FileStream;
} // namespace common

class VFS_UncompressedStream : public common::SeekableStream {
public:
    VFS_UncompressedStream(const std::wstring& archivePath, std::uint32_t offset, std::uint32_t size);
    ~VFS_UncompressedStream() override;

    std::uint32_t Read(void* data, std::uint32_t bytes) override;
    std::uint32_t GetSize() const override { return m_Size; }
    std::uint32_t GetPos() const override { return static_cast<std::uint32_t>(m_Position); }
    void SetPos(std::uint32_t position) override { m_Position = position; }
    void SetPosFromCurrent(std::int32_t offset) override { m_Position += offset; }
    void SetPosFromEnd(std::int32_t offset) override { m_Position = std::int64_t{m_Size} + offset; }

protected:
    const wchar_t* GetStreamClassName() const override { return L"VFS_UncompressedStream"; }

private:
    std::unique_ptr<common::FileStream> m_Archive;
    std::uint32_t m_Offset;
    std::uint32_t m_Size;
    // From the entry's start; 64 bits, so no run of relative moves can overflow.
    std::int64_t m_Position = 0;
};
