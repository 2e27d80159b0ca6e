#include <cstdio>
#include <cwctype>

#include <locale.h>
#include <unistd.h>
#include <wctype.h>

#include "UnicodeText.hpp"
#include <win32_layer.h>

namespace {

// A UTF-8 character-type locale of our own, so that case and letter tests cover
// Unicode whatever locale the process has set. C.UTF-8 is built into glibc; the
// plain C locale (ASCII only) is the last resort.
locale_t UnicodeLocale()
{
    static const locale_t locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if (const locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr)))
                return l;
        }
        return newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

// A pointer whose high word is zero carries one character in its low word.
bool IsSingleCharacter(LPWSTR lpsz)
{
    return (reinterpret_cast<ULONG_PTR>(lpsz) >> 16) == 0;
}

template <class Map>
LPWSTR ConvertCase(LPWSTR lpsz, Map map)
{
    if (IsSingleCharacter(lpsz)) {
        const WCHAR ch = static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(lpsz));
        return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(map(ch))));
    }
    for (LPWSTR p = lpsz; *p != 0; ++p)
        *p = map(*p);
    return lpsz;
}

} // namespace

namespace win32 {

WCHAR ToLowerChar(WCHAR ch)
{
    return static_cast<WCHAR>(towlower_l(static_cast<wint_t>(ch), UnicodeLocale()));
}

WCHAR ToUpperChar(WCHAR ch)
{
    return static_cast<WCHAR>(towupper_l(static_cast<wint_t>(ch), UnicodeLocale()));
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && ToLowerChar(a[i]) != ToLowerChar(b[i]))
            return false;
    }
    return true;
}

} // namespace win32

LPWSTR CharLowerW(LPWSTR lpsz)
{
    return ConvertCase(lpsz, win32::ToLowerChar);
}

LPWSTR CharUpperW(LPWSTR lpsz)
{
    return ConvertCase(lpsz, win32::ToUpperChar);
}

BOOL IsCharAlphaNumericW(WCHAR ch)
{
    return iswalnum_l(static_cast<wint_t>(ch), UnicodeLocale()) ? TRUE : FALSE;
}

BOOL IsCharAlphaW(WCHAR ch)
{
    return iswalpha_l(static_cast<wint_t>(ch), UnicodeLocale()) ? TRUE : FALSE;
}

namespace {

unsigned g_MessageBeepCount = 0;
UINT g_LastMessageBeepType = 0xFFFFFFFF;

} // namespace

unsigned Win32Layer_GetMessageBeepCount()
{
    return g_MessageBeepCount;
}

UINT Win32Layer_GetLastMessageBeepType()
{
    return g_LastMessageBeepType;
}

BOOL MessageBeep(UINT uType)
{
    ++g_MessageBeepCount;
    g_LastMessageBeepType = uType;
    // The terminal's bell, when there is one to hear it.
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
    return TRUE;
}
