// Read-only access to the game data by name, relative to the data's root: as
// bytes, whole buffers or streams. Two variants share this interface: VFS_Dir
// over loose files, VFS_File over the "ZKQVFS10" archive.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace common {
class Stream;
class SeekableStream;
} // namespace common

class VFS {
public:
    VFS() = default;
    VFS(const VFS&) = delete;
    VFS& operator=(const VFS&) = delete;
    virtual ~VFS() = default;

    // True when the name is an existing file.
    virtual bool Exists(const std::wstring& name) = 0;
    // True when the file exists; the size goes through size when it is not null.
    virtual bool GetSize(const std::wstring& name, std::uint32_t* size) = 0;
    // Up to bytes from the start of the file; gives the bytes read.
    virtual std::uint32_t Read(const std::wstring& name, void* data, std::uint32_t bytes) = 0;
    // Copies the whole file into the destination; gives the file's size.
    virtual std::uint32_t CopyTo(const std::wstring& name, common::Stream& destination) = 0;
    virtual void ReadAll(const std::wstring& name, std::string& out) = 0;
    // The caller owns the stream until it hands it to CloseStream.
    virtual common::Stream* OpenStream(const std::wstring& name) = 0;
    virtual common::SeekableStream* OpenSeekableStream(const std::wstring& name) = 0;
    // Deletes a stream that this VFS handed out; nothing for null.
    virtual void CloseStream(common::Stream* stream) = 0;

    // The streams that a user keeps as this VFS's own, so that VFS_CloseStream
    // gives them back to it.
    void RecordStream(common::Stream* stream);
    // True when the stream was recorded; it is no longer.
    bool ForgetStream(common::Stream* stream);

protected:
    // Reads until the bytes are there or the stream ends; gives the bytes read.
    static std::uint32_t ReadUpTo(common::Stream& stream, void* data, std::uint32_t bytes);

private:
    std::set<common::Stream*> m_Streams;
};
