/*
 * Checks the texts FormatMessageW gives for error codes and the last error that goes with a
 * refusal. SystemText takes the path where the call allocates the buffer; the later test passes
 * its own buffers, where the size decides between success and ERROR_INSUFFICIENT_BUFFER. The last
 * test shows that one thread's error code is not seen by another.
 */
#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr DWORD SystemFlags =
    FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;

// The text as the game takes it: allocated by the call, freed with LocalFree.
std::wstring SystemText(DWORD code, DWORD& length)
{
    // Must start as null: after a failed call it is still null, which gives an empty text, and
    // LocalFree of null returns null as well.
    LPWSTR buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the parameter is the address of the pointer to fill,
    // hence the cast; the size of 0 is then only a minimum.
    length = FormatMessageW(SystemFlags, nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    const std::wstring text = buffer != nullptr ? buffer : L"";
    EXPECT_EQ(LocalFree(buffer), nullptr);
    return text;
}

TEST(ErrorText, SystemTextsOfWindowsCodesEndWithALineBreak)
{
    struct CASE {
        DWORD code;
        const wchar_t* text;
    };
    const CASE cases[] = {
        {ERROR_SUCCESS, L"The operation completed successfully.\r\n"},
        {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified.\r\n"},
        {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified.\r\n"},
        {ERROR_ACCESS_DENIED, L"Access is denied.\r\n"},
        {ERROR_SHARING_VIOLATION,
         L"The process cannot access the file because it is being used by another process.\r\n"},
        {ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists.\r\n"},
        {ERROR_DISK_FULL, L"There is not enough space on the disk.\r\n"},
        {ERROR_NO_UNICODE_TRANSLATION,
         L"No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code);
        DWORD length = 0;
        EXPECT_EQ(SystemText(c.code, length), c.text);
        // The returned length counts the line break but not the terminator.
        EXPECT_EQ(length, std::wcslen(c.text));
    }
}

TEST(ErrorText, ErrnoWithoutWindowsCodeGivesTheCLibraryText)
{
    // Such failures carry the errno in an application-defined code (bit 29).
    DWORD length = 0;
    EXPECT_EQ(SystemText(0x20000000u | ECONNREFUSED, length), L"Connection refused\r\n");
}

TEST(ErrorText, UnknownCodesAndCallerBuffers)
{
    LPWSTR buffer = nullptr;
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(SystemFlags, nullptr, 0x12345u, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    EXPECT_EQ(buffer, nullptr);

    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // The text has 17 characters and a line break of 2, so with its terminator it needs 20: a
    // buffer of 10 is refused, one of 20 fits exactly and returns 19.
    WCHAR small[10];
    EXPECT_EQ(FormatMessageW(flags, nullptr, ERROR_ACCESS_DENIED, 0, small, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    WCHAR enough[20];
    EXPECT_EQ(FormatMessageW(flags, nullptr, ERROR_ACCESS_DENIED, 0, enough, 20, nullptr), 19u);
    EXPECT_STREQ(enough, L"Access is denied.\r\n");
    // The width mask drops the line break, which leaves 17.
    EXPECT_EQ(FormatMessageW(flags | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr, ERROR_ACCESS_DENIED, 0, enough, 20,
                             nullptr),
              17u);
    EXPECT_STREQ(enough, L"Access is denied.");
}

TEST(ErrorText, LastErrorBelongsToTheThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at 99 so that the 0 expected below can only come from the new thread. The join comes
    // before the checks, so the thread has already set its own error.
    DWORD seen = 99;
    std::thread([&] {
        seen = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    }).join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

} // namespace
