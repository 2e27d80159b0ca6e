// The program's streams as audiere files: an entry of the game data or, for an
// absolute name, a disk file. The audio device decodes streamed sounds on a thread
// of its own, so the calls may come from there; every stream has its own file
// handle and the file object shares nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include <audiere.h>

namespace common {
class SeekableStream;
} // namespace common

namespace sound {

class MyFile final : public audiere::File {
public:
    // Throws the file system's or the disk file's error when the file cannot be
    // opened. The count starts at 0: the first holder takes a reference.
    explicit MyFile(const std::wstring& fileName);
    MyFile(const MyFile&) = delete;
    MyFile& operator=(const MyFile&) = delete;

    void ADR_CALL ref() override;
    // Deletes the file when the last reference goes.
    void ADR_CALL unref() override;

    // The calls come from the decoders' C callbacks: a failing stream gives -1
    // from read and tell and false from seek instead of an exception.
    int ADR_CALL read(void* buffer, int size) override;
    bool ADR_CALL seek(int position, SeekMode mode) override;
    int ADR_CALL tell() override;

private:
    // Gives the stream back to the file system that opened it.
    virtual ~MyFile();

    common::SeekableStream* m_Stream;
    std::atomic<std::int32_t> m_RefCount{0};
};

} // namespace sound
