#include <gtest/gtest.h>

#include <shellapi.h>
#include <windows.h>

#include "ScopedEnv.hpp"
#include "ScratchFolder.hpp"

namespace {

using win32test::ScopedEnv;

INT_PTR Open(const std::wstring& path, const wchar_t* verb = L"open")
{
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, path.c_str(), nullptr, nullptr, 1));
}

TEST(Shell, OpeningIsRefusedWithoutAViewer)
{
    win32test::ScratchFolder folder;
    win32test::WriteHostFile(folder.Host() / "Errors.log", "report");
    const std::wstring report = folder.Win(L"Errors.log");
    {
        const ScopedEnv display("DISPLAY", ":0");
        const ScopedEnv noOpen("TIDEWICK_NO_SHELL_OPEN", "1");
        EXPECT_EQ(Open(report), SE_ERR_NOASSOC);
        EXPECT_EQ(Open(report, nullptr), SE_ERR_NOASSOC);
    }
    {
        // No graphical session: no viewer is started either.
        const ScopedEnv noOpen("TIDEWICK_NO_SHELL_OPEN", nullptr);
        const ScopedEnv display("DISPLAY", nullptr);
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_EQ(Open(report), SE_ERR_NOASSOC);
        EXPECT_EQ(Open(report, L"print"), SE_ERR_NOASSOC);
        EXPECT_EQ(Open(folder.Win(L"missing.log")), SE_ERR_FNF);
        EXPECT_EQ(Open(folder.Win(L"missing\\x.log")), SE_ERR_PNF);
    }
}

} // namespace
