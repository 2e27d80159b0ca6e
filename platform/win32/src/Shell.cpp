#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <shellapi.h>
#include <windows.h>

#include "HostPath.hpp"
#include "UnicodeText.hpp"

extern char** environ;

namespace {

// Any value above 32 tells success; Windows gives no meaning to it beyond that.
constexpr INT_PTR g_Launched = 42;

HINSTANCE ShellResult(INT_PTR value)
{
    return reinterpret_cast<HINSTANCE>(value);
}

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != 0;
}

} // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR, LPCWSTR, INT)
{
    if (lpOperation != nullptr && !win32::EqualsNoCase(lpOperation, L"open")) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return ShellResult(SE_ERR_NOASSOC);
    }
    std::string hostPath;
    if (lpFile == nullptr || !win32::ResolveExisting(lpFile, hostPath)) {
        const DWORD error = lpFile == nullptr ? ERROR_FILE_NOT_FOUND : GetLastError();
        SetLastError(error);
        return ShellResult(error == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF);
    }
    // Only a graphical session has a program to show the file with.
    if (IsSet("TIDEWICK_NO_SHELL_OPEN") || (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return ShellResult(SE_ERR_NOASSOC);
    }
    // The file goes to xdg-open as one argument, never through a shell.
    char program[] = "xdg-open";
    char* const argv[] = {program, hostPath.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (spawned != 0) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return ShellResult(spawned == ENOMEM ? SE_ERR_OOM : SE_ERR_NOASSOC);
    }
    // The caller does not wait; the child is reaped in the background.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return ShellResult(g_Launched);
}
