/*
 * Routes reads and size queries by name: an absolute one goes straight to the disk, any other to
 * the given VFS. VFS_ReadFile asks for a byte count and fails when fewer arrive. The whole-file
 * reads first get the size, then copy into a BufferSink limited to it and compare what came.
 * OpenVFS makes the VFS, and VFS_CloseStream ends a stream according to whether it was recorded.
 */
#include "game/vfs/VfsOperations.hpp"

#include <algorithm>
#include <vector>

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/MemoryStream.hpp"
#include "Common/Stream.hpp"
#include "Common/Strings.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VFS_File.hpp"

VFS* g_Vfs = nullptr;

namespace {

const wchar_t* const SOURCE = L"VFS";

void LogLoading(const std::wstring& text)
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_LOADING, text);
}

// An absolute name leaves vfs untouched, so it may be null then.
bool GetAnyFileSize(VFS* vfs, const std::wstring& name, std::uint32_t& size)
{
    if (common::IsAbsolutePath(name))
        return VFS_Dir::GetDiskFileSize(name, &size);
    return vfs->GetSize(name, &size);
}

std::uint32_t ReadAnyFile(VFS* vfs, const std::wstring& name, void* data, std::uint32_t bytes)
{
    if (common::IsAbsolutePath(name))
        return VFS_Dir::ReadDiskFile(name, data, bytes);
    return vfs->Read(name, data, bytes);
}

// Collects what a copy writes, up to a limit.
class BufferSink : public common::Stream {
public:
    BufferSink(std::vector<unsigned char>& bytes, std::uint32_t limit) : m_Bytes(bytes), m_Limit(limit) {}

    // Bytes past the limit are dropped without an error: with a limit of 10 and 8 held, a write of
    // 5 keeps 2. The held size never exceeds the limit, so the subtraction cannot wrap.
    void Write(const void* data, std::uint32_t bytes) override
    {
        const auto* begin = static_cast<const unsigned char*>(data);
        m_Bytes.insert(m_Bytes.end(), begin, begin + std::min<std::size_t>(bytes, m_Limit - m_Bytes.size()));
    }

private:
    std::vector<unsigned char>& m_Bytes;
    std::size_t m_Limit;
};

// The first size bytes of the file, or fewer when it holds fewer. The buffer
// grows with the bytes that arrive, so an archive entry takes the memory its
// data fills, never what its declared size claims.
std::vector<unsigned char> ReadAnyFileBytes(VFS* vfs, const std::wstring& name, std::uint32_t size)
{
    std::vector<unsigned char> bytes;
    BufferSink sink(bytes, size);
    if (common::IsAbsolutePath(name)) {
        common::FileStream file(name, common::FileStream::MODE_READ, true);
        common::CopyStream(sink, file);
    } else {
        vfs->CopyTo(name, sink);
    }
    return bytes;
}

} // namespace

VFS* OpenVFS(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Tested before the directory bit, which the invalid value has set as well.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw common::Error(L"Cannot open file system: " + path, SOURCE, __LINE__);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        LogLoading(L"Opening VFS as directory: " + path);
        return new VFS_Dir(path);
    }
    LogLoading(L"Opening VFS as QVFS file: " + path);
    // The file's kind is not tested here; VFS_File throws when the magic is wrong.
    return new VFS_File(path);
}

std::uint32_t VFS_GetFileSize(VFS* vfs, const std::wstring& name)
{
    std::uint32_t size = 0;
    if (!GetAnyFileSize(vfs, name, size))
        throw common::Error(L"Cannot get size of file: " + name, SOURCE, __LINE__);
    return size;
}

void VFS_ReadFile(VFS* vfs, const std::wstring& name, void* data, std::uint32_t bytes)
{
    if (ReadAnyFile(vfs, name, data, bytes) < bytes)
        throw common::Error((common::Formatter(L"Cannot read # bytes from file: #") % bytes % name).str(), SOURCE,
                            __LINE__);
}

std::vector<unsigned char> VFS_ReadWholeBinaryFile(VFS* vfs, const std::wstring& name)
{
    const std::uint32_t size = VFS_GetFileSize(vfs, name);
    std::vector<unsigned char> bytes = ReadAnyFileBytes(vfs, name, size);
    // More than size cannot come, since the sink stops there, so only a shortfall needs a test.
    if (bytes.size() < size)
        throw common::Error((common::Formatter(L"Cannot read # bytes from file: #") % size % name).str(), SOURCE,
                            __LINE__);
    return bytes;
}

std::wstring VFS_ReadWholeFile(VFS* vfs, const std::wstring& name)
{
    std::uint32_t size = 0;
    if (!GetAnyFileSize(vfs, name, size))
        throw common::Error(L"Cannot obtain file size for: " + name, SOURCE, __LINE__);
    std::vector<unsigned char> buffer = ReadAnyFileBytes(vfs, name, size);
    if (buffer.size() < size)
        throw common::Error(L"Error while reading from file: " + name, SOURCE, __LINE__);
    // The buffer is declared before the stream and so outlives it.
    common::MemoryStream stream(size, buffer.data());
    std::wstring text;
    common::LoadUnicodeStream(stream, text);
    return text;
}

void VFS_CloseStream(VFS* vfs, common::Stream* stream)
{
    // Forgetting comes before closing, so no deleted pointer stays in the set, where a new stream
    // at the same address would pass for a recorded one.
    if (vfs != nullptr && vfs->ForgetStream(stream))
        vfs->CloseStream(stream);
    else
        delete stream;
}
