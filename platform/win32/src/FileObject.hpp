// An open file: a descriptor with the access and share mode it was opened with.
// Opens of the same file are checked against each other by Windows' sharing
// rule within the process, and across processes through advisory locks.
#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

#include "KernelObject.hpp"

namespace win32 {

class FileObject : public KernelObject {
public:
    // Opens hostPath as CreateFileW does; null with the last error set on failure.
    // On success the last error is ERROR_ALREADY_EXISTS when OPEN_ALWAYS or
    // CREATE_ALWAYS found the file, else ERROR_SUCCESS.
    static std::shared_ptr<FileObject> Open(const std::string& hostPath, DWORD access, DWORD shareMode,
                                            DWORD creationDisposition, DWORD flagsAndAttributes);
    // True when an open of the file in this process forbids deleting or renaming it.
    static bool IsHeldAgainstDelete(const std::string& hostPath);

    FileObject(int descriptor, DWORD access, dev_t device, ino_t inode);
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int Descriptor() const { return m_Descriptor; }
    bool CanRead() const;
    bool CanWrite() const;

private:
    const int m_Descriptor;
    const DWORD m_Access;
    const dev_t m_Device;
    const ino_t m_Inode;
};

} // namespace win32
