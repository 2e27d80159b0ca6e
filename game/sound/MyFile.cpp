/*
 * Adapts a seekable stream to the audio library's file interface. The constructor opens the
 * stream, read, seek and tell forward to it with exceptions turned into return values, and the
 * last unref deletes the object, which closes the stream.
 */
#include "game/sound/MyFile.hpp"

#include <memory>

#include "Common/SeekableStream.hpp"
#include "Common/Strings.hpp"
#include "Common/OpenFileForReading.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace sound {

namespace {

common::SeekableStream* OpenSoundStream(const std::wstring& fileName)
{
    if (common::IsAbsolutePath(fileName))
        return common::OpenFileForReading(fileName);
    // The unique_ptr holds the stream until RecordStream has returned, so an exception there does
    // not leak it.
    std::unique_ptr<common::SeekableStream> stream(g_Vfs->OpenSeekableStream(fileName));
    g_Vfs->RecordStream(stream.get());
    return stream.release();
}

} // namespace

MyFile::MyFile(const std::wstring& fileName) : m_Stream(OpenSoundStream(fileName)) {}

MyFile::~MyFile()
{
    VFS_CloseStream(g_Vfs, m_Stream);
}

void MyFile::ref()
{
    m_RefCount.fetch_add(1, std::memory_order_relaxed);
}

void MyFile::unref()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier work on the object visible before the
    // deletion.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int MyFile::read(void* buffer, int size)
{
    // A negative size must stop here: cast to unsigned, -1 would ask for 4294967295 bytes.
    if (size <= 0)
        return 0;
    try {
        return static_cast<int>(m_Stream->Read(buffer, static_cast<std::uint32_t>(size)));
    } catch (...) {
        return -1;
    }
}

bool MyFile::seek(int position, SeekMode mode)
{
    try {
        switch (mode) {
        case BEGIN:
            m_Stream->SetPos(static_cast<std::uint32_t>(position));
            return true;
        case CURRENT:
            m_Stream->SetPosFromCurrent(position);
            return true;
        case END:
            m_Stream->SetPosFromEnd(position);
            return true;
        }
    } catch (...) {
        return false;
    }
    return false;
}

int MyFile::tell()
{
    try {
        return static_cast<int>(m_Stream->GetPos());
    } catch (...) {
        return -1;
    }
}

} // namespace sound
