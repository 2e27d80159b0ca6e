/*
 * Implements the Windows file calls on POSIX ones. Paths go through ResolvePath or ResolveExisting
 * to a host path, and handles through GetFile to a FileObject whose descriptor does the work.
 * Reads and writes share Transfer, the two pointer calls share Seek and the two size calls share
 * FileSize, so their rules live in one place. Failures set the last error before returning, which
 * is why errno has to be translated before another call can change it. Deletes and renames also
 * ask FileObject whether an open file forbids them.
 */
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <win32_layer.h>

#include "ErrorCodes.hpp"
#include "FileInfo.hpp"
#include "FileObject.hpp"
#include "HandleTable.hpp"
#include "HostPath.hpp"
#include "UnicodeText.hpp"

namespace {

using win32::Fail;
using win32::FileObject;

// The error the next FlushFileBuffers reports instead of flushing; 0 means none is waiting.
std::atomic<DWORD> g_FailNextFlush{0};

// The returned pointer shares ownership, so the file stays open for the length of a call even if
// its handle is closed meanwhile. Callers fail on null without setting an error themselves.
std::shared_ptr<FileObject> GetFile(HANDLE handle)
{
    return win32::HandleTable::Get<FileObject>(handle);
}

// The position distance bytes from the move method's origin, as long as it lies
// between 0 and maxPosition; the last error tells why it does not.
bool TargetPosition(const FileObject& file, LONGLONG distance, DWORD moveMethod, LONGLONG maxPosition,
                    LONGLONG& target)
{
    LONGLONG origin = 0;
    if (moveMethod == FILE_CURRENT) {
        // Moving by 0 only asks for the position. On a pipe or terminal this gives -1, which the
        // check below turns into an error.
        origin = lseek(file.Descriptor(), 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        struct stat info;
        origin = fstat(file.Descriptor(), &info) == 0 ? info.st_size : -1;
    } else if (moveMethod != FILE_BEGIN) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (origin < 0) {
        win32::SetLastErrorFromErrno();
        return false;
    }
    // Checked addition, because signed overflow is undefined: origin 10 with the largest distance
    // is refused with ERROR_INVALID_PARAMETER.
    if (__builtin_add_overflow(origin, distance, &target))
        return Fail(distance < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
    // From origin 100, a distance of -150 gives -50 and ends here.
    if (target < 0)
        return Fail(ERROR_NEGATIVE_SEEK);
    if (target > maxPosition)
        return Fail(ERROR_INVALID_PARAMETER);
    return true;
}

bool Seek(const FileObject& file, LONGLONG distance, DWORD moveMethod, LONGLONG maxPosition, LONGLONG& position)
{
    // The target is checked in full before anything moves, so a refused seek leaves the file
    // position where it was.
    if (!TargetPosition(file, distance, moveMethod, maxPosition, position))
        return false;
    // The target is already absolute, whatever the move method was.
    if (lseek(file.Descriptor(), position, SEEK_SET) < 0) {
        win32::SetLastErrorFromErrno();
        return false;
    }
    return true;
}

bool FileSize(HANDLE handle, LONGLONG& size)
{
    const auto file = GetFile(handle);
    if (!file)
        return false;
    struct stat info;
    if (fstat(file->Descriptor(), &info) != 0) {
        win32::SetLastErrorFromErrno();
        return false;
    }
    size = info.st_size;
    return true;
}

std::string BaseName(const std::string& path)
{
    std::string trimmed = path;
    // "/a/b/" becomes "/a/b" and gives "b". The last character is kept, so "/" is not trimmed to
    // nothing here.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" lies in "/", "/x/a" in "/x", and a bare name in the current folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    // lstat compares the names themselves, so a link and the file it points to count as different.
    // If either is missing the answer is false.
    return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Makes a rename durable: the folder entry is flushed too.
void FlushFolder(const std::string& path)
{
    // A folder can be opened for reading only, which is enough for fsync. The outcome is not
    // reported: the rename has already happened by then.
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

// Call it straight after the failing call, while errno is still that call's.
BOOL FailFromErrno()
{
    win32::SetLastErrorFromErrno();
    return FALSE;
}

// One ReadFile or WriteFile: every byte asked for, unless a read meets the end
// of the file first. done holds what was moved, also on failure.
BOOL Transfer(HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD done, LPOVERLAPPED overlapped, bool writing)
{
    // Cleared first, so that every early failure below reports 0 bytes.
    if (done != nullptr)
        *done = 0;
    // Transfers always run at the file's current position and finish before returning, so an
    // overlapped request is refused.
    if (overlapped != nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const auto file = GetFile(handle);
    if (!file)
        return FALSE;
    if (writing ? !file->CanWrite() : !file->CanRead())
        return Fail(ERROR_ACCESS_DENIED);
    DWORD total = 0;
    BOOL result = TRUE;
    // One read or write may move less than asked, so the loop goes on with the rest. Asking for 10
    // bytes with 4 left in the file reads 4, then 0, and succeeds with a total of 4. A request for
    // 0 bytes succeeds without touching the descriptor.
    while (total < bytes) {
        char* const at = static_cast<char*>(buffer) + total;
        const ssize_t count = writing ? write(file->Descriptor(), at, bytes - total)
                                      : read(file->Descriptor(), at, bytes - total);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            result = FailFromErrno();
            break;
        }
        // The end of the file is a success for a read; a write that makes no progress would loop
        // forever, so it fails.
        if (count == 0) {
            if (writing)
                result = Fail(ERROR_WRITE_FAULT);
            break;
        }
        total += static_cast<DWORD>(count);
    }
    if (done != nullptr)
        *done = total;
    return result;
}

} // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    std::string hostPath;
    const DWORD resolved = win32::ResolvePath(lpFileName, hostPath);
    // A missing file is no error yet: the creation disposition decides, and hostPath then names
    // the file to create.
    if (resolved != ERROR_SUCCESS && resolved != ERROR_FILE_NOT_FOUND) {
        SetLastError(resolved);
        return INVALID_HANDLE_VALUE;
    }
    auto file = FileObject::Open(hostPath, dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes);
    if (!file)
        return INVALID_HANDLE_VALUE;
    // Open's last error tells the caller whether the file was already there, so it is kept across
    // adding the handle.
    const DWORD openResult = GetLastError();
    const HANDLE handle = win32::HandleTable::Add(std::move(file));
    SetLastError(openResult);
    return handle;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    return Transfer(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped, false);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    // Transfer takes one pointer type for both directions; with writing set it only reads from the
    // buffer.
    return Transfer(hFile, const_cast<LPVOID>(lpBuffer), nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped,
                    true);
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    const auto file = GetFile(hFile);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // Without the high part the distance is a signed 32-bit value and the new
    // position has to fit in 32 bits.
    const LONGLONG distance =
        lpDistanceToMoveHigh == nullptr
            ? static_cast<LONGLONG>(lDistanceToMove)
            : static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                    static_cast<DWORD>(lDistanceToMove));
    // The high pointer changes what the low part means. Alone, a low part of -1 moves back one
    // byte; with a high part of 0 it is 0xFFFFFFFF, a move forward by 4294967295. High 1 and low
    // 0x10 together make 0x100000010.
    const LONGLONG maxPosition = lpDistanceToMoveHigh == nullptr ? 0xFFFFFFFFLL : LLONG_MAX;
    LONGLONG position = 0;
    if (!Seek(*file, distance, dwMoveMethod, maxPosition, position))
        return INVALID_SET_FILE_POINTER;
    // The same variable carries the high half of the distance in and that of the new position out.
    // It is left alone when the seek fails.
    if (lpDistanceToMoveHigh != nullptr)
        *lpDistanceToMoveHigh = static_cast<LONG>(position >> 32);
    const DWORD low = static_cast<DWORD>(position);
    // A position whose low part looks like the failure value is told apart by
    // the last error.
    if (low == INVALID_SET_FILE_POINTER)
        SetLastError(NO_ERROR);
    return low;
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod)
{
    const auto file = GetFile(hFile);
    if (!file)
        return FALSE;
    LONGLONG position = 0;
    if (!Seek(*file, liDistanceToMove.QuadPart, dwMoveMethod, LLONG_MAX, position))
        return FALSE;
    if (lpNewFilePointer != nullptr)
        lpNewFilePointer->QuadPart = position;
    return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    LONGLONG size = 0;
    if (!FileSize(hFile, size))
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh != nullptr)
        *lpFileSizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(size) >> 32);
    const DWORD low = static_cast<DWORD>(size);
    // A file of 0xFFFFFFFF bytes has the failure value as its low part; the cleared last error
    // marks it as a real size.
    if (low == INVALID_FILE_SIZE)
        SetLastError(NO_ERROR);
    return low;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    LONGLONG size = 0;
    if (!FileSize(hFile, size))
        return FALSE;
    lpFileSize->QuadPart = size;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile)
{
    const auto file = GetFile(hFile);
    if (!file)
        return FALSE;
    if (!file->CanWrite())
        return Fail(ERROR_ACCESS_DENIED);
    // The new end is the current position. ftruncate shortens the file to it or extends it with
    // zero bytes, and does not move the position.
    const off_t position = lseek(file->Descriptor(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->Descriptor(), position) != 0)
        return FailFromErrno();
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    const auto file = GetFile(hFile);
    if (!file)
        return FALSE;
    if (!file->CanWrite())
        return Fail(ERROR_ACCESS_DENIED);
    // Taken and cleared in one step, so one request fails one flush even with several threads. It
    // comes after the handle and access checks, so a call refused by those doesn't use it up.
    if (const DWORD error = g_FailNextFlush.exchange(0))
        return Fail(error);
    if (fsync(file->Descriptor()) != 0)
        return FailFromErrno();
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName)
{
    std::string hostPath;
    if (!win32::ResolveExisting(lpFileName, hostPath))
        return FALSE;
    struct stat info;
    // lstat looks at the name itself, so a link to a folder is deleted as a link, while a real
    // folder is refused.
    if (lstat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // unlink would succeed on an open file, so Windows' rule has to be checked by hand.
    if (FileObject::IsHeldAgainstDelete(hostPath))
        return Fail(ERROR_SHARING_VIOLATION);
    if (unlink(hostPath.c_str()) != 0)
        return FailFromErrno();
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags)
{
    std::string source;
    if (!win32::ResolveExisting(lpExistingFileName, source))
        return FALSE;
    std::string target;
    const DWORD resolved = win32::ResolvePath(lpNewFileName, target);
    // A target that doesn't exist yet is the ordinary case and goes on with replace left false.
    if (resolved != ERROR_SUCCESS && resolved != ERROR_FILE_NOT_FOUND)
        return Fail(resolved);
    if (FileObject::IsHeldAgainstDelete(source))
        return Fail(ERROR_SHARING_VIOLATION);
    // True once the target name may be overwritten; it selects the rename call below.
    bool replace = false;
    if (resolved == ERROR_SUCCESS) {
        if (SameFile(source, target)) {
            // A change of letter case only: the name is taken as given.
            std::string given;
            win32::EncodeUtf8(lpNewFileName, given);
            std::replace(given.begin(), given.end(), '\\', '/');
            // The folder comes from the resolved path and only the last part from the caller.
            // Renaming /x/readme.txt to X\README.txt therefore gives /x/README.txt. Without this,
            // source and target would be the same string and nothing would change.
            target = FolderOf(target) + "/" + BaseName(given);
            replace = true;
        } else {
            struct stat info;
            if ((dwFlags & MOVEFILE_REPLACE_EXISTING) == 0)
                return Fail(ERROR_ALREADY_EXISTS);
            if (lstat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                return Fail(ERROR_ACCESS_DENIED);
            // Replacing takes the old file's name away like a delete, so an open of it can forbid
            // that too.
            if (FileObject::IsHeldAgainstDelete(target))
                return Fail(ERROR_SHARING_VIOLATION);
            replace = true;
        }
    }
    // rename replaces the old file atomically; without replacing, a file that
    // appears meanwhile is not overwritten either.
    int renamed = replace ? rename(source.c_str(), target.c_str())
                          : renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    // EINVAL comes from a file system without the no-replace flag, ENOSYS from a kernel without
    // the call. Then the target is looked up first and a plain rename follows.
    if (renamed != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        struct stat info;
        if (lstat(target.c_str(), &info) == 0)
            return Fail(ERROR_ALREADY_EXISTS);
        renamed = rename(source.c_str(), target.c_str());
    }
    // EEXIST here means that the target appeared after it had been resolved as missing.
    if (renamed != 0)
        return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : win32::ErrorFromErrno(errno));
    if ((dwFlags & MOVEFILE_WRITE_THROUGH) != 0)
        FlushFolder(target);
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName)
{
    std::string hostPath;
    if (!win32::ResolveExisting(lpFileName, hostPath))
        return INVALID_FILE_ATTRIBUTES;
    struct stat info;
    // stat describes what a link points to; if that is missing, lstat describes the link itself,
    // so a dangling link still has attributes.
    if (stat(hostPath.c_str(), &info) != 0 && lstat(hostPath.c_str(), &info) != 0) {
        win32::SetLastErrorFromErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return win32::AttributesOf(info, BaseName(hostPath));
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation)
{
    if (fInfoLevelId != GetFileExInfoStandard || lpFileInformation == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string hostPath;
    if (!win32::ResolveExisting(lpFileName, hostPath))
        return FALSE;
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0 && lstat(hostPath.c_str(), &info) != 0) {
        win32::SetLastErrorFromErrno();
        return FALSE;
    }
    // Built in a local first, so the caller's structure is written only when everything has
    // succeeded.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    data.dwFileAttributes = win32::AttributesOf(info, BaseName(hostPath));
    data.ftCreationTime = win32::ToFileTime(info.st_ctim);
    data.ftLastAccessTime = win32::ToFileTime(info.st_atim);
    data.ftLastWriteTime = win32::ToFileTime(info.st_mtim);
    // A folder's size stays 0. For a file of 0x100000005 bytes the high part is 1 and the low part
    // 5.
    if (!S_ISDIR(info.st_mode)) {
        data.nFileSizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(info.st_size) >> 32);
        data.nFileSizeLow = static_cast<DWORD>(info.st_size);
    }
    *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation) = data;
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    std::string hostPath;
    const DWORD resolved = win32::ResolvePath(lpPathName, hostPath);
    // Any existing name counts, whether it is a folder or a file.
    if (resolved == ERROR_SUCCESS)
        return Fail(ERROR_ALREADY_EXISTS);
    if (resolved != ERROR_FILE_NOT_FOUND)
        return Fail(resolved);
    // The name may have been created since it was resolved, and that gives the same error as
    // finding it at once. The umask narrows the mode.
    if (mkdir(hostPath.c_str(), 0777) != 0)
        return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : win32::ErrorFromErrno(errno));
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName)
{
    std::string hostPath;
    if (!win32::ResolveExisting(lpPathName, hostPath))
        return FALSE;
    if (rmdir(hostPath.c_str()) != 0) {
        // rmdir refuses a plain file this way.
        if (errno == ENOTDIR)
            return Fail(ERROR_DIRECTORY);
        if (errno == EEXIST)
            return Fail(ERROR_DIR_NOT_EMPTY);
        return FailFromErrno();
    }
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR lpFilename, DWORD nSize)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length < 0) {
        win32::SetLastErrorFromErrno();
        return 0;
    }
    // readlink adds no terminator, so the length it returned marks the end of the path.
    const std::wstring path = win32::Utf8ToWide(std::string_view(buffer, static_cast<std::size_t>(length)));
    // Has to come before the copy length is worked out, where nSize - 1 would wrap around for 0.
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Too small a buffer gets the path cut short, terminated, and the full size.
    const std::size_t copied = path.size() < nSize ? path.size() : nSize - 1;
    // With nSize 5 and the path "/a/bcd", the buffer gets "/a/b" and a terminator, and the call
    // returns 5.
    path.copy(lpFilename, copied);
    lpFilename[copied] = 0;
    // Equality counts as too small, because the terminator needs a place of its own.
    if (path.size() >= nSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    return static_cast<DWORD>(copied);
}

void Win32Layer_FailNextFlush(DWORD error)
{
    // Replaces a request still waiting; 0 cancels it.
    g_FailNextFlush = error;
}
