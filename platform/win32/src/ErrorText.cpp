/*
 * Turns an error code into its English text and hands it out the way FormatMessageW does.
 * SystemText looks in a fixed table first and then, for codes that carry an errno, asks the C
 * library. FormatMessageW adds the line break and delivers the result either into the caller's
 * buffer or into a block it allocates. A code with no text in either place makes the call return
 * 0.
 */
#include <cstring>
#include <string>

#include <locale.h>

#include "ErrorCodes.hpp"
#include "UnicodeText.hpp"

namespace {

// The texts are stored without a line break, which FormatMessageW adds on request. They are string
// literals, so an entry owns nothing.
struct ERROR_TEXT {
    DWORD code;
    const wchar_t* text;
};

// The English system texts of the codes the layer sets.
constexpr ERROR_TEXT g_ErrorTexts[] = {
    {ERROR_SUCCESS, L"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, L"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, L"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, L"Access is denied."},
    {ERROR_INVALID_HANDLE, L"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, L"Not enough memory resources are available to process this command."},
    {ERROR_OUTOFMEMORY, L"Not enough memory resources are available to complete this operation."},
    {ERROR_INVALID_DRIVE, L"The system cannot find the drive specified."},
    {ERROR_NOT_SAME_DEVICE, L"The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, L"There are no more files."},
    {ERROR_WRITE_PROTECT, L"The media is write protected."},
    {ERROR_WRITE_FAULT, L"The system cannot write to the specified device."},
    {ERROR_READ_FAULT, L"The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, L"A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, L"The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     L"The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, L"Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, L"The request is not supported."},
    {ERROR_FILE_EXISTS, L"The file exists."},
    {ERROR_CANNOT_MAKE, L"The directory or file cannot be created."},
    {ERROR_INVALID_PARAMETER, L"The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, L"The pipe has been ended."},
    {ERROR_BUFFER_OVERFLOW, L"The file name is too long."},
    {ERROR_DISK_FULL, L"There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, L"This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, L"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, L"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, L"The specified module could not be found."},
    {ERROR_NEGATIVE_SEEK, L"An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_SEEK_ON_DEVICE, L"The file pointer cannot be set on the specified device or file."},
    {ERROR_DIR_NOT_EMPTY, L"The directory is not empty."},
    {ERROR_BAD_PATHNAME, L"The specified path is invalid."},
    {ERROR_BUSY, L"The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists."},
    {ERROR_ENVVAR_NOT_FOUND, L"The system could not find the environment option that was entered."},
    {ERROR_FILENAME_EXCED_RANGE, L"The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, L"The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_MORE_DATA, L"More data is available."},
    {ERROR_DIRECTORY, L"The directory name is invalid."},
    {ERROR_NOT_OWNER, L"Attempt to release mutex not owned by caller."},
    {ERROR_TOO_MANY_POSTS, L"Too many posts were made to a semaphore."},
    {ERROR_MR_MID_NOT_FOUND,
     L"The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_NOACCESS, L"Invalid access to memory location."},
    {ERROR_INVALID_FLAGS, L"Invalid flags."},
    {ERROR_NO_UNICODE_TRANSLATION, L"No mapping for the Unicode character exists in the target multi-byte code page."},
    {ERROR_IO_DEVICE, L"The request could not be performed because of an I/O device error."},
    {ERROR_TOO_MANY_LINKS, L"An attempt was made to create more links on a file than the file system supports."},
    {ERROR_NO_ASSOCIATION, L"No application is associated with the specified file for this operation."},
    {ERROR_INVALID_WINDOW_HANDLE, L"Invalid window handle."},
    {ERROR_CANNOT_FIND_WND_CLASS, L"Cannot find window class."},
    {ERROR_CLASS_ALREADY_EXISTS, L"Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, L"Class does not exist."},
    {ERROR_TIMEOUT, L"This operation returned because the timeout period expired."},
    {ERROR_CANT_RESOLVE_FILENAME, L"The name of the file cannot be resolved by the system."},
};

// The C library's English text of an errno value, whatever the user's locale.
bool ErrnoText(int error, std::wstring& text)
{
    // Made on the first call and kept for the life of the process. Initialising a function-local
    // static is thread-safe, so concurrent first calls create one locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr))
        return false;
    const char* message = strerror_l(error, cLocale);
    // For a number it doesn't know, the C library returns a text beginning with these 13
    // characters. That counts as no text, so the caller reports a missing message instead of
    // passing on a filler.
    if (message == nullptr || std::strncmp(message, "Unknown error", 13) == 0)
        return false;
    // The message belongs to the C library, so it is converted into the caller's own string at
    // once.
    text = win32::Utf8ToWide(message);
    return true;
}

// Leaves text untouched when it returns false. The table is searched from the top and the first
// matching entry wins.
bool SystemText(DWORD code, std::wstring& text)
{
    for (const ERROR_TEXT& entry : g_ErrorTexts) {
        if (entry.code == code) {
            text = entry.text;
            return true;
        }
    }
    // The whole upper half has to equal the flag: 0x20000005 asks for errno 5, while 0x20010005
    // has another bit set and gets no text.
    if ((code & 0xFFFF0000u) == win32::ErrnoCodeFlag)
        return ErrnoText(static_cast<int>(code & 0xFFFFu), text);
    return false;
}

} // namespace

DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize, va_list*)
{
    // Only system texts are offered, so the message source, the language and the argument list are
    // ignored. Insert markers such as %1 stay in the text as they are written in the table.
    if ((dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || lpBuffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring text;
    if (!SystemText(dwMessageId, text)) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // A maximum width of 0xFF asks for the text without its line break.
    if ((dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK)
        text += L"\r\n";
    // Counts characters without the terminator, and is also the return value. "Access is denied."
    // has 17, or 19 with its line break, so the caller's buffer needs room for 20.
    const DWORD length = static_cast<DWORD>(text.size());
    LPWSTR target = lpBuffer;
    if ((dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // In this mode nSize is a minimum: the block gets the larger of nSize and the text with
        // its terminator.
        const SIZE_T chars = nSize > length + 1 ? nSize : length + 1;
        // With the allocate flag lpBuffer is really the address of a pointer. That pointer is set
        // only once the allocation has succeeded, and the caller then owns the block and releases
        // it with LocalFree.
        target = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, chars * sizeof(WCHAR)));
        if (target == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        *reinterpret_cast<LPWSTR*>(lpBuffer) = target;
    } else if (nSize < length + 1) {
        // Nothing is written to a buffer that is too small; the text is never cut short.
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The extra character is the terminator that c_str() supplies.
    std::memcpy(target, text.c_str(), (length + 1) * sizeof(WCHAR));
    return length;
}
