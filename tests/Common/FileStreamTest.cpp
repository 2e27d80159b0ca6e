/*
 * Runs FileStream against a real file in each open mode and checks the bytes left on disk, the
 * sharing between several handles, and the Win32 code and message of each failure. The fixture
 * supplies the file's name and path, Put fills the file and Contents reads it back. Streams that
 * hold the file exclusively sit in inner blocks, because their destructor has to close the handle
 * before the file is opened again.
 */
#include "Common/FileStream.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StreamTestSupport.hpp"

using common::FileStream;
using streamtest::ErrorOf;
using streamtest::ExpectWin32;

namespace {

// The values 0 to 5 go to the FileStream constructor as plain ints, so their order matters.
// FailedOpens uses 6 and -1 as the nearest values outside the range.
enum { MODE_WRITE, MODE_READ_WRITE, MODE_READ, MODE_UPDATE, MODE_APPEND, MODE_READ_APPEND };

struct FileStreamFixture : streamtest::FileFixture {};

} // namespace

TEST_F(FileStreamFixture, WriteModesCreateTruncateAndAppend)
{
    // Writing "xy" over "hello" shows what each mode does at open: truncating leaves "xy",
    // updating overwrites two bytes and gives "xyllo", appending gives "helloxy".
    const struct {
        int mode;
        std::string after;
    } cases[] = {
        {MODE_WRITE, "xy"},
        {MODE_READ_WRITE, "xy"},
        {MODE_UPDATE, "xyllo"},
        {MODE_APPEND, "helloxy"},
        {MODE_READ_APPEND, "helloxy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Put("hello");
        {
            FileStream f(name, c.mode, true);
            f.Write("xy", 2);
        }
        EXPECT_EQ(Contents(), c.after);
    }
    // MODE_UPDATE is absent because it needs an existing file, as FailedOpens shows.
    for (int mode : {MODE_WRITE, MODE_READ_WRITE, MODE_APPEND, MODE_READ_APPEND}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(path);
        {
            FileStream f(name, mode, false);
            f.Write("new", 3);
        }
        EXPECT_EQ(Contents(), "new");
    }
}

TEST_F(FileStreamFixture, FailedOpens)
{
    const struct {
        int mode;
        DWORD code;
    } cases[] = {
        {MODE_READ, ERROR_FILE_NOT_FOUND},
        {MODE_UPDATE, ERROR_FILE_NOT_FOUND},
        {6, ERROR_INVALID_PARAMETER},
        {-1, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ExpectWin32(ErrorOf<common::Win32Error>([&] { FileStream f(name, c.mode, false); }), c.code,
                    L"Cannot open file: " + name);
    }
    // A refused open must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FileStreamFixture, ExclusiveSharing)
{
    Put("hello");
    {
        // An exclusive reader still admits other readers, exclusive or not, but refuses every mode
        // that writes, even when the newcomer asks for sharing.
        FileStream reader(name, MODE_READ, true);
        FileStream second(name, MODE_READ, true);
        FileStream shared(name, MODE_READ, false);
        for (int mode : {MODE_WRITE, MODE_READ_WRITE, MODE_UPDATE, MODE_APPEND, MODE_READ_APPEND})
            ExpectWin32(ErrorOf<common::Win32Error>([&] { FileStream f(name, mode, false); }),
                        ERROR_SHARING_VIOLATION, L"Cannot open file: " + name);
    }
    {
        // An exclusive writer shuts out readers as well.
        FileStream writer(name, MODE_WRITE, true);
        for (int mode : {MODE_READ, MODE_WRITE, MODE_UPDATE}) {
            SCOPED_TRACE(mode);
            for (bool exclusive : {true, false})
                ExpectWin32(ErrorOf<common::Win32Error>([&] { FileStream f(name, mode, exclusive); }),
                            ERROR_SHARING_VIOLATION, L"Cannot open file: " + name);
        }
    }
    {
        // Without the flag both sides share reading and writing.
        FileStream log(name, MODE_WRITE, false);
        log.Write("log", 3);
        FileStream viewer(name, MODE_READ, false);
        char b[3];
        viewer.MustRead(b, 3);
        EXPECT_EQ(std::string(b, 3), "log");
    }
    // Everything is closed again.
    FileStream f(name, MODE_WRITE, true);
}

TEST_F(FileStreamFixture, ReadingAtTheEndGivesZero)
{
    Put("abcdef");
    FileStream f(name, MODE_READ, true);
    EXPECT_EQ(f.GetSize(), 6u);
    EXPECT_FALSE(f.End());
    char b[10];
    EXPECT_EQ(f.Read(b, 4), 4u);
    // Only two of the six bytes remain, so Read returns the short count without an error. MustRead
    // below turns such a shortfall into an exception.
    EXPECT_EQ(f.Read(b, 4), 2u);
    EXPECT_EQ(std::string(b, 2), "ef");
    EXPECT_TRUE(f.End());
    EXPECT_EQ(f.Read(b, 4), 0u);
    streamtest::ExpectError(ErrorOf([&] { f.MustRead(b, 1); }), L"Stream", L"Stream read error: 0/1 bytes read.");
}

TEST_F(FileStreamFixture, ReadingAWriteOnlyFileFails)
{
    FileStream f(name, MODE_WRITE, true);
    char b[4];
    ExpectWin32(ErrorOf<common::Win32Error>([&] { f.Read(b, 4); }), ERROR_ACCESS_DENIED,
                L"Cannot read 4 bytes from file.");
}

TEST_F(FileStreamFixture, PositionsAndSize)
{
    FileStream f(name, MODE_READ_WRITE, true);
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetPos(), 10u);
    f.SetPos(2);
    EXPECT_EQ(f.GetPos(), 2u);
    f.SetPosFromCurrent(3);
    EXPECT_EQ(f.GetPos(), 5u);
    // One byte before the end of ten is position 9, so the read of four gets just the last digit.
    f.SetPosFromEnd(-1);
    char b[4];
    EXPECT_EQ(f.Read(b, 4), 1u);
    EXPECT_EQ(b[0], '9');
    f.Rewind();
    EXPECT_EQ(f.Skip(4), 4u);
    // Skip stops at the end and returns the distance really moved: 4 and then 6 of the 10 bytes.
    EXPECT_EQ(f.Skip(100), 6u);
    EXPECT_TRUE(f.End());

    // The position was 10, beyond the new size, and ends up at 4 with it.
    f.SetSize(4);
    EXPECT_EQ(f.GetSize(), 4u);
    EXPECT_EQ(f.GetPos(), 4u);
    f.SetPos(1);
    // Truncate cuts at the current position, here 1.
    f.Truncate();
    EXPECT_EQ(f.GetSize(), 1u);
    // Writing past the end extends the file: one byte at position 7 makes the size 8.
    f.SetPos(7);
    f.Write("x", 1);
    EXPECT_EQ(f.GetSize(), 8u);
    f.Clear();
    EXPECT_EQ(f.GetSize(), 0u);
    f.Flush();

    // The file is empty by now, so any negative offset lands before its start.
    ExpectWin32(ErrorOf<common::Win32Error>([&] { f.SetPosFromCurrent(-5); }), ERROR_NEGATIVE_SEEK,
                L"Cannot set position in file stream to -5 from current.");
    ExpectWin32(ErrorOf<common::Win32Error>([&] { f.SetPosFromEnd(-3); }), ERROR_NEGATIVE_SEEK,
                L"Cannot set position in file stream to -3 from the end.");
    // The offset is taken as signed, which turns 0xFFFFFFFE into -2, as the message shows.
    ExpectWin32(ErrorOf<common::Win32Error>([&] { f.SetPos(0xFFFFFFFEu); }), ERROR_NEGATIVE_SEEK,
                L"Cannot set position in file stream to -2 from the beginning.");
}

TEST_F(FileStreamFixture, FlushToDiskTellsAFailureThatFlushIgnores)
{
    {
        FileStream f(name, MODE_WRITE, true);
        f.Write("abc", 3);
        EXPECT_TRUE(f.FlushToDisk());
    }
    FileStream f(name, MODE_READ, true);
    f.Flush();
    // Clears the code left by earlier calls, so that the one checked below comes from FlushToDisk.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(f.FlushToDisk()) << "a handle opened for reading";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileStreamFixture, WritesLandOnDiskWithoutABuffer)
{
    FileStream f(name, MODE_WRITE, false);
    f.Write("abc", 3);
    // Read back while the stream is open and unflushed. The stream must be opened without the
    // exclusive flag for this.
    EXPECT_EQ(Contents(), "abc");
    f.SetPos(1);
    f.Write("Z", 1);
    EXPECT_EQ(Contents(), "aZc");
}
