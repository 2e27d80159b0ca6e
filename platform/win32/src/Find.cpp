/*
 * Implements directory searches with Windows wildcards on top of opendir and stat. FindFirstFileW
 * splits the path into a folder and a pattern, filters the folder's names with Matches, sorts them
 * with ListsBefore and turns each survivor into a find record through MakeEntry. The finished list
 * goes into the handle table, so FindNextFileW only moves an index and does not touch the disk.
 * Files created or deleted after the first call therefore do not change a running search.
 * FindClose gives up the list.
 */
#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "ErrorCodes.hpp"
#include "FileInfo.hpp"
#include "HandleTable.hpp"
#include "HostPath.hpp"
#include "UnicodeText.hpp"

namespace {

// A listing is read whole when it starts; FindNextFileW walks through it.
struct FindObject : win32::KernelObject {
    // Marks the handle as one for FindClose: HandleTable::Close compares this answer with its
    // findHandle argument, so CloseHandle on a find handle fails with ERROR_INVALID_HANDLE.
    bool ClosedByCloseHandle() const override { return false; }

    std::vector<WIN32_FIND_DATAW> entries;
    // Index of the record the next FindNextFileW returns; at entries.size() the search is over and
    // stays over.
    std::size_t next = 0;
};

// Windows wildcards: '*' any run, '?' any one character, letter case ignored.
bool Matches(std::wstring_view pattern, std::wstring_view name)
{
    // starP is the last '*' met and starN the place in the name where its run currently ends. On a
    // mismatch the star takes one more character and matching resumes behind it. With "a*bc"
    // against "abbc", the star first takes nothing, 'c' fails against the second 'b', starN goes
    // from 1 to 2, and "bc" then fits. Only the last star needs retrying, so there is no
    // recursion.
    std::size_t p = 0, n = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || win32::ToLowerChar(pattern[p]) == win32::ToLowerChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may match nothing, can be left in the pattern:
    // "ab**" still matches "ab".
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

bool MakeEntry(const std::string& folder, const std::string& name, WIN32_FIND_DATAW& data)
{
    const std::wstring wideName = win32::Utf8ToWide(name);
    // cFileName holds MAX_PATH characters with the terminator, so a longer name is left out of the
    // listing instead of being cut.
    if (wideName.size() >= MAX_PATH)
        return false;
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    struct stat info;
    // stat describes the target of a symbolic link; lstat steps in when the target is gone, so a
    // dangling link is still listed.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0)
        return false;
    // Zeroing the record first also supplies the terminator of cFileName, which the copy below
    // does not write, and a size of 0 for folders.
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = win32::AttributesOf(info, name);
    // The birth time is not at hand everywhere; the last change stands for it.
    data.ftCreationTime = win32::ToFileTime(info.st_ctim);
    data.ftLastAccessTime = win32::ToFileTime(info.st_atim);
    data.ftLastWriteTime = win32::ToFileTime(info.st_mtim);
    if (!S_ISDIR(info.st_mode)) {
        // The size is split into two 32-bit halves: 5368709120 bytes give a high part of 1 and a
        // low part of 1073741824.
        data.nFileSizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(info.st_size) >> 32);
        data.nFileSizeLow = static_cast<DWORD>(info.st_size);
    }
    wideName.copy(data.cFileName, wideName.size());
    return true;
}

// Names in the order NTFS gives them: "." and ".." first, then by name
// regardless of letter case.
bool ListsBefore(const std::string& a, const std::string& b)
{
    const auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    // Folding to upper case, not lower, matters for characters between the two alphabets: '_'
    // sorts after "a" here, because 'A' is below '_' while 'a' is above it.
    const std::wstring wa = win32::Utf8ToWide(a), wb = win32::Utf8ToWide(b);
    const std::size_t common = std::min(wa.size(), wb.size());
    for (std::size_t i = 0; i < common; ++i) {
        const WCHAR ca = win32::ToUpperChar(wa[i]), cb = win32::ToUpperChar(wb[i]);
        if (ca != cb)
            return ca < cb;
    }
    // A name that is the beginning of another comes first. Names that differ only in case fall
    // back to byte order, so "README" precedes "readme" and two distinct names do not depend on
    // the order readdir gave them.
    return wa.size() != wb.size() ? wa.size() < wb.size() : a < b;
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    const std::wstring spec = lpFileName != nullptr ? lpFileName : L"";
    const std::size_t separator = spec.find_last_of(L"\\/");
    // The separator stays on the folder, so "\*.txt" searches the root and not an empty path;
    // "logs\*.txt" splits into "logs\" and "*.txt". Without a separator the current folder is
    // searched.
    const std::wstring folder = separator == std::wstring::npos ? L"." : spec.substr(0, separator + 1);
    std::wstring pattern = separator == std::wstring::npos ? spec : spec.substr(separator + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // "*.*" is how Windows programs ask for every name, extension or not.
    if (pattern == L"*.*")
        pattern = L"*";

    std::string hostFolder;
    // Whatever code ResolveExisting leaves, a folder that cannot be resolved is reported as
    // ERROR_PATH_NOT_FOUND; ERROR_FILE_NOT_FOUND is kept for a search without results.
    if (!win32::ResolveExisting(folder.c_str(), hostFolder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(hostFolder.c_str());
    if (dir == nullptr) {
        SetLastError(errno == ENOTDIR || errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (Matches(pattern, win32::Utf8ToWide(entry->d_name)))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), ListsBefore);

    auto find = std::make_shared<FindObject>();
    for (const std::string& name : names) {
        WIN32_FIND_DATAW data;
        if (MakeEntry(hostFolder, name, data))
            find->entries.push_back(data);
    }
    // Names can also drop out in MakeEntry, for instance when a file vanished after readdir, so
    // emptiness is tested on the records and not on the names.
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = find->entries[0];
    // Record 0 has just been handed out, so FindNextFileW goes on with record 1.
    find->next = 1;
    return win32::HandleTable::Add(std::move(find));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
    const auto find = win32::HandleTable::Get<FindObject>(hFindFile);
    if (!find)
        return FALSE;
    if (find->next >= find->entries.size())
        return win32::Fail(ERROR_NO_MORE_FILES);
    *lpFindFileData = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    return win32::HandleTable::Close(hFindFile, true);
}
