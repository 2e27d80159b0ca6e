// The process's standard output on a pseudo-terminal, so the console's colours
// are written and can be read back, and its standard input from a pipe the
// test types into. Both are put back when the object goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace frametest {

class ConsoleRedirect {
public:
    ConsoleRedirect()
    {
        m_Master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(m_Master, 0);
        grantpt(m_Master);
        unlockpt(m_Master);
        const int slave = open(ptsname(m_Master), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave, 0);
        termios raw{};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        fcntl(m_Master, F_SETFL, fcntl(m_Master, F_GETFL) | O_NONBLOCK);

        std::fflush(stdout);
        m_SavedOut = dup(STDOUT_FILENO);
        dup2(slave, STDOUT_FILENO);
        close(slave);

        int pipeEnds[2] = {-1, -1};
        EXPECT_EQ(pipe(pipeEnds), 0);
        m_SavedIn = dup(STDIN_FILENO);
        dup2(pipeEnds[0], STDIN_FILENO);
        close(pipeEnds[0]);
        m_Typing = pipeEnds[1];
    }

    ~ConsoleRedirect()
    {
        std::fflush(stdout);
        dup2(m_SavedOut, STDOUT_FILENO);
        dup2(m_SavedIn, STDIN_FILENO);
        close(m_SavedOut);
        close(m_SavedIn);
        close(m_Typing);
        close(m_Master);
    }

    ConsoleRedirect(const ConsoleRedirect&) = delete;
    ConsoleRedirect& operator=(const ConsoleRedirect&) = delete;

    // Everything written to the terminal since the last call.
    std::string TakeOutput()
    {
        std::string output;
        char buffer[1024];
        for (;;) {
            pollfd ready{m_Master, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0)
                break;
            const ssize_t n = read(m_Master, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return output;
    }

    void Type(const std::string& text) { EXPECT_EQ(write(m_Typing, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

private:
    int m_Master = -1;
    int m_SavedOut = -1;
    int m_SavedIn = -1;
    int m_Typing = -1;
};

} // namespace frametest
