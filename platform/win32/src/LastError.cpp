/*
 * Stores the last error code and translates errno values into Windows error codes, so that a
 * failed system call can be reported the way Windows programs expect.
 */
#include <cerrno>

#include "ErrorCodes.hpp"

namespace {

// One value per thread, so a failure on one thread does not overwrite the code another is about to
// read.
thread_local DWORD t_LastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError()
{
    return t_LastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_LastError = dwErrCode;
}

namespace win32 {

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EFAULT: return ERROR_NOACCESS;
    case EIO: return ERROR_IO_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    case ETXTBSY:
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case EMLINK: return ERROR_TOO_MANY_LINKS;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ESPIPE: return ERROR_SEEK_ON_DEVICE;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOSYS: return ERROR_CALL_NOT_IMPLEMENTED;
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    // An errno value without a counterpart keeps its number, combined with ErrnoCodeFlag, instead
    // of being folded into one general code.
    default: return ErrnoCodeFlag | static_cast<DWORD>(error);
    }
}

// Call this straight after the failing call, because any library call in between may change errno.
void SetLastErrorFromErrno()
{
    SetLastError(ErrorFromErrno(errno));
}

// Returns FALSE so that a BOOL function can set the code and leave in one statement: return
// Fail(code).
BOOL Fail(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

} // namespace win32
