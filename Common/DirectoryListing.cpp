/*
 * Walks one directory through a Win32 find handle, with the current entry held in m_FindData.
 * Start has to run first: it opens the search and moves to the first real entry, and Next then
 * moves on until m_End is set. Both finish in SkipDots, which may step several times or reach the
 * end.
 */
#include "Common/DirectoryListing.hpp"

#include <cwchar>

#include "Common/Error.hpp"
#include "Common/Strings.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Files";

bool IsDotEntry(const wchar_t* name)
{
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

} // namespace

std::unique_ptr<DirectoryListing> DirectoryListing::Open(const std::wstring& directory)
{
    return std::unique_ptr<DirectoryListing>(new DirectoryListing(directory));
}

DirectoryListing::DirectoryListing(const std::wstring& directory) : m_Directory(directory)
{
}

DirectoryListing::~DirectoryListing()
{
    Close();
}

void DirectoryListing::Close()
{
    if (m_Find != INVALID_HANDLE_VALUE)
        FindClose(m_Find);
    m_Find = INVALID_HANDLE_VALUE;
}

void DirectoryListing::Start()
{
    // Lets Start be called again for a new pass: the handle of an earlier one is closed before
    // m_Find is overwritten.
    Close();
    m_End = false;
    m_Find = FindFirstFileW((WithSeparator(m_Directory) + L"*").c_str(), &m_FindData);
    if (m_Find == INVALID_HANDLE_VALUE) {
        m_End = true;
        if (GetLastError() != ERROR_NO_MORE_FILES)
            throw Win32Error(L"Cannot start directory listing: " + m_Directory, SOURCE, __LINE__);
        return;
    }
    SkipDots();
}

void DirectoryListing::Next()
{
    if (m_End)
        return;
    Step();
    SkipDots();
}

void DirectoryListing::Step()
{
    if (FindNextFileW(m_Find, &m_FindData))
        return;
    // Set before the throw, so that after a failure IsEnd is true and Next does nothing.
    m_End = true;
    if (GetLastError() != ERROR_NO_MORE_FILES)
        throw Win32Error(L"Cannot continue directory listing: " + m_Directory, SOURCE, __LINE__);
}

void DirectoryListing::SkipDots()
{
    // m_End is tested first, because Step may have run out of entries and left no current name to
    // compare.
    while (!m_End && IsDotEntry(m_FindData.cFileName))
        Step();
}

} // namespace common
