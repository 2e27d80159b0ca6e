/*
 * Checks the layer's file calls against real files in a scratch folder. The tests prepare files on
 * the host side and act through the Windows calls, then look at the host side again, so a mistake
 * shared by two Windows calls still shows. Many of them run a table of cases through one loop.
 * Open, Write and Read wrap the common calls. GetLastError has to be read straight after the call
 * it belongs to, as a later call may replace the value.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <windows.h>
#include <win32_layer.h>

#include "ScratchFolder.hpp"

namespace {

using win32test::ReadHostFile;
using win32test::ScratchFolder;
using win32test::WriteHostFile;

// Gives the bare result, INVALID_HANDLE_VALUE included, so that tests can expect a refusal and
// read the last error themselves. The caller closes the handle; one left open would hold off later
// opens of the same file.
HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Writes at the handle's current position and moves it on by the size of the text. A failed ASSERT
// leaves only this function, so the calling test goes on and may fail again further down.
void Write(HANDLE file, const std::string& text)
{
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    ASSERT_EQ(written, text.size());
}

// Returns what was really read, which may be shorter than asked for and is empty at the end of the
// file.
std::string Read(HANDLE file, DWORD bytes)
{
    std::string buffer(bytes, '\0');
    // An odd start value shows whether the call sets the count: if it did not, the resize would
    // give a string of 12345 characters and the comparison would fail.
    DWORD read = 12345;
    EXPECT_TRUE(ReadFile(file, buffer.data(), bytes, &read, nullptr));
    buffer.resize(read);
    return buffer;
}

constexpr DWORD ReadWrite = GENERIC_READ | GENERIC_WRITE;
// Deleting is not shared, so even a handle opened with this keeps DeleteFileW and MoveFileExW from
// the file, as the tests for those two expect.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

TEST(Files, CreationDispositionsOnMissingAndExistingFiles)
{
    // One open of a file that is missing or holds "old". The last error matters on success too:
    // CREATE_ALWAYS and OPEN_ALWAYS open an existing file and report ERROR_ALREADY_EXISTS, while
    // CREATE_NEW refuses it with ERROR_FILE_EXISTS.
    struct CASE {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD lastError;
        const char* contentAfter; // nullptr: no file afterwards
    };
    const CASE cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    ScratchFolder folder;
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
        const auto host = folder.Host() / "file.bin";
        // Every case starts from a known state, as the one before may have left a file. Removing a
        // missing file is no error.
        std::filesystem::remove(host);
        if (c.exists)
            WriteHostFile(host, "old");
        // A value that no case expects: where ERROR_SUCCESS is expected, the open must have set it
        // itself and not just left the old value.
        SetLastError(0xDEAD);
        const HANDLE file = Open(folder.Win(L"file.bin"), ReadWrite, 0, c.disposition);
        // Saved before the checks and CloseHandle, which could change it.
        const DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(error, c.lastError);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // Checked on the host side after closing. An empty string means the file is there with no
        // content, which sets a truncated file apart from one that was never made.
        EXPECT_EQ(std::filesystem::exists(host), c.contentAfter != nullptr);
        if (c.contentAfter != nullptr) {
            EXPECT_EQ(ReadHostFile(host), c.contentAfter);
        }
    }
}

TEST(Files, OpenFailuresGiveWindowsCodes)
{
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Host() / "dir");
    struct CASE {
        std::wstring path;
        DWORD disposition;
        DWORD error;
    };
    // A missing folder gives ERROR_PATH_NOT_FOUND and not ERROR_FILE_NOT_FOUND, and CREATE_ALWAYS
    // does not create the folder. A folder opened as a file is denied access. Disposition 0 is
    // refused as a parameter because the valid values start at 1.
    const CASE cases[] = {
        {folder.Win(L"missing\\file.txt"), OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {folder.Win(L"missing\\file.txt"), CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"C:\\Windows\\win.ini", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {L"", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {folder.Win(L"dir"), OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {folder.Win(L"file.txt"), 0, ERROR_INVALID_PARAMETER},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.c_str());
        EXPECT_EQ(Open(c.path, GENERIC_READ, FILE_SHARE_READ, c.disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(Files, ReadsAndWritesAtThePositionAndReadsNothingAtTheEnd)
{
    ScratchFolder folder;
    const HANDLE file = Open(folder.Win(L"data.bin"), ReadWrite, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Write(file, "hello world");
    // Reading and writing share one position, which stands at 11 after the write, so it has to go
    // back to the start first.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
    EXPECT_EQ(Read(file, 5), "hello");
    // Asks for more than is left: 6 of the 11 bytes remain after "hello", and getting fewer than
    // 100 is a success.
    EXPECT_EQ(Read(file, 100), " world");
    // The end of the file is a successful read of 0 bytes, not an error; Read itself checks that
    // the call succeeded.
    EXPECT_EQ(Read(file, 100), "");
    EXPECT_TRUE(CloseHandle(file));

    // Appending as the game does: open or create, then move to the end.
    const HANDLE append = Open(folder.Win(L"data.bin"), GENERIC_WRITE, 0, OPEN_ALWAYS);
    // OPEN_ALWAYS keeps the content but starts at position 0. Without the move to the end, the "!"
    // would overwrite the "h".
    ASSERT_NE(append, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SetFilePointer(append, 0, nullptr, FILE_END), 11u);
    Write(append, "!");
    EXPECT_TRUE(CloseHandle(append));
    EXPECT_EQ(ReadHostFile(folder.Host() / "data.bin"), "hello world!");
}

// Both handles are on the same file and share everything, so the refusals below come from the
// access each handle was opened with and not from sharing.
TEST(Files, AccessIsCheckedPerHandle)
{
    ScratchFolder folder;
    WriteHostFile(folder.Host() / "f", "abc");
    const HANDLE reader = Open(folder.Win(L"f"), GENERIC_READ, ShareAll, OPEN_EXISTING);
    const HANDLE writer = Open(folder.Win(L"f"), GENERIC_WRITE, ShareAll, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char byte = 0;
    // Starts at 7 so that the 0 expected below shows the refused write has reset the count.
    DWORD count = 7;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
    CloseHandle(writer);
}

// The cases build on one another: a move starts where the last accepted one ended, so their order
// must stay. A refused move must leave the position as it was.
TEST(Files, SetFilePointerMovesAndRefusesNegativePositions)
{
    ScratchFolder folder;
    const HANDLE file = Open(folder.Win(L"seek.bin"), ReadWrite, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Write(file, "0123456789");
    struct CASE {
        LONG distance;
        DWORD method;
        DWORD expected; // INVALID_SET_FILE_POINTER: refused, position stays
        DWORD error;
    };
    // Traced from position 10 after the write: to 5, 2 back to 3, one before the end to 9. From 9,
    // 10 back would be -1 and is refused, as is 11 back from the end of the 10 bytes. Method 7
    // does not exist. Moving to 20, past the end, is allowed.
    const CASE cases[] = {
        {5, FILE_BEGIN, 5, 0},
        {-2, FILE_CURRENT, 3, 0},
        {-1, FILE_END, 9, 0},
        {-10, FILE_CURRENT, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK},
        {-11, FILE_END, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK},
        {-1, FILE_BEGIN, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK},
        {0, 7, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER},
        {20, FILE_BEGIN, 20, 0},
        {0, FILE_CURRENT, 20, 0},
    };
    // The position expected after each case; it changes only when the move was accepted.
    DWORD position = 10;
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " from " << c.method);
        EXPECT_EQ(SetFilePointer(file, c.distance, nullptr, c.method), c.expected);
        if (c.expected == INVALID_SET_FILE_POINTER)
            EXPECT_EQ(GetLastError(), c.error);
        else
            position = c.expected;
        // A distance of 0 from the current position moves nothing and returns where the handle
        // stands. This is how a refused move is shown to have had no effect.
        EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), position);
    }
    // A position past the end reads nothing and leaves the size alone.
    EXPECT_EQ(Read(file, 4), "");
    // Only a write or SetEndOfFile makes a file longer; moving to 20 leaves it at 10 bytes.
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);
    CloseHandle(file);
}

// Nothing is written here, so the file stays empty while its position goes past 4 GB, and FILE_END
// means 0 throughout.
TEST(Files, SetFilePointerWithHighPartReaches64BitPositions)
{
    ScratchFolder folder;
    const HANDLE file = Open(folder.Win(L"big.bin"), ReadWrite, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);

    // The high part is the upper half of a 64-bit distance going in and of the new position coming
    // out. High 1 and low 16 make 4294967312, returned as 16 with high still 1.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    // Low part 0xFFFFFFFF on success: the last error is cleared to tell it apart.
    high = 0;
    SetLastError(ERROR_INVALID_FUNCTION);
    // With a high part of 0 the low part counts as unsigned, so -1 means position 4294967295 and
    // not one before the start. The result then looks like the failure value, and only the last
    // error tells them apart.
    EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), NO_ERROR);
    EXPECT_EQ(high, 0);
    // Without a high part the position must fit in 32 bits.
    high = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u);
    // From the end of the empty file this reaches 2147483647, and the same distance again
    // 4294967294, the largest position but one that 32 bits hold. Two more would make 4294967296,
    // which no longer fits.
    EXPECT_EQ(SetFilePointer(file, 0x7FFFFFFF, nullptr, FILE_END), 0x7FFFFFFFu);
    EXPECT_EQ(SetFilePointer(file, 0x7FFFFFFF, nullptr, FILE_CURRENT), 0xFFFFFFFEu);
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    LARGE_INTEGER distance, position;
    distance.QuadPart = -3;
    EXPECT_TRUE(SetFilePointerEx(file, distance, &position, FILE_CURRENT));
    // The refused move left the position at 4294967294, so three back is 4294967291.
    EXPECT_EQ(position.QuadPart, 0xFFFFFFFELL - 3);
    distance.QuadPart = -1;
    EXPECT_FALSE(SetFilePointerEx(file, distance, &position, FILE_BEGIN));
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    CloseHandle(file);
}

// The size follows the handle's position, so each change needs a SetFilePointer first: to 4 to cut
// the ten bytes, then to 6 to extend them.
TEST(Files, SetEndOfFileCutsOrExtendsAtThePosition)
{
    ScratchFolder folder;
    const HANDLE file = Open(folder.Win(L"size.bin"), ReadWrite, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Write(file, "0123456789");
    SetFilePointer(file, 4, nullptr, FILE_BEGIN);
    EXPECT_TRUE(SetEndOfFile(file));
    // Not 0 at the start, so the check shows that the call fills in the high part even for a small
    // file.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 4u);
    EXPECT_EQ(high, 0u);
    SetFilePointer(file, 6, nullptr, FILE_BEGIN);
    EXPECT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size;
    EXPECT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 6);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);
    // The extended part reads as zeros, and the digits cut off do not come back. The length 6 is
    // given because a string made from the bare literal would stop at the first zero.
    EXPECT_EQ(ReadHostFile(folder.Host() / "size.bin"), std::string("0123\0\0", 6));
}

TEST(Files, AFlushMadeToFailFailsOnceWithTheErrorGiven)
{
    ScratchFolder folder;
    const HANDLE file = Open(folder.Win(L"flush.bin"), ReadWrite, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Write(file, "data");
    // Sets up a failure for the next flush only, with the error that flush is to report. It has to
    // come before FlushFileBuffers, and the flush after that one succeeds again.
    Win32Layer_FailNextFlush(ERROR_DISK_FULL);
    // Cleared after the hook is set, so that the error seen below must come from the flush.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FlushFileBuffers(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_TRUE(FlushFileBuffers(file)) << "only the next one";
    CloseHandle(file);
    // The failed flush loses nothing: the data written before it is in the file.
    EXPECT_EQ(ReadHostFile(folder.Host() / "flush.bin"), "data");
}

// Search handles and file handles are closed by different calls, and each call refuses the other
// kind. The refusal must leave the handle open, as the right call still succeeds afterwards.
TEST(Files, HandlesAreValidated)
{
    ScratchFolder folder;
    const HANDLE file = Open(folder.Win(L"h"), ReadWrite, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(folder.Win(L"*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);

    EXPECT_FALSE(FindClose(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(find));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(FindClose(find));
    EXPECT_TRUE(CloseHandle(file));

    // The first two were valid until just now, so this also covers closing twice and using a
    // handle after closing it. The loop opens nothing, so it cannot bring a closed handle's value
    // back into use.
    for (const HANDLE bad : {file, find, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        // The checks before left the same error code behind; clearing it makes sure that this
        // CloseHandle sets it.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        char byte;
        DWORD count;
        EXPECT_FALSE(ReadFile(bad, &byte, 1, &count, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

// Two opens go together only when the access of each is covered by what the other shares. The
// check works both ways: a second open that asks only for reading is still refused when it does
// not share the writing the first one has.
TEST(Files, SharingFollowsTheWindowsRule)
{
    struct OPEN {
        DWORD access;
        DWORD share;
    };
    struct CASE {
        OPEN first;
        OPEN second;
        bool allowed;
    };
    // The game's modes: reading exclusively shares reading; writing exclusively
    // shares nothing; not exclusive shares reading and writing.
    const OPEN readExclusive{GENERIC_READ, FILE_SHARE_READ};
    const OPEN writeExclusive{GENERIC_WRITE, 0};
    const OPEN readWriteExclusive{ReadWrite, 0};
    const OPEN readShared{GENERIC_READ, ShareAll};
    const OPEN writeShared{GENERIC_WRITE, ShareAll};
    // For example, writeShared then readExclusive fails although the first shares reading, because
    // the second does not share writing. The last case asks for neither reading nor writing, and
    // so gets in although it shares nothing.
    const CASE cases[] = {
        {readExclusive, readExclusive, true},
        {readExclusive, writeExclusive, false},
        {readExclusive, writeShared, false},
        {readExclusive, readShared, true},
        {writeExclusive, readShared, false},
        {writeExclusive, readExclusive, false},
        {readWriteExclusive, readShared, false},
        {readShared, writeShared, true},
        {readShared, readExclusive, true},
        {writeShared, readExclusive, false},
        {writeShared, writeExclusive, false},
        {readShared, OPEN{0, 0}, true},
    };
    ScratchFolder folder;
    const std::wstring path = folder.Win(L"shared.txt");
    WriteHostFile(folder.Host() / "shared.txt", "keep");
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.access << "/" << c.first.share << " then " << c.second.access
                                        << "/" << c.second.share);
        // OPEN_EXISTING never changes the content, so the one file serves all the cases. Both
        // handles must be closed in each round, or they would decide the outcome of the next.
        const HANDLE first = Open(path, c.first.access, c.first.share, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        const HANDLE second = Open(path, c.second.access, c.second.share, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        }
        CloseHandle(first);
        // Once the first is closed, the second open always succeeds.
        const HANDLE again = Open(path, c.second.access, c.second.share, OPEN_EXISTING);
        EXPECT_NE(again, INVALID_HANDLE_VALUE);
        CloseHandle(again);
    }
}

// The sharing check has to come before the file is emptied. Otherwise an open that is refused
// would still destroy the content another handle is reading.
TEST(Files, RefusedOpenDoesNotTruncateTheFile)
{
    ScratchFolder folder;
    WriteHostFile(folder.Host() / "keep.txt", "precious");
    const HANDLE holder = Open(folder.Win(L"keep.txt"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(folder.Win(L"keep.txt"), GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // This open shares everything and is still refused, because the holder does not share writing.
    EXPECT_EQ(Open(folder.Win(L"keep.txt"), GENERIC_WRITE, ShareAll, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadHostFile(folder.Host() / "keep.txt"), "precious");
    CloseHandle(holder);
}

// The layer's opens must respect and take flock locks, so that sharing also holds between
// processes. An exclusive lock keeps out even readers, while a shared one keeps out a writer and
// lets a reader in.
TEST(Files, AdvisoryLocksOfOtherOpenersAreHonoured)
{
    ScratchFolder folder;
    const auto host = folder.Host() / "locked.txt";
    WriteHostFile(host, "x");
    // A descriptor of our own stands for another process: flock locks belong to
    // the open file, not to the process.
    const int other = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);

    // LOCK_NB makes a lock that is held elsewhere fail at once; without it the test would hang.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Open(folder.Win(L"locked.txt"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

    // A second flock on the same descriptor changes its lock from exclusive to shared, so no
    // unlock is needed in between.
    ASSERT_EQ(flock(other, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(Open(folder.Win(L"locked.txt"), GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    const HANDLE reader = Open(folder.Win(L"locked.txt"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    // And ours hold off the other opener.
    ASSERT_EQ(flock(other, LOCK_UN), 0);
    const HANDLE exclusive = Open(folder.Win(L"locked.txt"), GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_NE(flock(other, LOCK_SH | LOCK_NB), 0);
    CloseHandle(exclusive);
    // Closing the handle must also release its lock, or the file would stay blocked for other
    // processes.
    EXPECT_EQ(flock(other, LOCK_SH | LOCK_NB), 0);
    close(other);
}

TEST(Files, DeleteFile)
{
    ScratchFolder folder;
    WriteHostFile(folder.Host() / "gone.txt", "x");
    std::filesystem::create_directory(folder.Host() / "dir");

    // Shares reading and writing but not deleting, so the delete must wait until this handle is
    // closed.
    const HANDLE open = Open(folder.Win(L"gone.txt"), GENERIC_READ, ShareAll, OPEN_EXISTING);
    EXPECT_FALSE(DeleteFileW(folder.Win(L"gone.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(open);
    // The name is found although its case differs, as it is for opening.
    EXPECT_TRUE(DeleteFileW(folder.Win(L"GONE.txt").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.Host() / "gone.txt"));

    EXPECT_FALSE(DeleteFileW(folder.Win(L"gone.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(folder.Win(L"nowhere\\gone.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A folder is not deleted by this call and gives ERROR_ACCESS_DENIED; removing folders is left
    // to RemoveDirectoryW.
    EXPECT_FALSE(DeleteFileW(folder.Win(L"dir").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Files, MoveFileExReplacesOnlyWhenAsked)
{
    ScratchFolder folder;
    WriteHostFile(folder.Host() / "new.tmp", "new");
    WriteHostFile(folder.Host() / "Config.cfg", "old");

    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused and both files stay as they
    // are; the next move still finds new.tmp.
    EXPECT_FALSE(MoveFileExW(folder.Win(L"new.tmp").c_str(), folder.Win(L"Config.cfg").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadHostFile(folder.Host() / "Config.cfg"), "old");

    // The target is matched regardless of case, so no second file appears.
    EXPECT_TRUE(MoveFileExW(folder.Win(L"NEW.TMP").c_str(), folder.Win(L"config.CFG").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    // The replaced file keeps the spelling it had on disk, Config.cfg, and not the one given in
    // the call.
    EXPECT_EQ(ReadHostFile(folder.Host() / "Config.cfg"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.Host() / "new.tmp"));
    // One entry is left of two: the source is gone, and no config.CFG stands beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), 1);

    EXPECT_TRUE(MoveFileExW(folder.Win(L"Config.cfg").c_str(), folder.Win(L"Renamed.cfg").c_str(), 0));
    EXPECT_EQ(ReadHostFile(folder.Host() / "Renamed.cfg"), "new");
    // A change of case only renames.
    EXPECT_TRUE(MoveFileExW(folder.Win(L"Renamed.cfg").c_str(), folder.Win(L"renamed.cfg").c_str(), 0));
    // Without regard to case the target name already exists, but it is the source itself, so the
    // move is not refused even without the replace flag. Only the new spelling may be left.
    EXPECT_TRUE(std::filesystem::exists(folder.Host() / "renamed.cfg"));
    EXPECT_FALSE(std::filesystem::exists(folder.Host() / "Renamed.cfg"));

    EXPECT_FALSE(MoveFileExW(folder.Win(L"missing").c_str(), folder.Win(L"x").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(MoveFileExW(folder.Win(L"renamed.cfg").c_str(), folder.Win(L"no\\x").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    const HANDLE open = Open(folder.Win(L"renamed.cfg"), GENERIC_READ, ShareAll, OPEN_EXISTING);
    // An open handle that does not share deleting blocks a move just as it blocks a delete.
    EXPECT_FALSE(MoveFileExW(folder.Win(L"renamed.cfg").c_str(), folder.Win(L"y").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(open);
}

TEST(Files, AttributesAndFolders)
{
    ScratchFolder folder;
    WriteHostFile(folder.Host() / "plain.txt", "x");
    WriteHostFile(folder.Host() / "locked.txt", "x");
    // The host has no read-only attribute; a file without write permission counts as one.
    chmod((folder.Host() / "locked.txt").c_str(), 0444);
    WriteHostFile(folder.Host() / ".hidden", "x");

    // FILE_ATTRIBUTE_NORMAL stands alone, for a file with no other attribute. That is why the
    // values are compared whole and not bit by bit.
    EXPECT_EQ(GetFileAttributesW(folder.Win(L"plain.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(folder.Win(L"locked.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // A leading dot, the host's way to hide a file, becomes the hidden attribute.
    EXPECT_EQ(GetFileAttributesW(folder.Win(L".hidden").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW(folder.Win().c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(folder.Win(L"none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(folder.Win(L"none\\x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A file in the place of a folder makes the path wrong, so this is ERROR_PATH_NOT_FOUND
    // although plain.txt exists.
    EXPECT_EQ(GetFileAttributesW(folder.Win(L"plain.txt\\x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_TRUE(CreateDirectoryW(folder.Win(L"Sub").c_str(), nullptr));
    // A folder whose name differs only in case counts as existing; otherwise Sub and sub would
    // stand side by side on the host.
    EXPECT_FALSE(CreateDirectoryW(folder.Win(L"sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last part of a path is created, so a missing parent is an error.
    EXPECT_FALSE(CreateDirectoryW(folder.Win(L"a\\b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    WriteHostFile(folder.Host() / "Sub" / "f", "x");
    EXPECT_FALSE(RemoveDirectoryW(folder.Win(L"SUB").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectoryW(folder.Win(L"plain.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // Emptied from the host side, so that the same call that was refused above now succeeds.
    std::filesystem::remove(folder.Host() / "Sub" / "f");
    EXPECT_TRUE(RemoveDirectoryW(folder.Win(L"SUB").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.Host() / "Sub"));
}

// The size must be right without a handle, and the name is matched regardless of case here too.
TEST(Files, AttributeDataGivesTheSizeWithoutOpening)
{
    ScratchFolder folder;
    WriteHostFile(folder.Host() / "data.bin", std::string(5000, 'x'));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(folder.Win(L"DATA.BIN").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(data.nFileSizeLow, 5000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    // File times count 100-nanosecond steps from 1601, and the high half goes up by one about
    // every seven minutes. It is 0 only when the time was not filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);

    ASSERT_TRUE(GetFileAttributesExW(folder.Win().c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(data.nFileSizeLow, 0u);

    EXPECT_FALSE(GetFileAttributesExW(folder.Win(L"none").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // This value marks the end of the list of levels and is no level itself, so it is refused even
    // for a file that exists.
    EXPECT_FALSE(GetFileAttributesExW(folder.Win(L"data.bin").c_str(), GetFileExMaxInfoLevel, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Each part of a path is matched by itself, and both separators may stand in one path. The later
// steps use the file as the earlier ones left it: its content is "content" until the rewrite and
// "new" after that.
TEST(Files, NamesAreFoundRegardlessOfCaseAndSeparator)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Host() / "Data" / "Sub");
    WriteHostFile(folder.Host() / "Data" / "Sub" / "File.TXT", "content");
    WriteHostFile(folder.Host() / "Data" / u8"Grüße.txt", "umlaut");

    const HANDLE file = Open(folder.Win(L"data\\SUB/file.txt"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Read(file, 100), "content");
    CloseHandle(file);
    const HANDLE umlaut = Open(folder.Win(L"DATA\\GRÜßE.TXT"), GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(umlaut, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Read(umlaut, 100), "umlaut");
    CloseHandle(umlaut);
    // Case is compared letter by letter, as on NTFS: ß does not match SS.
    EXPECT_EQ(Open(folder.Win(L"DATA\\GRÜSSE.TXT"), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);

    // Rewriting an existing file under another case writes that file.
    const HANDLE rewrite = Open(folder.Win(L"DATA\\sub\\FILE.txt"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(rewrite, INVALID_HANDLE_VALUE);
    Write(rewrite, "new");
    CloseHandle(rewrite);
    EXPECT_EQ(ReadHostFile(folder.Host() / "Data" / "Sub" / "File.TXT"), "new");

    // A new file keeps its name as given inside the folder found.
    const HANDLE created = Open(folder.Win(L"DATA\\sub\\New.Bin"), GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    EXPECT_TRUE(std::filesystem::exists(folder.Host() / "Data" / "Sub" / "New.Bin"));
    // Still one entry: the opens that wrote through DATA went into the existing Data folder and
    // made no second one beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), 1);

    // Relative names start from the current directory.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Host() / "Data");
    // The dots are resolved along with the case: sub, back up, SUB and "." lead to Sub, and there
    // to File.TXT.
    const HANDLE relative = Open(L"sub\\..\\SUB\\.\\file.txt", GENERIC_READ, 0, OPEN_EXISTING);
    std::filesystem::current_path(previous);
    ASSERT_NE(relative, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Read(relative, 100), "new");
    CloseHandle(relative);
}

TEST(Files, ModuleFileNameIsTheExecutable)
{
    const std::wstring expected = std::filesystem::read_symlink("/proc/self/exe").wstring();
    // Filled with a visible character, so that a missing terminator makes the comparison fail and
    // does not pass on zeros that were there before.
    std::vector<WCHAR> buffer(MAX_PATH * 4, L'#');
    // The returned length leaves out the terminator when the name fits.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())), expected.size());
    EXPECT_EQ(std::wstring(buffer.data()), expected);

    // Too small: cut, terminated, the buffer size returned.
    SetLastError(0);
    // A buffer of 5 holds 4 characters and the terminator. The 5 returned equals the buffer size,
    // which a name that fits cannot give, so a caller can tell that it was cut.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(buffer.data()), expected.substr(0, 4));
}

} // namespace
