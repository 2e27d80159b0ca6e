// What Windows reports about a file: its times as FILETIME and its attributes.
#pragma once

#include <ctime>
#include <string>

#include <sys/stat.h>

#include <windows.h>

namespace win32 {

// FILETIME counts 100-nanosecond intervals since 1601-01-01 UTC.
inline FILETIME ToFileTime(const timespec& time)
{
    constexpr LONGLONG secondsFrom1601To1970 = 11644473600LL;
    const ULONGLONG ticks = static_cast<ULONGLONG>((time.tv_sec + secondsFrom1601To1970) * 10000000LL +
                                                   time.tv_nsec / 100);
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

// A file the owner may not write is read-only; a name with a leading dot is
// hidden, as file managers show it.
inline DWORD AttributesOf(const struct stat& info, const std::string& name)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if ((info.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

} // namespace win32
