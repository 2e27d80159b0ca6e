/*
 * Joins a relative name to the root folder and serves it from the disk with Windows attribute
 * calls or a FileStream. The methods of the VFS interface that take a name pass it through
 * MakePath first; the two static ones take a finished path and also serve callers that hold an
 * absolute one. Nothing is cached, so each call sees the folder as it is at that moment.
 */
#include "game/vfs/VFS_Dir.hpp"

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/Strings.hpp"
#include "Common/OpenFileForReading.hpp"

namespace {

const wchar_t* const SOURCE = L"VFS";

} // namespace

VFS_Dir::VFS_Dir(const std::wstring& folder) : m_Folder(folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // The invalid value has every bit set, the directory bit too, so without the first test a
    // missing folder would pass for a directory.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw common::Error(L"Cannot open file system directory: " + folder, SOURCE, __LINE__);
}

bool VFS_Dir::GetDiskFileSize(const std::wstring& path, std::uint32_t* size)
{
    // The size comes from the directory entry, so reading the file after it
    // opens the file only once.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    if (size != nullptr)
        *size = data.nFileSizeLow;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::uint32_t VFS_Dir::ReadDiskFile(const std::wstring& path, void* data, std::uint32_t bytes)
{
    common::FileStream file(path, common::FileStream::MODE_READ, true);
    return ReadUpTo(file, data, bytes);
}

// An absolute name throws before it is joined, even from Exists and GetSize, which give false for
// a missing file.
std::wstring VFS_Dir::MakePath(const std::wstring& name) const
{
    if (common::IsAbsolutePath(name))
        throw common::Error(L"File name is absolute path: " + name, SOURCE, __LINE__);
    return common::CombinePath(m_Folder, name);
}

bool VFS_Dir::Exists(const std::wstring& name)
{
    const DWORD attributes = GetFileAttributesW(MakePath(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool VFS_Dir::GetSize(const std::wstring& name, std::uint32_t* size)
{
    return GetDiskFileSize(MakePath(name), size);
}

std::uint32_t VFS_Dir::Read(const std::wstring& name, void* data, std::uint32_t bytes)
{
    // The path is made outside the try, so an absolute name keeps its own message without the read
    // error's line.
    const std::wstring path = MakePath(name);
    try {
        return ReadDiskFile(path, data, bytes);
    } catch (common::Error& error) {
        // The error is caught by reference, so the plain throw passes on this same object with the
        // added line.
        error.AddLine(L"Cannot read file to memory buffer: " + name, SOURCE, __LINE__);
        throw;
    }
}

std::uint32_t VFS_Dir::CopyTo(const std::wstring& name, common::Stream& destination)
{
    const std::wstring path = MakePath(name);
    try {
        common::FileStream file(path, common::FileStream::MODE_READ, true);
        common::CopyStream(destination, file);
        return file.GetSize();
    } catch (common::Error& error) {
        error.AddLine(L"Cannot read file to stream: " + name, SOURCE, __LINE__);
        throw;
    }
}

void VFS_Dir::ReadAll(const std::wstring& name, std::string& out)
{
    const std::wstring path = MakePath(name);
    try {
        common::FileStream file(path, common::FileStream::MODE_READ, true);
        // The string is replaced only once the read has succeeded; on an error it keeps its
        // content.
        out = file.ReadAll();
    } catch (common::Error& error) {
        error.AddLine(L"Cannot read file to string: " + name, SOURCE, __LINE__);
        throw;
    }
}

common::Stream* VFS_Dir::OpenStream(const std::wstring& name)
{
    return common::OpenFileForReading(MakePath(name));
}

common::SeekableStream* VFS_Dir::OpenSeekableStream(const std::wstring& name)
{
    return common::OpenFileForReading(MakePath(name));
}

void VFS_Dir::CloseStream(common::Stream* stream)
{
    delete stream;
}
