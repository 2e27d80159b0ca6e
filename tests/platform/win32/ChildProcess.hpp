// Runs a program as a child process with arguments and extra environment
// variables, and collects its standard output and exit code.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace win32test {

struct CHILD_RESULT {
    bool Started = false;
    // The exit status, or -1 when the child did not exit normally.
    int ExitCode = -1;
    std::string Output;
};

// Our environment with each of `environment` ("NAME=value") replacing that
// variable, and without the variables named in `removed`.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& environment,
                                                 const std::vector<std::string>& removed = {})
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& own : environment)
            replaced = replaced || text.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
        for (const std::string& name : removed)
            replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!replaced)
            env.push_back(text);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    return env;
}

// The strings as a null-ended array of C strings, for exec.
inline std::vector<char*> CStrings(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

inline CHILD_RESULT RunChild(const std::string& program, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment = {},
                             const std::string& workingDirectory = {})
{
    CHILD_RESULT result;
    std::vector<std::string> env = ChildEnvironment(environment);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = CStrings(args);
    std::vector<char*> envp = CStrings(env);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned == 0) {
        result.Started = true;
        char buffer[4096];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            result.Output.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status))
            result.ExitCode = WEXITSTATUS(status);
    }
    close(pipeEnds[0]);
    return result;
}

} // namespace win32test
