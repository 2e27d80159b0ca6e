/*
 * Converts text between wide characters and either UTF-8 or Windows-1252, following the calling
 * rules of the Windows functions. Both public calls take the same path: check the arguments,
 * settle the input length, convert into a temporary string, then let Deliver report the size or
 * copy the result out. UTF-8 goes to the win32 helpers, while Windows-1252 uses one table in both
 * directions. Failures return 0 and set the last error, and the output buffer is written only once
 * the whole conversion has succeeded.
 */
#include <climits>
#include <cstring>
#include <cwchar>
#include <string>

#include "UnicodeText.hpp"

namespace {

// Windows-1252 from 0x80 to 0x9F. The five bytes the code page leaves undefined
// map to the C1 controls of the same value, as on Windows.
constexpr WCHAR g_Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

WCHAR Cp1252ToWide(unsigned char byte)
{
    // Outside 0x80 to 0x9F the code page agrees with Unicode, so the value carries over. Byte 0x99
    // takes entry 25, U+2122.
    return byte >= 0x80 && byte <= 0x9F ? g_Cp1252High[byte - 0x80] : static_cast<WCHAR>(byte);
}

// Leaves byte untouched when it answers false, so the caller must supply a replacement.
bool WideToCp1252(WCHAR ch, char& byte)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        byte = static_cast<char>(ch);
        return true;
    }
    // Code points 0x80 to 0x9F come here too, as most of those bytes mean something else: U+0081
    // is in the table, but U+0085 is not and fails, since byte 0x85 stands for U+2026.
    for (int i = 0; i < 32; ++i) {
        if (g_Cp1252High[i] == ch) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

bool IsAnsiCodePage(UINT codePage)
{
    return codePage == CP_ACP || codePage == 1252;
}

// Copies a converted text out as Windows does: cbOut 0 asks for the size only.
template <class Char>
int Deliver(const std::basic_string<Char>& text, Char* out, int outSize)
{
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int size = static_cast<int>(text.size());
    // Comes before the capacity check, so a size query succeeds without a buffer.
    if (outSize == 0)
        return size;
    if (size > outSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Adds no terminator: the output has one only if the converted input did.
    std::memcpy(out, text.data(), text.size() * sizeof(Char));
    return size;
}

} // namespace

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && lpMultiByteStr == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A length of -1 takes in the terminator, which is then converted and counted: "abc" gives 4
    // with -1 but 3 with an explicit 3.
    const std::size_t length =
        cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : static_cast<std::size_t>(cchWideChar);
    const std::wstring_view text(lpWideCharStr, length);
    std::string out;
    if (CodePage == CP_UTF8) {
        if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if ((dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        if (!win32::EncodeUtf8(text, out)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else if (IsAnsiCodePage(CodePage)) {
        if ((dwFlags & ~static_cast<DWORD>(WC_NO_BEST_FIT_CHARS)) != 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        // Cleared first so that it reflects this call alone. It is set even if Deliver then only
        // reports the size or finds the buffer too small.
        if (lpUsedDefaultChar != nullptr)
            *lpUsedDefaultChar = FALSE;
        out.reserve(text.size());
        for (const WCHAR ch : text) {
            char byte = 0;
            if (!WideToCp1252(ch, byte)) {
                byte = lpDefaultChar != nullptr ? *lpDefaultChar : '?';
                if (lpUsedDefaultChar != nullptr)
                    *lpUsedDefaultChar = TRUE;
            }
            out += byte;
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Deliver(out, lpMultiByteStr, cbMultiByte);
}

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar)
{
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && lpWideCharStr == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::size_t length =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    const std::string_view text(lpMultiByteStr, length);
    std::wstring out;
    if (CodePage == CP_UTF8) {
        if ((dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        if (!win32::DecodeUtf8(text, out, (dwFlags & MB_ERR_INVALID_CHARS) != 0)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else if (IsAnsiCodePage(CodePage)) {
        // Both flags are accepted without effect here, because the table gives every byte a
        // character and nothing can be invalid.
        if ((dwFlags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) != 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        out.reserve(text.size());
        // Where char is signed, bytes from 0x80 up are negative; the cast to unsigned char brings
        // them back to 128 to 255 for the range test and table index.
        for (const char byte : text)
            out += Cp1252ToWide(static_cast<unsigned char>(byte));
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Deliver(out, lpWideCharStr, cchWideChar);
}
