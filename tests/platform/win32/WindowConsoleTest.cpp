// The console calls over the process's standard streams: text in UTF-8,
// colours as ANSI sequences only on a terminal, and line input with CR LF.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <wincon.h>

namespace {

// Puts another file descriptor in place of a standard stream for one test, and
// gives the console a fresh handle for it.
class StreamSwap {
public:
    // Flushing first sends text already buffered to the real stdout. The old stream is then
    // duplicated before dup2 replaces it, and closing the console handle makes the next
    // GetStdHandle give one for the new descriptor.
    StreamSwap(int stdFd, int replacement, DWORD stdHandle) : m_StdFd(stdFd), m_StdHandle(stdHandle)
    {
        std::fflush(stdout);
        m_Saved = dup(stdFd);
        dup2(replacement, stdFd);
        CloseHandle(GetStdHandle(stdHandle));
    }
    ~StreamSwap()
    {
        // Text printed during the test is still buffered here and belongs to the replacement, so
        // it is flushed before the old stream returns.
        std::fflush(stdout);
        dup2(m_Saved, m_StdFd);
        close(m_Saved);
        // Dropped once more, so that later calls get a handle for the restored stream.
        CloseHandle(GetStdHandle(m_StdHandle));
    }
    // A copy would restore the stream and close the saved descriptor a second time.
    StreamSwap(const StreamSwap&) = delete;
    StreamSwap& operator=(const StreamSwap&) = delete;

private:
    int m_StdFd;
    DWORD m_StdHandle;
    // A duplicate of the original stream, owned by this object and closed in the destructor.
    int m_Saved;
};

// Reads until end of file or an error. On a pipe that needs every write end closed first, or the
// read would wait forever; on a non-blocking descriptor it stops once nothing is left.
std::string Drain(int fd)
{
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

TEST(WindowConsoleTest, WritesUtf8AndNoColoursIntoAPipe)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        // The inner block puts stdout back before the pipe is drained, because the swapped stdout
        // is itself a write end.
        StreamSwap swap(STDOUT_FILENO, fds[1], STD_OUTPUT_HANDLE);
        const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), out) << "the same handle each time";
        const std::wstring text = L"h\u00e9llo\r\n";
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        // Counts UTF-16 units, not bytes: 7 here, though 8 bytes reach the pipe.
        EXPECT_EQ(written, text.size());
        EXPECT_TRUE(SetConsoleTextAttribute(out, FOREGROUND_GREEN | FOREGROUND_INTENSITY));
        EXPECT_TRUE(SetConsoleTitleW(L"Tidewick 2"));
    }
    close(fds[1]);
    // Neither the colour nor the title left any bytes, though both calls succeeded.
    EXPECT_EQ(Drain(fds[0]), "h\xC3\xA9llo\r\n");
    close(fds[0]);
}

TEST(WindowConsoleTest, TextAttributesBecomeAnsiColoursOnATerminal)
{
    // A pseudo-terminal makes stdout count as a terminal: what is written to the slave side can be
    // read from the master. O_NOCTTY keeps it from becoming the controlling terminal of the
    // process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    {
        StreamSwap swap(STDOUT_FILENO, slave, STD_OUTPUT_HANDLE);
        const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        EXPECT_TRUE(SetConsoleTextAttribute(out, FOREGROUND_GREEN | FOREGROUND_INTENSITY));
        EXPECT_TRUE(SetConsoleTextAttribute(out, FOREGROUND_RED | FOREGROUND_INTENSITY));
        EXPECT_TRUE(SetConsoleTextAttribute(out, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE));
        EXPECT_TRUE(SetConsoleTextAttribute(out, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE |
                                                     FOREGROUND_INTENSITY | BACKGROUND_BLUE));
        EXPECT_TRUE(SetConsoleTitleW(L"Tidewick 2"));
    }
    close(slave);
    // Without this, Drain could block on the master after the last byte instead of stopping.
    fcntl(master, F_SETFL, O_NONBLOCK);
    // Each sequence resets with 0 and then names both colours. Bright green is 92, bright red 91,
    // plain white 37 and bright white 97; 49 is the default background and 44 blue. The title
    // comes last, ended by a bell character.
    EXPECT_EQ(Drain(master), "\x1b[0;92;49m\x1b[0;91;49m\x1b[0;37;49m\x1b[0;97;44m\x1b]0;Tidewick 2\x07");
    close(master);
}

TEST(WindowConsoleTest, ReadsWholeLinesEndedWithCrLf)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string typed = "first line\nsecond\n";
    ASSERT_EQ(write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // The whole input is already in the pipe, so closing the write end loses nothing and no read
    // has to wait for more.
    close(fds[1]);
    {
        StreamSwap swap(STDIN_FILENO, fds[0], STD_INPUT_HANDLE);
        const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
        WCHAR buffer[1025];
        DWORD read = 0;
        ASSERT_TRUE(ReadConsoleW(in, buffer, 1024, &read, nullptr));
        // Only the first line is returned although both are waiting, and its LF has become CR LF:
        // 12 characters for 11 bytes typed.
        EXPECT_EQ(std::wstring(buffer, read), L"first line\r\n");
        // A short buffer takes the line in parts.
        ASSERT_TRUE(ReadConsoleW(in, buffer, 3, &read, nullptr));
        EXPECT_EQ(std::wstring(buffer, read), L"sec");
        ASSERT_TRUE(ReadConsoleW(in, buffer, 1024, &read, nullptr));
        // The rest of the line was kept between calls: "second" with CR LF is 8 characters, given
        // out as 3 and 5.
        EXPECT_EQ(std::wstring(buffer, read), L"ond\r\n");
    }
    close(fds[0]);
}

TEST(WindowConsoleTest, OneConsoleAtATime)
{
    ASSERT_TRUE(AllocConsole());
    // A second console is refused until FreeConsole has let the first one go.
    EXPECT_FALSE(AllocConsole());
    EXPECT_TRUE(FreeConsole());
    EXPECT_TRUE(AllocConsole());
    EXPECT_TRUE(FreeConsole());
    EXPECT_EQ(GetStdHandle(12345), INVALID_HANDLE_VALUE);
}

} // namespace
