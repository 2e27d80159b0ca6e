/*
 * Finds the per-user folders Windows programs ask for and creates folder chains. SHGetFolderPathW
 * maps a CSIDL to an XDG folder, taken from the environment or built below the home folder, and on
 * request has SHCreateDirectoryExW create it. The two report differently: the first returns an
 * HRESULT, the second a Win32 code that it also stores as the last error.
 */
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <shlobj.h>
#include <windows.h>

#include "UnicodeText.hpp"

namespace {

std::string HomeFolder()
{
    // A relative or empty HOME is ignored and the account database is asked for the effective
    // user's home instead.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    // The strings in entry point into this buffer, so the folder has to be copied into the
    // returned string before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
        return result->pw_dir;
    return std::string();
}

// The XDG folder named by the variable when it holds an absolute path, else its
// default below the home folder.
std::string XdgFolder(const char* variable, const char* defaultBelowHome)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    const std::string home = HomeFolder();
    // An unknown home stays empty, which callers take as failure; appending the default would
    // yield a folder in the root such as "/.config".
    return home.empty() ? home : home + defaultBelowHome;
}

bool IsSeparator(WCHAR ch)
{
    return ch == L'\\' || ch == L'/';
}

int Finish(int code)
{
    SetLastError(static_cast<DWORD>(code));
    return code;
}

} // namespace

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR pszPath)
{
    if (pszPath == nullptr)
        return E_INVALIDARG;
    // Cleared first, so that each later failure leaves the caller an empty string.
    pszPath[0] = 0;
    std::string folder;
    // The create flag shares the integer with the folder id and is masked out before the id is
    // compared.
    switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_LOCAL_APPDATA: folder = XdgFolder("XDG_CONFIG_HOME", "/.config"); break;
    case CSIDL_COMMON_APPDATA: folder = XdgFolder("XDG_DATA_HOME", "/.local/share"); break;
    default: return E_INVALIDARG;
    }
    if (folder.empty())
        return E_FAIL;
    const std::wstring path = win32::Utf8ToWide(folder);
    if (path.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    if ((csidl & CSIDL_FLAG_CREATE) != 0) {
        const int created = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
        // A folder that is already there is as good as a new one; any other code ends the call
        // with pszPath still empty.
        if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS)
            return HRESULT_FROM_WIN32(created);
    }
    std::wmemcpy(pszPath, path.c_str(), path.size() + 1);
    return S_OK;
}

int SHCreateDirectoryExW(HWND, LPCWSTR pszPath, const SECURITY_ATTRIBUTES*)
{
    if (pszPath == nullptr || pszPath[0] == 0)
        return Finish(ERROR_BAD_PATHNAME);
    const std::wstring path = pszPath;
    const bool isDrivePath = path.size() >= 2 && path[1] == L':';
    if (!IsSeparator(path[0]) && !isDrivePath)
        return Finish(ERROR_BAD_PATHNAME);
    if (path.size() >= MAX_PATH)
        return Finish(ERROR_FILENAME_EXCED_RANGE);
    // Anything already at the path ends the call here, a plain file as well as a folder.
    if (GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES)
        return Finish(ERROR_ALREADY_EXISTS);
    // Every folder on the way, from the top down; those that exist are passed.
    for (std::size_t end = 1; end <= path.size(); ++end) {
        // A prefix is complete at its end or just before a separator, and one that itself ends in
        // a separator is skipped. "/a//b/" thus creates "/a" and then "/a//b", and nothing for the
        // root, the double separator or the trailing one.
        if (end < path.size() && !IsSeparator(path[end]))
            continue;
        if (IsSeparator(path[end - 1]))
            continue;
        if (!CreateDirectoryW(path.substr(0, end).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return Finish(static_cast<int>(GetLastError()));
    }
    // ERROR_ALREADY_EXISTS was passed over in the loop and can also mean a plain file, so success
    // is reported only once the full path proves to be a folder.
    const DWORD attributes = GetFileAttributesW(pszPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return Finish(ERROR_PATH_NOT_FOUND);
    return Finish(ERROR_SUCCESS);
}
