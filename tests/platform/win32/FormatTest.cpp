/*
 * Checks wsprintfW through Format, which returns the text and confirms that the reported length
 * matches it. The cases cover integer, string, character and pointer conversions, then the cap on
 * output length.
 */
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

template <class... Args>
std::wstring Format(LPCWSTR format, Args... args)
{
    // Larger than the 1023 characters plus terminator that wsprintfW writes at most.
    WCHAR buffer[1100];
    const int length = wsprintfW(buffer, format, args...);
    EXPECT_EQ(static_cast<std::size_t>(length), std::wcslen(buffer));
    return buffer;
}

TEST(Format, WindowsConversions)
{
    const DWORD big = 4000000000u;
    const ULONGLONG huge = 1ULL << 40;
    const WORD year = 2024, month = 3, day = 5, hour = 7, minute = 8, second = 9;
    // A precision on an integer pads with zeros, so 3 under %.2u gives 03.
    EXPECT_EQ(Format(L"%.4u-%.2u-%.2u %.2u:%.2u:%.2u", year, month, day, hour, minute, second),
              L"2024-03-05 07:08:09");
    EXPECT_EQ(Format(L"[%s] [%ls] [%-6s] [%6s] [%.2s]", L"wide", L"wide", L"ab", L"ab", L"abc"),
              L"[wide] [wide] [ab    ] [    ab] [ab]");
    // %S and %hs take narrow strings here, whose bytes are read as code page 1252: E9 is é and 80
    // is €.
    EXPECT_EQ(Format(L"[%S] [%hs] [%s]", "caf\xE9", "\x80", static_cast<const WCHAR*>(nullptr)),
              L"[café] [€] [(null)]");
    EXPECT_EQ(Format(L"%c%C%hc%lc", L'Ω', 'A', '\xE9', L'ß'), L"ΩAéß");
    // 4000000000 does not fit a signed 32-bit integer; read as one it would print as -294967296.
    EXPECT_EQ(Format(L"%d %i %05d %-4d| %u %lu", -42, 7, 42, 3, big, big), L"-42 7 00042 3   | 4000000000 4000000000");
    EXPECT_EQ(Format(L"%x %X %#x %08X", 255u, 255u, 255u, 0xBEEFu), L"ff FF 0xff 0000BEEF");
    EXPECT_EQ(Format(L"%I64u %I64d %I64X", huge, -static_cast<LONGLONG>(huge), huge),
              L"1099511627776 -1099511627776 10000000000");
    EXPECT_EQ(Format(L"100%% %p", reinterpret_cast<void*>(0xABC)), L"100% 0000000000000ABC");
}

TEST(Format, OutputStopsAt1023Characters)
{
    const std::wstring long_(2000, L'x');
    EXPECT_EQ(Format(L"%s", long_.c_str()), long_.substr(0, 1023));
}

} // namespace
