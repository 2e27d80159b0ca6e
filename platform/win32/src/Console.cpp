// The console calls over the process's standard input and output.
#include <unistd.h>

#include <array>
#include <memory>
#include <mutex>

#include <windows.h>
#include <wincon.h>

#include "ConsoleStream.hpp"
#include "HandleTable.hpp"
#include "UnicodeText.hpp"

using win32::ConsoleStream;
using win32::HandleTable;

namespace {

// Guards g_Allocated and g_StdHandles. GetStdHandle takes it too, and a std::mutex can't be locked
// twice by one thread, so code that holds it must not call GetStdHandle.
std::mutex g_Lock;
// Only a record of the allocation: writing, reading and the standard handles work the same whether
// it is set or not.
bool g_Allocated = false;
// Indexed by descriptor number: 0 input, 1 output, 2 error. A slot stays null until GetStdHandle
// is first asked for it.
std::array<HANDLE, 3> g_StdHandles{};

std::shared_ptr<ConsoleStream> StreamOf(HANDLE handle)
{
    return HandleTable::Get<ConsoleStream>(handle);
}

} // namespace

BOOL AllocConsole()
{
    std::lock_guard lock(g_Lock);
    // A second call fails until FreeConsole has cleared the flag.
    if (g_Allocated) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    g_Allocated = true;
    return TRUE;
}

BOOL FreeConsole()
{
    std::lock_guard lock(g_Lock);
    g_Allocated = false;
    return TRUE;
}

HANDLE GetStdHandle(DWORD nStdHandle)
{
    int fd = 0;
    switch (nStdHandle) {
    case STD_INPUT_HANDLE: fd = STDIN_FILENO; break;
    case STD_OUTPUT_HANDLE: fd = STDOUT_FILENO; break;
    case STD_ERROR_HANDLE: fd = STDERR_FILENO; break;
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard lock(g_Lock);
    // The lookup and the Add happen under one lock, so two threads asking at once get one handle
    // and share one stream, along with its unread input.
    HANDLE& handle = g_StdHandles[static_cast<std::size_t>(fd)];
    // The same handle every time, until the program closes it.
    if (!handle || !HandleTable::Find(handle))
        handle = HandleTable::Add(std::make_shared<ConsoleStream>(fd));
    return handle;
}

BOOL WriteConsoleW(HANDLE hConsoleOutput, const void* lpBuffer, DWORD nNumberOfCharsToWrite,
                   LPDWORD lpNumberOfCharsWritten, LPVOID)
{
    const std::shared_ptr<ConsoleStream> stream = StreamOf(hConsoleOutput);
    if (!stream || !lpBuffer)
        return FALSE;
    const std::wstring_view text(static_cast<const WCHAR*>(lpBuffer), nNumberOfCharsToWrite);
    if (!stream->Write(text)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    // Write sends the whole text or fails, so on success the count is the number asked for.
    if (lpNumberOfCharsWritten)
        *lpNumberOfCharsWritten = nNumberOfCharsToWrite;
    return TRUE;
}

BOOL ReadConsoleW(HANDLE hConsoleInput, LPVOID lpBuffer, DWORD nNumberOfCharsToRead, LPDWORD lpNumberOfCharsRead,
                  LPVOID)
{
    const std::shared_ptr<ConsoleStream> stream = StreamOf(hConsoleInput);
    if (!stream || !lpBuffer)
        return FALSE;
    const DWORD n = stream->Read(static_cast<WCHAR*>(lpBuffer), nNumberOfCharsToRead);
    if (lpNumberOfCharsRead)
        *lpNumberOfCharsRead = n;
    return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE hConsoleOutput, WORD wAttributes)
{
    const std::shared_ptr<ConsoleStream> stream = StreamOf(hConsoleOutput);
    if (!stream)
        return FALSE;
    return stream->SetAttribute(wAttributes) ? TRUE : FALSE;
}

BOOL SetConsoleTitleW(LPCWSTR lpConsoleTitle)
{
    if (!lpConsoleTitle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::shared_ptr<ConsoleStream> out = StreamOf(GetStdHandle(STD_OUTPUT_HANDLE));
    // The title travels as a terminal escape sequence, which would end up as stray bytes in a file
    // or pipe. Redirected output is therefore skipped, and the call still succeeds.
    if (out && out->IsTerminal())
        out->Write(std::wstring(L"\x1b]0;") + lpConsoleTitle + L"\x07");
    return TRUE;
}
