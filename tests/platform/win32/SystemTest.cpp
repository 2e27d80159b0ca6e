/*
 * Compares the Win32 calls that describe the system with what POSIX and the C++ library report for
 * the same process: user and computer name, environment, memory, process and thread ids. Much of
 * it pins down the size each call hands back, because the terminator is counted in some results
 * and left out of others. The tests share no state, and the environment test holds its variables
 * in ScopedEnv objects that live to the end of its body.
 */
#include <cwchar>
#include <string>
#include <thread>

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <lmcons.h>
#include <windows.h>

#include "ScopedEnv.hpp"

namespace {

TEST(System, UserNameSizeCountsTheTerminator)
{
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    const std::string expected = entry->pw_name;

    // A null buffer of size 0 only asks for the room needed: a name of four letters gives 5.
    DWORD size = 0;
    EXPECT_FALSE(GetUserNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, expected.size() + 1);
    WCHAR tooSmall[1];
    // The call before left the needed size here, so it is set again to describe the one-character
    // array.
    size = 1;
    EXPECT_FALSE(GetUserNameW(tooSmall, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    WCHAR name[UNLEN + 1];
    size = UNLEN + 1;
    EXPECT_TRUE(GetUserNameW(name, &size));
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_EQ(std::wstring(name), std::wstring(expected.begin(), expected.end()));
}

TEST(System, ComputerNameIsAnUpperCaseNetBiosName)
{
    WCHAR name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    EXPECT_EQ(size, std::wcslen(name));
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH));
    for (const WCHAR* p = name; *p != 0; ++p) {
        EXPECT_NE(*p, L'.');
        EXPECT_FALSE(*p >= L'a' && *p <= L'z');
    }
    DWORD small = 1;
    EXPECT_FALSE(GetComputerNameW(name, &small));
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    // Success left the terminator out of the size and failure counts it, so a name of six letters
    // gives 6 above and 7 here.
    EXPECT_EQ(small, size + 1);
}

TEST(System, EnvironmentVariables)
{
    const win32test::ScopedEnv set("TIDEWICK_W32_TEST", "caf\xC3\xA9");
    const win32test::ScopedEnv empty("TIDEWICK_W32_EMPTY", "");
    const win32test::ScopedEnv missing("TIDEWICK_W32_MISSING", nullptr);
    WCHAR buffer[16];
    // Five UTF-8 bytes make four characters. Two places are too few, so the answer is 4 + 1 for
    // the terminator; with 16 places it is the length, 4.
    EXPECT_EQ(GetEnvironmentVariableW(L"TIDEWICK_W32_TEST", buffer, 2), 5u);
    EXPECT_EQ(GetEnvironmentVariableW(L"TIDEWICK_W32_TEST", buffer, 16), 4u);
    EXPECT_STREQ(buffer, L"café");
    // An empty and a missing variable both return 0, so only the last error tells them apart. The
    // error set here shows that the call itself resets it.
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_EQ(GetEnvironmentVariableW(L"TIDEWICK_W32_EMPTY", buffer, 16), 0u);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(GetEnvironmentVariableW(L"TIDEWICK_W32_MISSING", buffer, 16), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

TEST(System, MemoryStatus)
{
    MEMORYSTATUSEX status{};
    EXPECT_FALSE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    // The division drops the fraction: 16 units in all with 6 available give 62, not 62.5.
    EXPECT_EQ(status.dwMemoryLoad, (status.ullTotalPhys - status.ullAvailPhys) * 100 / status.ullTotalPhys);
    EXPECT_GE(status.ullTotalPageFile, status.ullTotalPhys);
    EXPECT_LE(status.ullAvailVirtual, status.ullTotalVirtual);
}

TEST(System, ThreadAndProcessIds)
{
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    const DWORD main = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), main);
    // Starts equal to main, so the comparison below fails if the thread never stores its own id.
    DWORD other = main;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, main);
    // The pseudo-handle of the current thread may be closed; nothing happens.
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));
    EXPECT_TRUE(SwitchToThread());
}

} // namespace
