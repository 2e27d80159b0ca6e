// A seekable stream on a disk file. No buffer of its own: every Read and Write
// is one system call. Positions and sizes are 32-bit.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "Common/SeekableStream.hpp"

namespace common {

class FileStream : public SeekableStream {
public:
    // The modes of opening; the append modes start at the end of the file.
    static constexpr int MODE_WRITE = 0;               // write; create or truncate
    static constexpr int MODE_READ_WRITE = 1;          // read and write; create or truncate
    static constexpr int MODE_READ = 2;                // read an existing file
    static constexpr int MODE_READ_WRITE_EXISTING = 3; // read and write an existing file
    static constexpr int MODE_APPEND = 4;              // write; open or create
    static constexpr int MODE_READ_APPEND = 5;         // read and write; open or create

    // Exclusive shares only reading and only in MODE_READ; otherwise reading
    // and writing are shared.
    FileStream(const std::wstring& fileName, int mode, bool exclusive);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    void Write(const void* data, std::uint32_t bytes) override;
    // FlushFileBuffers; its result is ignored.
    void Flush() override;
    // FlushFileBuffers, false (with the thread's last error) when it fails: for
    // the writers that must know the bytes are on the disk.
    bool FlushToDisk();
    // Gives 0 at the end of the file.
    std::uint32_t Read(void* data, std::uint32_t bytes) override;
    std::uint32_t GetSize() const override;
    std::uint32_t GetPos() const override;
    void SetPos(std::uint32_t position) override;
    void SetPosFromCurrent(std::int32_t offset) override;
    void SetPosFromEnd(std::int32_t offset) override;
    // Moves to the size, then truncates there.
    void SetSize(std::uint32_t size) override;
    void Truncate() override;

protected:
    const wchar_t* GetStreamClassName() const override { return L"FileStream"; }

private:
    HANDLE m_File;

    void Seek(std::int32_t distance, DWORD method, const wchar_t* message) const;
};

} // namespace common
