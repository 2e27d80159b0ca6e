/*
 * Translates Windows paths into host paths. ResolvePath first tries the path as written with its
 * separators turned round, and only if that fails walks it component by component, letting
 * FindNoCase replace names that differ in letter case. Exact names thus win over case variants,
 * and folders are listed only where an exact name is missing. ResolveExisting turns each result
 * but success into a last error.
 */
#include "HostPath.hpp"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "ErrorCodes.hpp"
#include "UnicodeText.hpp"

namespace win32 {

namespace {

bool IsDrivePath(const std::wstring_view path)
{
    return path.size() >= 2 && path[1] == L':' &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool Exists(const std::string& path)
{
    // lstat does not follow links, so a dangling link counts as existing. ResolvePath reads the
    // errno left here, so no other call may come between.
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path)
{
    // Unlike Exists this follows links, so a link to a folder can be walked through.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Join(const std::string& folder, const std::string& name)
{
    // An empty folder is the start of a relative path; adding a slash would turn it into one from
    // the root.
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry of folder whose name equals name but for letter case; of several,
// the first in byte order, so the choice does not depend on the directory order.
bool FindNoCase(const std::string& folder, const std::string& name, std::string& match)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    const std::wstring wanted = Utf8ToWide(name);
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (EqualsNoCase(Utf8ToWide(candidate), wanted))
            matches.push_back(candidate);
    }
    closedir(dir);
    if (matches.empty())
        return false;
    // For "readme" with both "Readme" and "README" present, "README" is taken, as 'E' is below
    // 'e'.
    match = *std::min_element(matches.begin(), matches.end());
    return true;
}

} // namespace

DWORD ResolvePath(LPCWSTR path, std::string& hostPath)
{
    hostPath.clear();
    const std::wstring_view wide = path != nullptr ? std::wstring_view(path) : std::wstring_view();
    // A null pointer was turned into an empty view above, so null, empty and drive-letter paths
    // share this answer, with hostPath left empty.
    if (wide.empty() || IsDrivePath(wide))
        return ERROR_PATH_NOT_FOUND;
    std::string text;
    if (!EncodeUtf8(wide, text))
        return ERROR_INVALID_NAME;
    std::replace(text.begin(), text.end(), '\\', '/');
    if (Exists(text)) {
        hostPath = text;
        return ERROR_SUCCESS;
    }

    std::vector<std::string> parts;
    // Splits at the slashes and drops empty pieces, so "/a//b" gives "a" and "b"; whether the path
    // starts at the root is kept in current below.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const bool trailingSeparator = text.back() == '/';
    std::string current = text.front() == '/' ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::string candidate = Join(current, parts[i]);
        // Example: "Docs\New.txt" with only a folder "docs" on disk. "Docs" is missing, FindNoCase
        // supplies "docs", then "docs/New.txt" has no match either and is the last part, so
        // hostPath becomes "docs/New.txt" with ERROR_FILE_NOT_FOUND.
        if (!Exists(candidate)) {
            // Only a missing entry is worth a search by letter case; other errors, such as denied
            // access, are passed on as they are.
            if (errno != ENOENT)
                return errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
            std::string match;
            if (parts[i] == "." || parts[i] == ".." || !FindNoCase(current, parts[i], match)) {
                if (!last)
                    return ERROR_PATH_NOT_FOUND;
                hostPath = candidate;
                return ERROR_FILE_NOT_FOUND;
            }
            candidate = Join(current, match);
        }
        // A file in the middle of a path cannot contain anything; only the last component may be
        // something other than a folder.
        if (!last && !IsDirectory(candidate))
            return ERROR_PATH_NOT_FOUND;
        current = candidate;
    }
    hostPath = trailingSeparator && current != "/" ? current + "/" : current;
    return ERROR_SUCCESS;
}

bool ResolveExisting(LPCWSTR path, std::string& hostPath)
{
    const DWORD result = ResolvePath(path, hostPath);
    if (result == ERROR_SUCCESS)
        return true;
    SetLastError(result);
    return false;
}

} // namespace win32
