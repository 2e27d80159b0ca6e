/*
 * Opens files with Windows' creation and sharing rules on top of POSIX descriptors. Open first
 * gets a descriptor without truncating anything, then checks the open against this process's share
 * table and against other processes through flock, and only then empties the file if asked to. The
 * table is keyed by device and inode, so different paths to one file meet in the same entry. The
 * destructor takes the entry out again, and IsHeldAgainstDelete reads the table for deletes and
 * renames.
 */
#include "FileObject.hpp"

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ErrorCodes.hpp"

namespace win32 {

namespace {

bool Reads(DWORD access)
{
    // Only the generic bits count; an access of 0 neither reads nor writes.
    return (access & (GENERIC_READ | GENERIC_ALL)) != 0;
}

bool Writes(DWORD access)
{
    return (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
}

struct OPEN_ENTRY {
    // Identifies the entry for its removal. The table owns no file and never follows this pointer.
    const FileObject* file;
    DWORD access;
    DWORD shareMode;
};

// The opens of every file this process holds, by device and inode.
struct SHARE_TABLE {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::vector<OPEN_ENTRY>> files;
};

SHARE_TABLE& Shares()
{
    // Never deleted, because a file object destroyed during program exit still needs the table and
    // its lock.
    static SHARE_TABLE* table = new SHARE_TABLE;
    return *table;
}

// Windows' rule: a new open must allow the access of every existing open, and
// every existing open must allow the new one's access.
bool Conflicts(const OPEN_ENTRY& existing, DWORD access, DWORD shareMode)
{
    // The first two lines test the new access against the existing share mode, the last two the
    // reverse. If a reader shares only reading, a new writer fails on the second line whatever it
    // shares itself.
    return (Reads(access) && (existing.shareMode & FILE_SHARE_READ) == 0) ||
           (Writes(access) && (existing.shareMode & FILE_SHARE_WRITE) == 0) ||
           (Reads(existing.access) && (shareMode & FILE_SHARE_READ) == 0) ||
           (Writes(existing.access) && (shareMode & FILE_SHARE_WRITE) == 0);
}

// Opens without data access (attribute queries) take no part in sharing.
bool TakesPartInSharing(DWORD access)
{
    return Reads(access) || Writes(access);
}

std::shared_ptr<FileObject> Refuse(int descriptor, DWORD code)
{
    // For failures before a FileObject owns the descriptor; later ones leave the closing to the
    // destructor.
    close(descriptor);
    SetLastError(code);
    return nullptr;
}

// Opens the descriptor by the creation disposition. Existing files are never
// truncated here: that waits until the sharing checks have passed.
int OpenDescriptor(const std::string& hostPath, int flags, DWORD disposition, mode_t mode, bool& existed)
{
    existed = false;
    // Bounded, so that another process that keeps creating and deleting the file can't hold the
    // loop forever.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
            // Set before open is known to succeed; the caller looks at it only with a valid
            // descriptor.
            existed = true;
            return open(hostPath.c_str(), flags);
        }
        // O_EXCL makes creating and finding one atomic step, which is how existed can be trusted
        // to tell a new file from an old one.
        const int created = open(hostPath.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (created >= 0 || errno != EEXIST || disposition == CREATE_NEW)
            return created;
        const int opened = open(hostPath.c_str(), flags);
        if (opened >= 0 || errno != ENOENT) {
            existed = true;
            return opened;
        }
        // Deleted between the two calls: try creating it again.
    }
    return -1;
}

} // namespace

std::shared_ptr<FileObject> FileObject::Open(const std::string& hostPath, DWORD access, DWORD shareMode,
                                             DWORD creationDisposition, DWORD flagsAndAttributes)
{
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
        (creationDisposition == TRUNCATE_EXISTING && !Writes(access))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An open without data access still needs a descriptor, so it falls back to O_RDONLY.
    // O_CLOEXEC keeps the descriptor, and with it the flock, from living on in a program started
    // by exec.
    int flags = O_CLOEXEC | (Reads(access) && Writes(access) ? O_RDWR : Writes(access) ? O_WRONLY : O_RDONLY);
    if ((flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) != 0)
        flags |= O_SYNC;
    // Applies to a newly created file only, and the umask narrows it. With 0444 the creating open
    // can still write through its own descriptor.
    const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;

    bool existed = false;
    const int descriptor = OpenDescriptor(hostPath, flags, creationDisposition, mode, existed);
    if (descriptor < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
        return nullptr;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return Refuse(descriptor, ErrorFromErrno(errno));
    // Windows opens no folder as a file.
    if (S_ISDIR(info.st_mode))
        return Refuse(descriptor, ERROR_ACCESS_DENIED);

    // From here the object owns the descriptor, and every early return closes it. It is declared
    // outside the guarded block below because its destructor takes the same lock: the guard has to
    // be gone first.
    auto file = std::make_shared<FileObject>(descriptor, access, info.st_dev, info.st_ino);
    if (TakesPartInSharing(access)) {
        SHARE_TABLE& shares = Shares();
        {
            std::lock_guard<std::mutex> guard(shares.lock);
            std::vector<OPEN_ENTRY>& opens = shares.files[{info.st_dev, info.st_ino}];
            for (const OPEN_ENTRY& existing : opens) {
                if (Conflicts(existing, access, shareMode)) {
                    SetLastError(ERROR_SHARING_VIOLATION);
                    return nullptr;
                }
            }
            // Entered before flock, so opens from other threads already see this one. If a later
            // step fails, the destructor removes the entry.
            opens.push_back({file.get(), access, shareMode});
        }
        // Other processes: read-sharing opens share the lock, the rest hold it alone.
        const int lockKind = (shareMode & (FILE_SHARE_READ | FILE_SHARE_WRITE)) != 0 ? LOCK_SH : LOCK_EX;
        // Only a lock held elsewhere refuses the open; other flock errors are let through. Opens
        // within this process can't collide here, since an exclusive lock means a share mode the
        // table has already refused beside any other data open.
        if (flock(descriptor, lockKind | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return nullptr;
        }
    }
    if (existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING)) {
        // ftruncate needs a writable descriptor. CREATE_ALWAYS without write access has none, so
        // it truncates by path.
        const int truncated = Writes(access) ? ftruncate(descriptor, 0) : truncate(hostPath.c_str(), 0);
        if (truncated != 0) {
            SetLastErrorFromErrno();
            return nullptr;
        }
    }
    const bool reportsExisting = creationDisposition == OPEN_ALWAYS || creationDisposition == CREATE_ALWAYS;
    SetLastError(existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return file;
}

bool FileObject::IsHeldAgainstDelete(const std::string& hostPath)
{
    struct stat info;
    // stat follows links, which gives the same device and inode that fstat gave Open.
    if (stat(hostPath.c_str(), &info) != 0)
        return false;
    SHARE_TABLE& shares = Shares();
    std::lock_guard<std::mutex> guard(shares.lock);
    // find rather than [], which would leave an empty entry behind for a file nobody has open.
    const auto it = shares.files.find({info.st_dev, info.st_ino});
    if (it == shares.files.end())
        return false;
    for (const OPEN_ENTRY& existing : it->second) {
        if ((existing.shareMode & FILE_SHARE_DELETE) == 0)
            return true;
    }
    return false;
}

FileObject::FileObject(int descriptor, DWORD access, dev_t device, ino_t inode)
    : m_Descriptor(descriptor), m_Access(access), m_Device(device), m_Inode(inode)
{
}

FileObject::~FileObject()
{
    // Closed under the table's lock, so that an open that passes the table never
    // meets this descriptor's advisory lock.
    SHARE_TABLE& shares = Shares();
    std::lock_guard<std::mutex> guard(shares.lock);
    close(m_Descriptor);
    const auto it = shares.files.find({m_Device, m_Inode});
    // Opens without data access, and ones refused before the table was reached, may find no entry
    // at all.
    if (it == shares.files.end())
        return;
    // Matched by object, because other opens of the same file keep their entries in the same list.
    std::erase_if(it->second, [this](const OPEN_ENTRY& entry) { return entry.file == this; });
    // An empty list is dropped, so the table holds only files that are open for data.
    if (it->second.empty())
        shares.files.erase(it);
}

bool FileObject::CanRead() const
{
    return Reads(m_Access);
}

bool FileObject::CanWrite() const
{
    return Writes(m_Access);
}

} // namespace win32
