/*
 * Wraps one Win32 file handle that the constructor opens and the destructor closes. The mode picks
 * a row of access, creation and sharing flags. After that the methods share the handle's single
 * file pointer, so Read, Write and Truncate act wherever the previous call left it. Failed opens,
 * reads, writes, seeks and truncations throw.
 */
#include "Common/FileStream.hpp"

#include <iterator>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Files";

struct OPEN_MODE {
    DWORD Access;
    DWORD Creation;
    // The share flags when exclusive access is asked for; 0 refuses other opens of the file while
    // this handle lives.
    DWORD ExclusiveShare;
    bool Append;
};

// Indexed by the MODE_ constants, so the rows must keep their order: MODE_READ is 2 and takes the
// third row.
const OPEN_MODE OPEN_MODES[] = {
    {GENERIC_WRITE, CREATE_ALWAYS, 0, false},
    {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, 0, false},
    {GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ, false},
    {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, 0, false},
    {GENERIC_WRITE, OPEN_ALWAYS, 0, true},
    {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, 0, true},
};

} // namespace

FileStream::FileStream(const std::wstring& fileName, int mode, bool exclusive) : m_File(INVALID_HANDLE_VALUE)
{
    const std::wstring message = L"Cannot open file: " + fileName;
    if (mode < 0 || mode >= static_cast<int>(std::size(OPEN_MODES))) {
        // No system call has failed yet, so the code that Win32Error will read is set by hand.
        SetLastError(ERROR_INVALID_PARAMETER);
        throw Win32Error(message, SOURCE, __LINE__);
    }
    const OPEN_MODE& m = OPEN_MODES[mode];
    const DWORD share = exclusive ? m.ExclusiveShare : FILE_SHARE_READ | FILE_SHARE_WRITE;
    m_File = CreateFileW(fileName.c_str(), m.Access, share, nullptr, m.Creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_File == INVALID_HANDLE_VALUE)
        throw Win32Error(message, SOURCE, __LINE__);
    if (m.Append) {
        // A constructor that throws gets no destructor call, so the handle is closed here before
        // the exception goes on.
        try {
            SetPosFromEnd(0);
        } catch (...) {
            CloseHandle(m_File);
            throw;
        }
    }
}

FileStream::~FileStream()
{
    CloseHandle(m_File);
}

void FileStream::Write(const void* data, std::uint32_t bytes)
{
    DWORD written = 0;
    if (!WriteFile(m_File, data, bytes, &written, nullptr))
        throw Win32Error((Formatter(L"Cannot write # bytes to file.") % bytes).str(), SOURCE, __LINE__);
    // WriteFile can succeed and still write less than asked. There is no system error to report
    // then, so a plain Error gives both counts.
    if (written < bytes)
        throw Error((Formatter(L"Cannot write to file. #/# bytes written.") % written % bytes).str(), SOURCE,
                    __LINE__);
}

void FileStream::Flush()
{
    FlushFileBuffers(m_File);
}

bool FileStream::FlushToDisk()
{
    return FlushFileBuffers(m_File) != FALSE;
}

std::uint32_t FileStream::Read(void* data, std::uint32_t bytes)
{
    DWORD got = 0;
    if (!ReadFile(m_File, data, bytes, &got, nullptr))
        throw Win32Error((Formatter(L"Cannot read # bytes from file.") % bytes).str(), SOURCE, __LINE__);
    // Fewer bytes than asked is not an error: with 10 bytes left, a request for 64 returns 10 and
    // the next one 0.
    return got;
}

std::uint32_t FileStream::GetSize() const
{
    return GetFileSize(m_File, nullptr);
}

std::uint32_t FileStream::GetPos() const
{
    // Moving by 0 from the current position leaves the pointer where it is and returns it.
    const DWORD position = SetFilePointer(m_File, 0, nullptr, FILE_CURRENT);
    if (position == INVALID_SET_FILE_POINTER)
        throw Win32Error(L"Cannot read position in file stream.", SOURCE, __LINE__);
    return position;
}

// Shared by the three position setters. The message needs one '#', which receives the distance.
void FileStream::Seek(std::int32_t distance, DWORD method, const wchar_t* message) const
{
    if (SetFilePointer(m_File, distance, nullptr, method) == INVALID_SET_FILE_POINTER)
        throw Win32Error((Formatter(message) % distance).str(), SOURCE, __LINE__);
}

void FileStream::SetPos(std::uint32_t position)
{
    Seek(static_cast<std::int32_t>(position), FILE_BEGIN,
         L"Cannot set position in file stream to # from the beginning.");
}

void FileStream::SetPosFromCurrent(std::int32_t offset)
{
    Seek(offset, FILE_CURRENT, L"Cannot set position in file stream to # from current.");
}

void FileStream::SetPosFromEnd(std::int32_t offset)
{
    Seek(offset, FILE_END, L"Cannot set position in file stream to # from the end.");
}

void FileStream::SetSize(std::uint32_t size)
{
    // SetEndOfFile cuts or extends the file at the file pointer, so the move has to come first.
    // The pointer stays at the new end.
    SetPos(size);
    Truncate();
}

void FileStream::Truncate()
{
    if (!SetEndOfFile(m_File))
        throw Win32Error(L"Cannot truncate file.", SOURCE, __LINE__);
}

} // namespace common
