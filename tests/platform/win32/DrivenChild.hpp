// A child process under the layer's test driver (WIN32LAYER_DRIVER): the
// command pipe as its descriptor 3, the status pipe as its descriptor 4, its
// standard output into a file. Every wait has a deadline, so a child that
// hangs or dies fails the test instead of stopping it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.hpp"

namespace win32test {

class DrivenChild {
public:
    // Seconds any one answer of the child may take: generous, as a sanitizer
    // build loads a level slowly.
    static constexpr int DEADLINE_SECONDS = 300;

    DrivenChild(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, const std::string& outputFile)
    {
        int commands[2];
        int status[2];
        if (pipe2(commands, O_CLOEXEC) != 0)
            return;
        if (pipe2(status, O_CLOEXEC) != 0) {
            close(commands[0]);
            close(commands[1]);
            return;
        }
        std::vector<std::string> env = ChildEnvironment(environment, {"WIN32LAYER_DRIVER"});
        env.push_back("WIN32LAYER_DRIVER=3,4");
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = CStrings(args);
        std::vector<char*> envp = CStrings(env);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
        posix_spawn_file_actions_adddup2(&actions, status[1], 4);
        m_Started = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(commands[0]);
        close(status[1]);
        m_Commands = commands[1];
        m_Status = status[0];
        // The test goes on when the child has closed its end.
        signal(SIGPIPE, SIG_IGN);
    }

    ~DrivenChild()
    {
        CloseCommands();
        if (m_Status >= 0)
            close(m_Status);
        if (m_Started && !m_Exited) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    DrivenChild(const DrivenChild&) = delete;
    DrivenChild& operator=(const DrivenChild&) = delete;

    bool Started() const { return m_Started; }
    // The child's peak resident memory, once Wait saw it end.
    long PeakKilobytes() const { return m_PeakKilobytes; }

    // The next status line without its end; none at the end of the output or
    // when the deadline passed.
    std::optional<std::string> ReadLine()
    {
        for (;;) {
            const std::size_t end = m_Buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 1);
                return line;
            }
            pollfd ready{m_Status, POLLIN, 0};
            if (m_Status < 0 || poll(&ready, 1, DEADLINE_SECONDS * 1000) <= 0)
                return std::nullopt;
            char bytes[4096];
            const ssize_t n = read(m_Status, bytes, sizeof bytes);
            if (n <= 0)
                return std::nullopt;
            m_Buffer.append(bytes, static_cast<std::size_t>(n));
        }
    }

    // Command lines, each ended here.
    bool Send(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        std::size_t done = 0;
        while (m_Commands >= 0 && done < text.size()) {
            const ssize_t n = write(m_Commands, text.data() + done, text.size() - done);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return done == text.size();
    }

    void CloseCommands()
    {
        if (m_Commands >= 0)
            close(m_Commands);
        m_Commands = -1;
    }

    // The exit code once the child ended within the deadline; -1 when it did
    // not end normally (it is then killed).
    int Wait()
    {
        CloseCommands();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(DEADLINE_SECONDS);
        int status = 0;
        while (m_Started && !m_Exited) {
            rusage usage{};
            const pid_t done = wait4(m_Pid, &status, WNOHANG, &usage);
            if (done == m_Pid) {
                m_Exited = true;
                m_PeakKilobytes = usage.ru_maxrss;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (done < 0 || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    bool m_Started = false;
    bool m_Exited = false;
    pid_t m_Pid = 0;
    long m_PeakKilobytes = 0;
    int m_Commands = -1;
    int m_Status = -1;
    std::string m_Buffer;
};

} // namespace win32test
