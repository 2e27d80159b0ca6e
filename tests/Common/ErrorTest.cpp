/*
 * Pins how an error collects its lines and turns them into text. Lines are stored oldest first:
 * Win32Error and DirectXError put a line with their kind and code at index 0, the constructor's
 * message follows, and AddLine appends context as the error travels up. GetText walks the same
 * lines backwards, so the outermost context is printed first.
 */
#include "Common/Error.hpp"

#include <gtest/gtest.h>
#include <windows.h>

using common::DirectXError;
using common::Error;
using common::Win32Error;

namespace {

// Gives the single line of a fresh error. EXPECT_EQ does not stop the test, so the empty case is
// caught before indexing.
std::wstring Line(const std::wstring& message, const std::wstring& file, int line)
{
    const Error error(message, file, line);
    EXPECT_EQ(error.GetLines().size(), 1u);
    return error.GetLines().empty() ? std::wstring() : error.GetLines()[0];
}

} // namespace

TEST(ErrorTest, LineForms)
{
    // The file is cut after its last slash or backslash, whichever comes later, so "a/b\\c.x"
    // gives "c.x" and "dir/" gives nothing. A line of 0 is left out but -3 is printed, and with
    // neither part the brackets vanish too.
    const struct {
        std::wstring file;
        int line;
        std::wstring expected;
    } cases[] = {
        {L"..\\Common\\Config", 220, L"[Config,220] Cannot open."},
        {L"a/b\\c.x", 5, L"[c.x,5] Cannot open."},
        {L"a\\b/c.x", 5, L"[c.x,5] Cannot open."},
        {L"c.x", 0, L"[c.x] Cannot open."},
        {L"", 12, L"[12] Cannot open."},
        {L"", 0, L"Cannot open."},
        {L"Files", -3, L"[Files,-3] Cannot open."},
        {L"dir/", 7, L"[7] Cannot open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Line(L"Cannot open.", c.file, c.line), c.expected);
    }
}

TEST(ErrorTest, EmptyMessageAddsNothing)
{
    Error error(L"", L"..\\Common\\Config", 220);
    EXPECT_TRUE(error.GetLines().empty());
    EXPECT_EQ(error.GetText(L"  ", L"\n"), L"");
    error.AddLine(L"", L"Files", 1);
    EXPECT_TRUE(error.GetLines().empty());
    error.AddLine(L"now", L"", 0);
    EXPECT_EQ(error.GetText(L"  ", L"\n"), L"  now");
}

TEST(ErrorTest, TextIsOutermostFirst)
{
    Error error(L"one", L"", 0);
    EXPECT_EQ(error.GetText(L"  ", L"\n"), L"  one");
    error.AddLine(L"two", L"", 0);
    error.AddLine(L"three", L"", 0);
    EXPECT_EQ(error.GetText(L"  ", L"\n"), L"  three\n  two\n  one");
    EXPECT_EQ(error.GetText(L"- ", L"\r\n"), L"- three\r\n- two\r\n- one");
    EXPECT_EQ(error.GetText(L"", L"|"), L"three|two|one");
}

TEST(ErrorTest, ContextLinesKeepTheKind)
{
    try {
        try {
            // Win32Error takes its code from the thread's last error, so this must come right
            // before the throw.
            SetLastError(ERROR_FILE_NOT_FOUND);
            throw Win32Error(L"Cannot open file.", L"Files", 10);
        } catch (Error& e) {
            e.AddLine(L"Cannot load configuration.", L"..\\Common\\Config", 20);
            // A bare throw passes on the original object. Throwing e would slice it to Error, and
            // the outer handler would miss it.
            throw;
        }
    } catch (Win32Error& e) {
        ASSERT_EQ(e.GetLines().size(), 3u);
        EXPECT_EQ(e.GetLines()[1], L"[Files,10] Cannot open file.");
        EXPECT_EQ(e.GetLines()[2], L"[Config,20] Cannot load configuration.");
        const Error copy = e;
        EXPECT_EQ(copy.GetLines(), e.GetLines());
        return;
    }
    FAIL() << "the kind was lost";
}

TEST(ErrorTest, Win32ErrorCarriesTheSystemText)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    const Win32Error error(L"Cannot open file.", L"..\\Common\\Files", 42);
    ASSERT_EQ(error.GetLines().size(), 2u);
    const std::wstring kind = L"(Win32Error,2) ";
    EXPECT_EQ(error.GetLines()[0].compare(0, kind.size(), kind), 0) << error.GetLines()[0].c_str();
    // The system's wording depends on its language, so only the start and the presence of further
    // text are checked.
    EXPECT_GT(error.GetLines()[0].size(), kind.size());
    EXPECT_EQ(error.GetLines()[1], L"[Files,42] Cannot open file.");
}

TEST(ErrorTest, Win32ErrorWithoutSystemText)
{
    // With no system text for the code, the line ends after the space. The code prints unsigned.
    SetLastError(0xDEADBEEFu);
    const Win32Error error(L"Failed.", L"", 0);
    ASSERT_EQ(error.GetLines().size(), 2u);
    EXPECT_EQ(error.GetLines()[0], L"(Win32Error,3735928559) ");
    EXPECT_EQ(error.GetLines()[1], L"Failed.");
}

TEST(ErrorTest, DirectXErrorNamesTheResultCode)
{
    // HRESULT is signed, so 0x8876086C prints as -2005530516.
    const DirectXError error(static_cast<HRESULT>(0x8876086Cu), L"Cannot create device.", L"Device", 7);
    ASSERT_EQ(error.GetLines().size(), 2u);
    EXPECT_EQ(error.GetLines()[0], L"(DirectXError,-2005530516) D3DERR_INVALIDCALL (Invalid call)");
    EXPECT_EQ(error.GetLines()[1], L"[Device,7] Cannot create device.");

    const DirectXError unknown(0x12345678, L"", L"Device", 8);
    ASSERT_EQ(unknown.GetLines().size(), 1u);
    EXPECT_EQ(unknown.GetLines()[0], L"(DirectXError,305419896) Unknown (n/a)");
}
