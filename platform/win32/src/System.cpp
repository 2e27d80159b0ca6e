/*
 * Answers Windows queries about names, environment and memory from POSIX calls and the /proc file
 * system. Host and user names are converted to wide text and handed out by DeliverName, while
 * environment variables follow their own return convention. Memory figures are read from /proc
 * anew on each call, in kilobytes, and converted to bytes.
 */
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "ErrorCodes.hpp"
#include "UnicodeText.hpp"

namespace {

// Copies a name out the way GetComputerNameW and GetUserNameW do: the size in
// and out is in characters, and too small a buffer is told the size it needs.
BOOL DeliverName(const std::wstring& name, LPWSTR buffer, LPDWORD size, bool sizeCountsTerminator,
                 DWORD tooSmallError)
{
    if (size == nullptr)
        return win32::Fail(ERROR_INVALID_PARAMETER);
    // The needed size includes the terminator. For a name of 3 characters it is 4, reported
    // whenever the buffer is too small; on success GetUserNameW reports 4 and GetComputerNameW 3.
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return win32::Fail(tooSmallError);
    }
    name.copy(buffer, name.size());
    // wstring::copy writes no terminator.
    buffer[name.size()] = 0;
    *size = sizeCountsTerminator ? needed : needed - 1;
    return TRUE;
}

// Values of /proc/meminfo in bytes, by field name.
bool ReadMemInfo(ULONGLONG& total, ULONGLONG& available, ULONGLONG& swapTotal, ULONGLONG& swapFree)
{
    std::ifstream file("/proc/meminfo");
    if (!file)
        return false;
    bool haveTotal = false, haveAvailable = false;
    ULONGLONG freeMem = 0, buffers = 0, cached = 0;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        ULONGLONG kilobytes = 0;
        // Reads the name with its colon and the number after it, leaving the unit unread. Lines of
        // another shape are skipped.
        if (!(fields >> key >> kilobytes))
            continue;
        const ULONGLONG bytes = kilobytes * 1024;
        if (key == "MemTotal:") {
            total = bytes;
            haveTotal = true;
        } else if (key == "MemAvailable:") {
            available = bytes;
            haveAvailable = true;
        } else if (key == "MemFree:") {
            freeMem = bytes;
        } else if (key == "Buffers:") {
            buffers = bytes;
        } else if (key == "Cached:") {
            cached = bytes;
        } else if (key == "SwapTotal:") {
            swapTotal = bytes;
        } else if (key == "SwapFree:") {
            swapFree = bytes;
        }
    }
    // Kernels before 3.14 have no MemAvailable.
    if (!haveAvailable)
        available = freeMem + buffers + cached;
    // Keeps the caller's total - available from wrapping below zero.
    if (available > total)
        available = total;
    // The caller divides by total, so a missing or zero MemTotal is a failure. Missing swap fields
    // leave the caller's values as they were.
    return haveTotal && total > 0;
}

// Returns 0 when the size cannot be read, which makes the caller report the whole address space as
// available.
ULONGLONG ProcessVirtualSize()
{
    std::ifstream file("/proc/self/status");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        ULONGLONG kilobytes = 0;
        if (fields >> key >> kilobytes && key == "VmSize:")
            return kilobytes * 1024;
    }
    return 0;
}

} // namespace

BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize)
{
    char host[HOST_NAME_MAX + 1] = {};
    // gethostname may leave a cut-off name without a terminator; the zeroed array and the byte
    // held back make sure there is one.
    if (gethostname(host, sizeof(host) - 1) != 0) {
        win32::SetLastErrorFromErrno();
        return FALSE;
    }
    // A NetBIOS name: the first label, upper case, at most 15 characters.
    std::wstring name = win32::Utf8ToWide(host);
    // Without a dot, find returns npos and the whole name stays. For example,
    // build-server-main.lan ends up as BUILD-SERVER-MA.
    name = name.substr(0, name.find(L'.'));
    if (name.size() > MAX_COMPUTERNAME_LENGTH)
        name.resize(MAX_COMPUTERNAME_LENGTH);
    for (WCHAR& ch : name)
        ch = win32::ToUpperChar(ch);
    // Happens when the host name is empty or begins with a dot.
    if (name.empty())
        return win32::Fail(ERROR_INVALID_NAME);
    return DeliverName(name, lpBuffer, nSize, false, ERROR_BUFFER_OVERFLOW);
}

BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer)
{
    std::string user;
    // The strings in entry point into this buffer, so it has to live until pw_name is copied into
    // user.
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* result = nullptr;
    // Looks up the effective user. A return of 0 with a null result means there is no such entry,
    // as can happen in containers; the USER variable is then tried.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_name != nullptr)
        user = result->pw_name;
    else if (const char* variable = std::getenv("USER"))
        user = variable;
    if (user.empty())
        return win32::Fail(ERROR_NOT_SUPPORTED);
    return DeliverName(win32::Utf8ToWide(user), lpBuffer, pcbBuffer, true, ERROR_INSUFFICIENT_BUFFER);
}

DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize)
{
    std::string name;
    // A name that cannot be encoded is treated like a variable that is not set.
    if (lpName == nullptr || !win32::EncodeUtf8(lpName, name)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::wstring text = win32::Utf8ToWide(value);
    // Too small a buffer is told the size it needs, terminator included.
    if (lpBuffer == nullptr || nSize < text.size() + 1)
        return static_cast<DWORD>(text.size() + 1);
    // For the value abc, a buffer of 3 returns 4 and one of 4 returns 3, so a result below nSize
    // means the text was copied.
    text.copy(lpBuffer, text.size());
    lpBuffer[text.size()] = 0;
    // An empty value returns 0 just as a missing variable does; clearing the last error lets the
    // caller tell them apart.
    if (text.empty())
        SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(text.size());
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer)
{
    // The caller must fill in dwLength before the call; any other size is refused.
    if (lpBuffer == nullptr || lpBuffer->dwLength != sizeof(MEMORYSTATUSEX))
        return win32::Fail(ERROR_INVALID_PARAMETER);
    ULONGLONG total = 0, available = 0, swapTotal = 0, swapFree = 0;
    if (!ReadMemInfo(total, available, swapTotal, swapFree))
        return win32::Fail(ERROR_NOT_SUPPORTED);
    // Percentage in use, rounded down: with 8 GiB in total and 2 GiB available it is 75.
    lpBuffer->dwMemoryLoad = static_cast<DWORD>((total - available) * 100 / total);
    lpBuffer->ullTotalPhys = total;
    lpBuffer->ullAvailPhys = available;
    // The page file figures cover memory and swap together, as on Windows, not swap alone.
    lpBuffer->ullTotalPageFile = total + swapTotal;
    lpBuffer->ullAvailPageFile = available + swapFree;
    // The user address space of x86-64 and AArch64 Linux: 128 TiB.
    constexpr ULONGLONG userAddressSpace = 1ULL << 47;
    const ULONGLONG used = ProcessVirtualSize();
    lpBuffer->ullTotalVirtual = userAddressSpace;
    // The comparison keeps the unsigned subtraction from wrapping.
    lpBuffer->ullAvailVirtual = used < userAddressSpace ? userAddressSpace - used : 0;
    lpBuffer->ullAvailExtendedVirtual = 0;
    return TRUE;
}
