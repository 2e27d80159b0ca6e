/*
 * Implements the shell path functions on wide strings, taking both slash and backslash as
 * separators. Joining goes through Combine, which builds the result in its own string, and
 * CopyOut, which checks the length before writing to the caller's buffer. The other functions edit
 * in place or return pointers into the caller's string, and only the last two consult the file
 * system.
 */
#include <cwchar>
#include <string>

#include <shlwapi.h>
#include <windows.h>

namespace {

bool IsSeparator(WCHAR ch)
{
    return ch == L'\\' || ch == L'/';
}

// One leading separator is enough, and so is a drive prefix, even without a separator after it, as
// in C:name.
bool IsAbsolute(std::wstring_view path)
{
    return (!path.empty() && IsSeparator(path[0])) || (path.size() >= 2 && path[1] == L':');
}

// dir and file joined with one separator; a file that is absolute stands alone.
std::wstring Combine(std::wstring_view dir, std::wstring_view file)
{
    if (IsAbsolute(file))
        return std::wstring(file);
    std::wstring result(dir);
    if (!file.empty()) {
        if (!result.empty() && !IsSeparator(result.back()))
            result += L'\\';
        result += file;
    }
    return result;
}

// The target must have room for MAX_PATH characters, terminator included, so 259 is the longest
// text. Longer text leaves the target untouched.
bool CopyOut(const std::wstring& text, LPWSTR target)
{
    if (text.size() >= MAX_PATH)
        return false;
    std::wmemcpy(target, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore)
{
    if (pszPath == nullptr || pszMore == nullptr)
        return FALSE;
    std::wstring_view more(pszMore);
    // A leading separator does not make the appended part absolute, unless it
    // is a network path.
    if (!(more.size() >= 2 && IsSeparator(more[0]) && IsSeparator(more[1]))) {
        // Turns \sub into sub, so that Combine joins it instead of letting it replace the path.
        while (!more.empty() && IsSeparator(more.front()))
            more.remove_prefix(1);
    }
    // Combine copies the old path before CopyOut overwrites it, so one buffer can be source and
    // target. On failure the path stays as it was.
    return CopyOut(Combine(pszPath, more), pszPath) ? TRUE : FALSE;
}

LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile)
{
    if (pszDest == nullptr || (pszDir == nullptr && pszFile == nullptr))
        return nullptr;
    const std::wstring result = Combine(pszDir != nullptr ? pszDir : L"", pszFile != nullptr ? pszFile : L"");
    if (!CopyOut(result, pszDest)) {
        // Unlike PathAppendW, a result that is too long empties the destination.
        pszDest[0] = 0;
        return nullptr;
    }
    return pszDest;
}

LPWSTR PathAddBackslashW(LPWSTR pszPath)
{
    if (pszPath == nullptr)
        return nullptr;
    std::size_t length = std::wcslen(pszPath);
    if (length > 0 && !IsSeparator(pszPath[length - 1])) {
        // A path of 258 characters is the longest that can gain a separator.
        if (length + 1 >= MAX_PATH)
            return nullptr;
        pszPath[length++] = L'\\';
        pszPath[length] = 0;
    }
    // Points at the terminator, ready for appending. An empty path stays empty.
    return pszPath + length;
}

BOOL PathRemoveFileSpecW(LPWSTR pszPath)
{
    if (pszPath == nullptr || pszPath[0] == 0)
        return FALSE;
    const std::wstring_view path(pszPath);
    const std::size_t separator = path.find_last_of(L"\\/");
    std::size_t cut;
    // Without a separator only a drive prefix is kept: C:name becomes C:, and a plain name becomes
    // empty.
    if (separator == std::wstring_view::npos)
        cut = path.size() >= 2 && path[1] == L':' ? 2 : 0;
    else if (separator == 0 || (separator == 2 && path[1] == L':'))
        cut = separator + 1; // the root stays
    else
        cut = separator;
    if (cut >= path.size())
        return FALSE;
    pszPath[cut] = 0;
    return TRUE;
}

LPWSTR PathFindFileNameW(LPCWSTR pszPath)
{
    if (pszPath == nullptr)
        return nullptr;
    LPCWSTR name = pszPath;
    for (LPCWSTR p = pszPath; *p != 0; ++p) {
        if ((IsSeparator(*p) || *p == L':') && p[1] != 0 && !IsSeparator(p[1]))
            name = p + 1;
    }
    return const_cast<LPWSTR>(name);
}

LPWSTR PathFindExtensionW(LPCWSTR pszPath)
{
    if (pszPath == nullptr)
        return nullptr;
    LPCWSTR dot = nullptr;
    LPCWSTR p = pszPath;
    for (; *p != 0; ++p) {
        // A dot before a separator or space is no extension: dir.d\name has none. Without an
        // extension the result points at the terminator, never null.
        if (IsSeparator(*p) || *p == L' ')
            dot = nullptr;
        else if (*p == L'.')
            dot = p;
    }
    return const_cast<LPWSTR>(dot != nullptr ? dot : p);
}

BOOL PathFileExistsW(LPCWSTR pszPath)
{
    return pszPath != nullptr && GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathIsDirectoryW(LPCWSTR pszPath)
{
    if (pszPath == nullptr)
        return FALSE;
    const DWORD attributes = GetFileAttributesW(pszPath);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it must be ruled out
    // first. Success returns the attribute bit (16), not TRUE (1).
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
               ? FILE_ATTRIBUTE_DIRECTORY
               : FALSE;
}
