/*
 * Finds the program, per-user and all-users folders and builds full file paths in them. Each
 * folder getter fills its FOLDER once and returns a reference to the stored path; the file getters
 * go through them, so asking for a user or shared file also creates its folder. A failure throws
 * and leaves the FOLDER unfilled, so the next call tries again.
 */
#include "game/app/Paths.hpp"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "Common/Error.hpp"
#include "Common/Strings.hpp"

Paths g_Paths;

namespace {

const wchar_t* const SOURCE = L"Paths";
const wchar_t* const APPLICATION_FOLDER = L"Tidewick 2";

// The buffer counts the terminating null, so with MAX_PATH at 260 a folder of 259 characters still
// fits and one of 260 is refused.
std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    WCHAR buffer[MAX_PATH];
    if (folder.size() >= MAX_PATH)
        throw common::Error(L"Path too long: " + folder, SOURCE, __LINE__);
    // copy writes no terminating null, which PathAppendW needs.
    folder.copy(buffer, folder.size());
    buffer[folder.size()] = 0;
    // A cut path would name another file: refuse it rather than use the folder alone.
    if (!PathAppendW(buffer, name.c_str()))
        throw common::Error(L"Path too long: " + folder + L"\\" + name, SOURCE, __LINE__);
    return buffer;
}

} // namespace

const std::wstring& Paths::GetProgramFolder()
{
    if (!m_Program.Computed) {
        WCHAR buffer[MAX_PATH];
        const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
        // A full buffer holds a cut path.
        if (length == 0 || length >= MAX_PATH)
            throw common::Win32Error(L"GetModuleFileName failed.", SOURCE, __LINE__);
        m_Program.Path = common::GetDirectory(std::wstring(buffer, length));
        m_Program.Computed = true;
    }
    return m_Program.Path;
}

const std::wstring& Paths::GetUserFolder()
{
    return GetDataFolder(m_User, CSIDL_LOCAL_APPDATA);
}

const std::wstring& Paths::GetSharedFolder()
{
    return GetDataFolder(m_Shared, CSIDL_COMMON_APPDATA);
}

std::wstring Paths::GetProgramFile(const std::wstring& name)
{
    return Join(GetProgramFolder(), name);
}

std::wstring Paths::GetUserFile(const std::wstring& name)
{
    return Join(GetUserFolder(), name);
}

std::wstring Paths::GetSharedFile(const std::wstring& name)
{
    return Join(GetSharedFolder(), name);
}

void Paths::SetProgramFolder(const std::wstring& folder)
{
    // Computed marks the folder as known even when the path is empty, so GetProgramFolder keeps
    // the preset instead of asking the system.
    m_Program.Path = folder;
    m_Program.Computed = true;
}

const std::wstring& Paths::GetDataFolder(FOLDER& folder, int csidl)
{
    if (!folder.Computed) {
        WCHAR buffer[MAX_PATH];
        if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
            throw common::Error(L"SHGetFolderPath failed.", SOURCE, __LINE__);
        const std::wstring path = Join(buffer, APPLICATION_FOLDER);
        if (!PathFileExistsW(path.c_str())) {
            // Another process may make the folder between the test above and this call; that is no
            // failure.
            const int result = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
            if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS)
                throw common::Win32Error(L"Cannot create directory:" + path, SOURCE, __LINE__);
        }
        folder.Path = path;
        folder.Computed = true;
    }
    return folder.Path;
}
