/*
 * Checks MultiByteToWideChar and WideCharToMultiByte for the ANSI code page, expected to be
 * Windows-1252, and for UTF-8. A WCHAR here holds a whole code point, so a character beyond U+FFFF
 * counts as one. Two helpers do the usual pair of calls, a size query and then a conversion into a
 * buffer of that size, while tests of flags, default characters and errors call the functions
 * directly. Failure shows as a result of 0 with the reason in the last error.
 */
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// The length is passed explicitly, so no terminator is converted or counted. When the size query
// gives 0, the result is an empty string and the second call is skipped.
std::wstring FromAnsi(const std::string& bytes, UINT codePage = CP_ACP, DWORD flags = 0)
{
    const int size = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    if (size > 0) {
        EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), text.data(), size),
                  size);
    }
    return text;
}

// Converts through the size query and a buffer of that size; 0 and the last
// error on failure.
int ToAnsi(const std::wstring& text, std::string& bytes, UINT codePage = CP_ACP)
{
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    bytes.assign(static_cast<std::size_t>(size), '\0');
    // Stopping here leaves the size query's last error in place for the caller to read.
    if (size == 0)
        return 0;
    return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                               nullptr);
}

TEST(CodePages, AnsiIsWindows1252BothWays)
{
    // Byte 0 is left out, so byte b sits at index b - 1 in both strings, which is why the lookup
    // below subtracts 1.
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::wstring wide = FromAnsi(all);
    ASSERT_EQ(wide.size(), all.size());
    struct CASE {
        unsigned char byte;
        WCHAR ch;
    };
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D. They map to the
    // control characters of the same value, and without that the round trip of all 255 bytes could
    // not succeed.
    const CASE cases[] = {{0x41, L'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
                          {0x8F, 0x008F}, {0x90, 0x0090}, {0x93, 0x201C}, {0x99, 0x2122}, {0x9D, 0x009D},
                          {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<unsigned>(c.byte));
        EXPECT_EQ(wide[c.byte - 1], c.ch);
    }
    std::string back;
    EXPECT_EQ(ToAnsi(wide, back), 255);
    EXPECT_EQ(back, all);
    EXPECT_EQ(FromAnsi("\x80", 1252), L"\u20AC");
}

TEST(CodePages, UnmappableCharactersBecomeTheDefaultCharacter)
{
    struct CASE {
        std::wstring text;
        const char* defaultChar;
        std::string bytes;
        BOOL usedDefault;
    };
    // U+0080 has no byte although its value is below 0x100, because byte 0x80 stands for the euro
    // sign. 0x1F600 fits in one WCHAR and so gives one question mark, not two.
    const CASE cases[] = {
        {L"a\u0100b", nullptr, "a?b", TRUE},
        {L"\u0080", nullptr, "?", TRUE},
        {L"\u4E2D.txt", nullptr, "?.txt", TRUE},
        {std::wstring(1, static_cast<WCHAR>(0x1F600)), nullptr, "?", TRUE},
        {L"\u0100\u20AC\u0101", "#", "#\x80#", TRUE},
        {L"caf\u00E9", "#", "caf\xE9", FALSE},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.bytes);
        const int length = static_cast<int>(c.text.size());
        // Both flag values must give the same bytes: even without WC_NO_BEST_FIT_CHARS, U+0100
        // becomes the default character and not a plain A.
        for (const DWORD flags : {DWORD(0), DWORD(WC_NO_BEST_FIT_CHARS)}) {
            // The value 2 is neither TRUE nor FALSE, so the comparison fails if the call leaves
            // the variable alone. It is set again before the second call for the same reason.
            BOOL usedDefault = 2;
            ASSERT_EQ(WideCharToMultiByte(CP_ACP, flags, c.text.data(), length, nullptr, 0, c.defaultChar,
                                          &usedDefault),
                      static_cast<int>(c.bytes.size()));
            EXPECT_EQ(usedDefault, c.usedDefault);
            std::string out(c.bytes.size(), '\0');
            usedDefault = 2;
            ASSERT_EQ(WideCharToMultiByte(CP_ACP, flags, c.text.data(), length, out.data(),
                                          static_cast<int>(out.size()), c.defaultChar, &usedDefault),
                      static_cast<int>(c.bytes.size()));
            EXPECT_EQ(out, c.bytes);
            EXPECT_EQ(usedDefault, c.usedDefault);
        }
        // Without the flag's pointer the call succeeds all the same.
        std::string out;
        SetLastError(0);
        EXPECT_EQ(ToAnsi(c.text, out), static_cast<int>(c.bytes.size()));
        // ToAnsi passes no default character, so rows that name one may differ in content. Their
        // length still agrees, since "#" and "?" are one byte each.
        if (c.defaultChar == nullptr) {
            EXPECT_EQ(out, c.bytes);
        }
        // Replacing a character is not an error, so the zero set above must still be there.
        EXPECT_EQ(GetLastError(), 0u);
    }
}

