// The entries of one directory, one at a time, in the order the file system
// gives them; "." and ".." are skipped and subdirectories are not entered.
#pragma once

#include <memory>
#include <string>

#include <windows.h>

namespace common {

class DirectoryListing {
public:
    // A listing of the directory; Start gives the first entry.
    static std::unique_ptr<DirectoryListing> Open(const std::wstring& directory);
    // Closes the find handle.
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    void Start();
    void Next();
    // True once there is no current entry.
    bool IsEnd() const { return m_End; }
    // The current entry: name, attributes, sizes and times.
    const WIN32_FIND_DATAW& GetFindData() const { return m_FindData; }

private:
    std::wstring m_Directory;
    WIN32_FIND_DATAW m_FindData = {};
    HANDLE m_Find = INVALID_HANDLE_VALUE;
    bool m_End = true;

    explicit DirectoryListing(const std::wstring& directory);
    void Close();
    // Steps on while the current entry is "." or "..".
    void SkipDots();
    void Step();
};

} // namespace common
