/*
 * Formats text the way wsprintfW does. wvsprintfW walks the format once, gathers flags, width,
 * precision and size prefix of each specifier into a SPEC, and reads the matching argument.
 * Characters and strings go through Pad, after AnsiText when they are narrow, while numbers are
 * rebuilt as a format for swprintf in Number. wsprintfW merely wraps its arguments in a va_list.
 * The output is capped, so the caller's buffer must have room for g_MaxOutput characters.
 */
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include <windows.h>

namespace {

// Counts the terminator, so at most 1023 characters of text are written.
constexpr std::size_t g_MaxOutput = 1024;

struct SPEC {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%.0s" prints nothing, "%s" prints
    // the whole string.
    int precision = -1;
    bool narrow = false; // h
    bool wide = false;   // l
    bool is64 = false;   // I64
};

int ReadNumber(LPCWSTR& p)
{
    // Moves p past the digits and returns 0 when there are none, so "%.s" has precision 0. Once
    // the value reaches 100000, further digits are skipped without being added; the result cannot
    // exceed 999999 and the int cannot overflow.
    int value = 0;
    while (*p >= L'0' && *p <= L'9') {
        if (value < 100000)
            value = value * 10 + (*p - L'0');
        ++p;
    }
    return value;
}

std::wstring AnsiText(const char* text, std::size_t length)
{
    // Reserves one wide character per byte, then shrinks to the number really written, since
    // several bytes may form one character. A failed conversion returns 0 and leaves the text
    // empty.
    std::wstring result(length, L'\0');
    if (length > 0) {
        const int size = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), result.data(),
                                             static_cast<int>(length));
        result.resize(static_cast<std::size_t>(size));
    }
    return result;
}

void Pad(std::wstring& out, const std::wstring& text, const SPEC& spec)
{
    // Width is a minimum: longer text is not cut. Only spaces are used, so the zero flag has no
    // effect on characters and strings.
    const std::size_t width = static_cast<std::size_t>(spec.width);
    if (!spec.left && text.size() < width)
        out.append(width - text.size(), L' ');
    out += text;
    if (spec.left && text.size() < width)
        out.append(width - text.size(), L' ');
}

// A number through the C library, with the flags, width and precision given.
template <class T>
std::wstring Number(const SPEC& spec, wchar_t type, T value)
{
    std::wstring format = L"%";
    if (spec.left)
        format += L'-';
    if (spec.zero)
        format += L'0';
    if (spec.alternate)
        format += L'#';
    if (spec.width > 0)
        format += std::to_wstring(spec.width);
    if (spec.precision >= 0)
        format += L"." + std::to_wstring(spec.precision);
    // The length prefix follows the type of the argument and not the caller's format, so swprintf
    // reads exactly what was passed. An unsigned int 255 with zero flag, width 8 and type X
    // becomes "%08X" and gives "000000FF".
    if (sizeof(T) == 8)
        format += L"ll";
    format += type;
    wchar_t buffer[128];
    const int written = std::swprintf(buffer, 128, format.c_str(), value);
    // swprintf returns a negative number when the text and its terminator do not fit the buffer;
    // the number then adds nothing.
    return written > 0 ? std::wstring(buffer, static_cast<std::size_t>(written)) : std::wstring();
}

} // namespace

int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist)
{
    std::wstring out;
    va_list args;
    // Reading from a copy leaves the caller's arglist where it was; the copy needs its own va_end,
    // so the loop is left by break and not by return.
    va_copy(args, arglist);
    for (LPCWSTR p = lpFmt; *p != 0 && out.size() < g_MaxOutput;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        ++p;
        SPEC spec;
        // Flags come in any order and may repeat. A zero counts as a flag only before the width:
        // "%05d" is the zero flag and width 5, "%10d" is width 10.
        for (;; ++p) {
            if (*p == L'-')
                spec.left = true;
            else if (*p == L'0')
                spec.zero = true;
            else if (*p == L'#')
                spec.alternate = true;
            else
                break;
        }
        spec.width = ReadNumber(p);
        if (*p == L'.') {
            ++p;
            spec.precision = ReadNumber(p);
        }
        if (*p == L'h') {
            spec.narrow = true;
            ++p;
        } else if (*p == L'l') {
            spec.wide = true;
            ++p;
        } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            spec.is64 = true;
            p += 3;
        }
        const wchar_t type = *p;
        // The format ended inside a specifier, as in "abc%-5"; the unfinished part is dropped and
        // the text so far is kept.
        if (type == 0)
            break;
        ++p;
        switch (type) {
        case L'c':
        case L'C': {
            // A character passed through "..." arrives promoted to int, whether narrow or wide.
            const int value = va_arg(args, int);
            // The lower-case type is wide unless h is given, the upper-case type narrow unless l
            // is given. Strings follow the same rule below.
            const bool narrow = type == L'c' ? spec.narrow : !spec.wide;
            const char byte = static_cast<char>(value);
            Pad(out, narrow ? AnsiText(&byte, 1) : std::wstring(1, static_cast<WCHAR>(value)), spec);
            break;
        }
        case L's':
        case L'S': {
            const bool narrow = type == L's' ? spec.narrow : !spec.wide;
            std::wstring text;
            if (narrow) {
                const char* value = va_arg(args, const char*);
                if (value == nullptr)
                    value = "(null)";
                // With a precision the scan stops at that many characters, so the argument needs
                // no terminator within them.
                const std::size_t length = spec.precision >= 0 ? strnlen(value, static_cast<std::size_t>(spec.precision))
                                                               : std::strlen(value);
                text = AnsiText(value, length);
            } else {
                const WCHAR* value = va_arg(args, const WCHAR*);
                if (value == nullptr)
                    value = L"(null)";
                text = spec.precision >= 0 ? std::wstring(value, wcsnlen(value, static_cast<std::size_t>(spec.precision)))
                                           : std::wstring(value);
            }
            Pad(out, text, spec);
            break;
        }
        case L'd':
        case L'i':
            // Only I64 changes how much is read; h and l leave the argument a plain int.
            out += spec.is64 ? Number(spec, L'd', va_arg(args, long long)) : Number(spec, L'd', va_arg(args, int));
            break;
        case L'u':
        case L'x':
        case L'X':
            out += spec.is64 ? Number(spec, type, va_arg(args, unsigned long long))
                             : Number(spec, type, va_arg(args, unsigned int));
            break;
        case L'p': {
            // A fresh SPEC ignores the caller's flags and width: a pointer always fills two digits
            // per byte, 16 digits for 8-byte pointers.
            SPEC pointer;
            pointer.zero = true;
            pointer.width = static_cast<int>(sizeof(void*) * 2);
            out += Number(pointer, L'X', static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(va_arg(args, void*))));
            break;
        }
        default:
            // An unknown type (and "%%") stands for itself.
            out += type;
            break;
        }
    }
    va_end(args);
    // The loop checks the length only between steps, so one long string can overshoot: 1000
    // characters plus a string of 500 are cut from 1500 to 1023 here.
    if (out.size() > g_MaxOutput - 1)
        out.resize(g_MaxOutput - 1);
    std::wmemcpy(lpOut, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}

int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...)
{
    va_list args;
    va_start(args, lpFmt);
    const int result = wvsprintfW(lpOut, lpFmt, args);
    va_end(args);
    return result;
}