TEST(CodePages, LengthsAndBuffers)
{
    // -1: the text is zero-terminated and the terminator is counted.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    // The five bytes hold three characters, two of them two bytes long, and the terminator makes
    // 4.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9t\xC3\xA9", -1, nullptr, 0), 4);
    char bytes[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, bytes, 4, nullptr, nullptr), 4);
    EXPECT_STREQ(bytes, "abc");
    // Four letters and the terminator need 5 bytes, one more than the buffer has.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abcd", -1, bytes, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    WCHAR wide[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    struct CASE {
        const char* what;
        int (*call)();
        DWORD error;
    };
    // A length of zero is an error, not an empty result, and a null buffer counts as a size query
    // only when its size is 0 too. UTF-8 refuses a default character with ERROR_INVALID_PARAMETER
    // but unsupported flags with ERROR_INVALID_FLAGS, so the two codes must not be merged.
    const CASE cases[] = {
        {"empty wide text", [] { return WideCharToMultiByte(CP_ACP, 0, L"a", 0, nullptr, 0, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"no wide text", [] { return WideCharToMultiByte(CP_ACP, 0, nullptr, 1, nullptr, 0, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"size without buffer", [] { return WideCharToMultiByte(CP_ACP, 0, L"a", 1, nullptr, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"other code page", [] { return WideCharToMultiByte(437, 0, L"a", 1, nullptr, 0, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"UTF-8 default char", [] { return WideCharToMultiByte(CP_UTF8, 0, L"a", 1, nullptr, 0, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"UTF-8 flags",
         [] { return WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, L"a", 1, nullptr, 0, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
        {"empty bytes", [] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, nullptr, 0); }, ERROR_INVALID_PARAMETER},
        {"UTF-8 precomposed", [] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, nullptr, 0); },
         ERROR_INVALID_FLAGS},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Neighbouring rows expect the same code, so without this reset one left by the previous
        // row could pass for this one's.
        SetLastError(0);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(CodePages, Utf8HandlesWholeCodePoints)
{
    const std::wstring text = L"Grüße € \U0001D11E";
    std::string bytes;
    // Nine characters take 16 bytes: five of one byte, two of two, the euro sign with three and
    // U+1D11E with four.
    ASSERT_EQ(ToAnsi(text, bytes, CP_UTF8), 16);
    // The literal is split after \x9F because the following e is a hex digit and would be read as
    // part of the escape.
    EXPECT_EQ(bytes, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9D\x84\x9E");
    EXPECT_EQ(FromAnsi(bytes, CP_UTF8), text);

    // Not Unicode scalar values: lone surrogates and values beyond U+10FFFF.
    for (const WCHAR bad : {WCHAR(0xD800), WCHAR(0xDFFF), static_cast<WCHAR>(0x110000)}) {
        std::string out;
        // The valid letter in front shows that one bad character fails the whole conversion
        // instead of yielding the part before it.
        EXPECT_EQ(ToAnsi(std::wstring(L"a") + bad, out, CP_UTF8), 0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }

    // Ill-formed input: U+FFFD per maximal ill-formed part, or failure when strict.
    struct CASE {
        std::string bytes;
        std::wstring text;
    };
    // A sequence that starts well but is cut short, such as E2 82, counts as one part. C0 can
    // never begin a sequence, ED may not be followed by A0 (a surrogate) nor F4 by 90 (beyond
    // U+10FFFF), so there each byte is replaced separately.
    const CASE cases[] = {
        {"a\x80" "b", L"a\uFFFDb"},
        {"\xC0\xAF", L"\uFFFD\uFFFD"},
        {"\xE2\x82" "x", L"\uFFFDx"},
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9D\x84", L"\uFFFD"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        EXPECT_EQ(FromAnsi(c.bytes, CP_UTF8), c.text);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                      nullptr, 0),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
}

} // namespace
