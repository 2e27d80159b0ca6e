/*
 * Checks the case mapping and classification of UTF-16 characters and the layer's record of
 * message beeps. The fixture sets the "C" locale before each of its tests, so letters outside
 * ASCII must come out right without help from the C library's locale. Case mapping is tried both
 * ways the calls allow, on a single character and on a string changed in place.
 */
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>
#include <win32_layer.h>

namespace {

// CharLowerW reads its argument as one character instead of a pointer when the bits above the low
// 16 are zero, and returns the result in the same form. Hence the casts through ULONG_PTR on the
// way in and out.
WCHAR LowerOne(WCHAR ch)
{
    return static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(ch)))));
}

WCHAR UpperOne(WCHAR ch)
{
    return static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(ch)))));
}

// The process runs in the "C" locale here, as a program does that never calls
// setlocale: the answers must not depend on it.
class Text : public testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(Text, CaseOfOneCharacterAndOfStrings)
{
    struct CASE {
        WCHAR upper;
        WCHAR lower;
    };
    // The last two entries have no case and must map to themselves.
    const CASE cases[] = {{L'A', L'a'}, {L'Z', L'z'}, {0x00C4, 0x00E4}, {0x00C9, 0x00E9}, {0x03A3, 0x03C3},
                          {0x0416, 0x0436}, {0x0100, 0x0101}, {L'5', L'5'}, {L'-', L'-'}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<unsigned>(c.upper));
        EXPECT_EQ(LowerOne(c.upper), c.lower);
        EXPECT_EQ(UpperOne(c.lower), c.upper);
    }
    WCHAR text[] = L"Grüße ÄÖÜ Σ";
    EXPECT_EQ(CharLowerW(text), text);
    EXPECT_STREQ(text, L"grüße äöü σ");
    EXPECT_EQ(CharUpperW(text), text);
    // The sharp s stays as it is, since a string changed in place cannot grow to hold "SS".
    EXPECT_STREQ(text, L"GRÜßE ÄÖÜ Σ");
}

TEST_F(Text, LettersAndDigits)
{
    for (const WCHAR ch : {L'a', L'Z', L'0', L'9', WCHAR(0x00E9), WCHAR(0x00DF), WCHAR(0x0436), WCHAR(0x4E2D)}) {
        SCOPED_TRACE(testing::Message() << static_cast<unsigned>(ch));
        EXPECT_TRUE(IsCharAlphaNumericW(ch));
    }
    // The multiplication sign 0x00D7 lies among the accented Latin letters, so a plain range check
    // would wrongly accept it.
    for (const WCHAR ch : {L'-', L'_', L' ', L'!', L'\t', WCHAR(0), WCHAR(0x00D7), WCHAR(0x20AC)}) {
        SCOPED_TRACE(testing::Message() << static_cast<unsigned>(ch));
        EXPECT_FALSE(IsCharAlphaNumericW(ch));
        EXPECT_FALSE(IsCharAlphaW(ch));
    }
    EXPECT_TRUE(IsCharAlphaW(0x00E9));
    EXPECT_FALSE(IsCharAlphaW(L'7'));
}

TEST_F(Text, MessageBeepIsHarmlessAndCounted)
{
    // The count may already be above zero from earlier in the process, so only the difference is
    // checked.
    const unsigned before = Win32Layer_GetMessageBeepCount();
    EXPECT_TRUE(MessageBeep(MB_ICONASTERISK));
    EXPECT_EQ(Win32Layer_GetMessageBeepCount(), before + 1);
    EXPECT_EQ(Win32Layer_GetLastMessageBeepType(), static_cast<UINT>(MB_ICONASTERISK));
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_EQ(Win32Layer_GetMessageBeepCount(), before + 2);
    EXPECT_EQ(Win32Layer_GetLastMessageBeepType(), static_cast<UINT>(MB_OK));
}

} // namespace
