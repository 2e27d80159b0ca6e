/*
 * Works on wide strings: trimming, replacing, tokens, natural order, code page conversion, paths
 * and the text forms of numbers. The public functions rest on shared helpers: the integer parsers
 * differ in the sign and limit they give ParseDigits, both tokenisers end in TakeToken, and
 * CombinePath goes through NormalizePath to SplitPathRoot. Formatting and parsing of doubles share
 * g_CLocale, which is set during static initialization, so initialisers in other files cannot
 * count on it. The parsers report bad text by their return value.
 */
#include "Common/Strings.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <vector>

#include <windows.h>

namespace common {

const std::wstring g_EmptyWString;
// Keeps the decimal point of doubles a '.' whatever locale the program has set.
locale_t g_CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));

namespace {

const wchar_t kDigits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const wchar_t kSeparators[] = L"\\/";

bool IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

bool IsSpace(wchar_t ch)
{
    // iswspace follows the current C locale, so what Trim and NaturalCompare take for a blank can
    // vary with it.
    return std::iswspace(static_cast<std::wint_t>(ch)) != 0;
}

bool IsDecimalDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

// CharLowerW takes one character in the low word of its pointer argument; a
// character beyond 16 bits (a UTF-16 surrogate pair on Windows) stays as it is.
wchar_t LowerChar(wchar_t ch)
{
    const auto code = static_cast<std::uint32_t>(ch);
    if (code == 0 || code > 0xFFFF)
        return ch;
    const LPWSTR lowered = CharLowerW(reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(code)));
    return static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(lowered) & 0xFFFF);
}

// Value of a digit character 0-9, A-Z, a-z; 36 for anything else.
std::uint32_t DigitValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return static_cast<std::uint32_t>(ch - L'0');
    if (ch >= L'A' && ch <= L'Z')
        return static_cast<std::uint32_t>(ch - L'A') + 10;
    if (ch >= L'a' && ch <= L'z')
        return static_cast<std::uint32_t>(ch - L'a') + 10;
    return 36;
}

// Reads the digits of text from begin on; value keeps what was read before a
// failure. 0, -1 for a character that is no digit of the radix, -2 past limit.
int ParseDigits(const std::wstring& text, std::size_t begin, std::uint32_t radix, std::uint32_t limit,
                std::uint32_t& value)
{
    value = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const std::uint32_t digit = DigitValue(text[i]);
        if (digit >= radix)
            return -1;
        // Tests value * radix + digit <= limit without overflowing. With limit 255 and radix 10,
        // value 25 and digit 5 pass since 250 / 10 is 25, while digit 6 fails since 249 / 10 is
        // 24.
        if (value > (limit - digit) / radix)
            return -2;
        value = value * radix + digit;
    }
    return 0;
}

// Digits enter the buffer lowest first and are appended in reverse. The radix must be 2 to 36:
// kDigits ends at Z, and radix 1 would not shrink the value. The 32 places hold a full 32-bit
// value in binary.
void AppendDigits(std::wstring& out, std::uint32_t value, std::uint32_t radix)
{
    wchar_t digits[32];
    std::size_t count = 0;
    if ((radix & (radix - 1)) == 0) {
        const std::uint32_t shift = HighestBitIndex(radix);
        const std::uint32_t mask = radix - 1;
        do {
            digits[count++] = kDigits[value & mask];
            value >>= shift;
        } while (value != 0);
    } else {
        do {
            digits[count++] = kDigits[value % radix];
            value /= radix;
        } while (value != 0);
    }
    while (count > 0)
        out += digits[--count];
}

// Compares the digit runs at a[i] and b[j]; 0 lets the caller compare the
// characters one by one (so 007 orders before 7).
int CompareDigitRuns(const std::wstring& a, std::size_t i, const std::wstring& b, std::size_t j)
{
    while (i < a.size() && a[i] == L'0')
        ++i;
    while (j < b.size() && b[j] == L'0')
        ++j;
    // The first differing digit decides only when both runs are equally long; a longer run is the
    // larger number. For 10 against 9 it notes -1, but the 0 left in the first run returns 1.
    int difference = 0;
    for (;; ++i, ++j) {
        if (i >= a.size() || !IsDecimalDigit(a[i]))
            break;
        if (j >= b.size() || !IsDecimalDigit(b[j]))
            return 1;
        if (difference == 0 && a[i] != b[j])
            difference = a[i] < b[j] ? -1 : 1;
    }
    if (j < b.size() && IsDecimalDigit(b[j]))
        return -1;
    return difference;
}

// The token runs from pos to the separator found (or to the end); pos moves
// behind the separator.
void TakeToken(const std::wstring& text, std::size_t found, std::size_t separatorLength, std::wstring& token,
               std::size_t& pos)
{
    // A separator at the very end leaves pos at the size, so "a;" gives one token, while "a;;b"
    // gives an empty one in the middle.
    if (found == std::wstring::npos) {
        token.assign(text, pos, std::wstring::npos);
        pos = text.size();
    } else {
        token.assign(text, pos, found - pos);
        pos = found + separatorLength;
    }
}

// Syntax of ParseDouble: blanks, sign, digits with an optional point, an
// optional d/D/e/E exponent, nothing behind.
bool IsDoubleSyntax(const std::wstring& text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    if (i == n)
        return false;
    if (text[i] == L'+' || text[i] == L'-')
        ++i;
    if (i == n)
        return false;
    // Counts digits on both sides of the point, so "5." and ".5" pass but "." does not.
    std::size_t digits = 0;
    while (i < n && IsDecimalDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == L'.') {
        ++i;
        while (i < n && IsDecimalDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == L'd' || text[i] == L'D' || text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < n && (text[i] == L'+' || text[i] == L'-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < n && IsDecimalDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

} // namespace

std::wstring CharToString(wchar_t ch)
{
    return std::wstring(1, ch);
}

void Reverse(std::wstring& s)
{
    std::reverse(s.begin(), s.end());
}

// The end is cut first because erasing the front would shift it. The front scan stops at end, so a
// text of blanks becomes empty.
void Trim(std::wstring& s)
{
    std::size_t end = s.size();
    while (end > 0 && IsSpace(s[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && IsSpace(s[begin]))
        ++begin;
    s.erase(end);
    s.erase(0, begin);
}

std::wstring Trimmed(const std::wstring& s)
{
    std::wstring result = s;
    Trim(result);
    return result;
}

void ToLower(std::wstring& s)
{
    for (wchar_t& ch : s)
        ch = LowerChar(ch);
}

bool EqualsNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i]))
            return false;
    return true;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::wstring ReplaceAll(const std::wstring& text, const std::wstring& search, const std::wstring& replacement)
{
    // find matches an empty text at the position it starts from, so the loop below would not
    // advance.
    if (search.empty())
        return text;
    std::wstring result;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = text.find(search, pos);
        if (found == std::wstring::npos)
            break;
        result.append(text, pos, found - pos);
        result += replacement;
        // The search goes on behind the match in the source, so the replacement is not searched
        // again: replacing "a" by "aa" ends, and "aaa" holds "aa" once.
        pos = found + search.size();
    }
    result.append(text, pos, std::wstring::npos);
    return result;
}

// The reference stays valid while the program runs, as the strings are static or global. A mode
// outside 1 to 3 gives the empty string.
const std::wstring& GetLineEnding(int mode)
{
    static const std::wstring crlf = L"\r\n";
    static const std::wstring lf = L"\n";
    static const std::wstring cr = L"\r";
    switch (mode) {
    case 1:
        return crlf;
    case 2:
        return lf;
    case 3:
        return cr;
    default:
        return g_EmptyWString;
    }
}

// Mode 0 leaves the text as it is. A mode that GetLineEnding does not know has an empty ending, so
// line breaks are dropped.
std::wstring ConvertLineEndings(const std::wstring& text, int mode)
{
    if (mode == 0)
        return text;
    const std::wstring& ending = GetLineEnding(mode);
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\r') {
            result += ending;
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else if (ch == L'\n') {
            result += ending;
        } else {
            result += ch;
        }
    }
    return result;
}

// Start with pos at 0 and call until false. An empty separator gives false at once, as it would
// not move pos; token and pos then stay unchanged.
bool NextToken(const std::wstring& text, const std::wstring& separator, std::wstring& token, std::size_t& pos)
{
    if (separator.empty() || pos >= text.size())
        return false;
    TakeToken(text, text.find(separator, pos), separator.size(), token, pos);
    return true;
}

bool NextTokenAny(const std::wstring& text, const std::wstring& separators, std::wstring& token, std::size_t& pos)
{
    if (separators.empty() || pos >= text.size())
        return false;
    TakeToken(text, text.find_first_of(separators, pos), 1, token, pos);
    return true;
}

// Skips blanks in both texts, compares digit runs by value and the rest by character code. Blanks
// left at the end of one text still count, so "x " orders after "x".
int NaturalCompare(bool ignoreCase, const std::wstring& a, const std::wstring& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size()) {
        if (j >= b.size())
            return 1;
        if (IsSpace(a[i])) {
            ++i;
            continue;
        }
        if (IsSpace(b[j])) {
            ++j;
            continue;
        }
        if (IsDecimalDigit(a[i]) && IsDecimalDigit(b[j])) {
            const int runs = CompareDigitRuns(a, i, b, j);
            if (runs != 0)
                return runs;
        }
        wchar_t ca = a[i];
        wchar_t cb = b[j];
        if (ignoreCase) {
            ca = LowerChar(ca);
            cb = LowerChar(cb);
        }
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        ++i;
        ++j;
    }
    return j < b.size() ? -1 : 0;
}

// Measures first and converts second, into a buffer of its own; out gets the result only when both
// calls agree on the size, and is empty on failure.
bool WideToAnsi(const std::wstring& text, std::string& out, unsigned codePage)
{
    out.clear();
    if (text.empty())
        return true;
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(codePage, 0, text.data(), length, buffer.data(), size, nullptr, nullptr) != size)
        return false;
    out.swap(buffer);
    return true;
}

bool AnsiToWide(const std::string& text, std::wstring& out)
{
    out.clear();
    if (text.empty())
        return true;
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring buffer(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, text.data(), length, buffer.data(), size) != size)
        return false;
    out.swap(buffer);
    return true;
}

// A null pointer and a failed conversion both give an empty string.
std::wstring AnsiToWide(const char* text)
{
    std::wstring result;
    if (text != nullptr)
        AnsiToWide(std::string(text), result);
    return result;
}

// A leading separator, or a colon before the first separator, makes a path absolute: "\a", "C:\a"
// and also "C:a" are, "a\b:c" is not.
bool IsAbsolutePath(const std::wstring& path)
{
    if (path.empty())
        return false;
    if (IsSeparator(path[0]))
        return true;
    const std::size_t colon = path.find(L':');
    if (colon == std::wstring::npos)
        return false;
    const std::size_t separator = path.find_first_of(kSeparators);
    return separator == std::wstring::npos || separator > colon;
}

void AppendSeparator(std::wstring& path)
{
    if (path.empty() || !IsSeparator(path.back()))
        path += L'\\';
}

std::wstring WithSeparator(const std::wstring& path)
{
    std::wstring result = path;
    AppendSeparator(result);
    return result;
}

std::wstring GetDirectory(const std::wstring& path)
{
    const std::size_t i = path.find_last_of(L"\\/:");
    if (i == std::wstring::npos)
        return std::wstring();
    return path.substr(0, i + 1);
}

std::wstring GetExtension(const std::wstring& path)
{
    // Searching for separators too stops a dot in a directory name from counting: "a.b\c" has no
    // extension. A dot at index 0 starts a name, not an extension.
    const std::size_t i = path.find_last_of(L".\\/:");
    if (i == std::wstring::npos || i == 0 || path[i] != L'.')
        return std::wstring();
    return path.substr(i);
}

std::wstring RemoveExtension(const std::wstring& path)
{
    const std::size_t i = path.find_last_of(L".\\/:");
    if (i == std::wstring::npos || path[i] != L'.')
        return path;
    return path.substr(0, i);
}

// Cuts the path into three pieces that join back to it exactly: "C:\a\b\" gives root "C:\", middle
// "a\b" and tail "\". The outputs are cleared before path is examined, so none of them may be the
// path itself.
void SplitPathRoot(const std::wstring& path, std::wstring& root, std::wstring& middle, std::wstring& tail)
{
    root.clear();
    middle.clear();
    tail.clear();
    if (path.empty())
        return;
    std::size_t rootLength = 0;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // The root of a network path covers server and share: in "\\srv\shr\a" the separators
        // found are at 5 and 9, so the root has 10 characters. Without a separator behind the
        // share the whole path is root.
        const std::size_t server = path.find_first_of(kSeparators, 2);
        const std::size_t share =
            server == std::wstring::npos ? std::wstring::npos : path.find_first_of(kSeparators, server + 1);
        if (share == std::wstring::npos) {
            root = path;
            return;
        }
        rootLength = share + 1;
    } else if (IsSeparator(path[0])) {
        rootLength = 1;
    } else {
        const std::size_t colon = path.find(L':');
        if (colon != std::wstring::npos) {
            const std::size_t separator = path.find_first_of(kSeparators);
            // "C:a" gives a root of 2 characters and "C:\a" one of 3; a separator before the colon
            // leaves the root empty.
            if (separator == std::wstring::npos || separator > colon + 1)
                rootLength = colon + 1;
            else if (separator == colon + 1)
                rootLength = colon + 2;
        }
    }
    root = path.substr(0, rootLength);
    std::size_t middleEnd = path.size();
    if (middleEnd > rootLength && IsSeparator(path.back())) {
        --middleEnd;
        tail = path.substr(middleEnd);
    }
    middle = path.substr(rootLength, middleEnd - rootLength);
}

std::wstring NormalizePath(const std::wstring& path)
{
    std::wstring root;
    std::wstring middle;
    std::wstring tail;
    SplitPathRoot(path, root, middle, tail);
    std::vector<std::wstring> parts;
    std::wstring part;
    std::size_t pos = 0;
    while (NextTokenAny(middle, kSeparators, part, pos)) {
        // A doubled separator is left for the caller to make sense of.
        if (part.empty())
            return path;
        if (part == L".")
            continue;
        // A ".." with no name before it to cancel is kept: "a\..\..\b" becomes "..\b".
        if (part == L".." && !parts.empty() && parts.back() != L"..")
            parts.pop_back();
        else
            parts.push_back(part);
    }
    std::wstring result = root;
    for (const std::wstring& kept : parts) {
        // AppendSeparator would turn an empty result into a lone backslash and so root a relative
        // path.
        if (!result.empty())
            AppendSeparator(result);
        result += kept;
    }
    result += tail;
    return result;
}

// An absolute path is returned as it is, not normalised. Otherwise base "C:\a" with "..\b" joins
// to "C:\a\..\b" and comes out as "C:\b".
std::wstring CombinePath(const std::wstring& base, const std::wstring& path)
{
    if (IsAbsolutePath(path))
        return path;
    return NormalizePath(WithSeparator(base) + path);
}

void ToString(std::wstring& out, std::uint32_t value, std::uint32_t radix)
{
    out.clear();
    AppendDigits(out, value, radix);
}

void ToString(std::wstring& out, std::int32_t value, std::uint32_t radix)
{
    out.clear();
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        out += L'-';
        // Negating as unsigned is defined for the lowest value too: -2147483648 gives the
        // magnitude 2147483648.
        magnitude = 0u - magnitude;
    }
    AppendDigits(out, magnitude, radix);
}

void ToString(std::wstring& out, unsigned char value, std::uint32_t radix)
{
    ToString(out, static_cast<std::uint32_t>(value), radix);
}

void ToString(std::wstring& out, double value)
{
    char buffer[64];
    // uselocale changes this thread alone, and the old locale is put back before returning. Six
    // significant digits are kept: 1234567 gives 1.23457e+06.
    const locale_t previous = uselocale(g_CLocale);
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    uselocale(previous);
    out.assign(buffer, buffer + std::strlen(buffer));
}

std::wstring IntToText(std::int32_t value, std::uint32_t radix)
{
    std::wstring result;
    ToString(result, value, radix);
    return result;
}

std::wstring UIntToText(std::uint32_t value, std::uint32_t radix)
{
    std::wstring result;
    ToString(result, value, radix);
    return result;
}

std::wstring ToStringTwoDigits(std::uint32_t value)
{
    std::wstring result = UIntToText(value);
    if (result.size() < 2)
        result.insert(0, 1, L'0');
    return result;
}

std::wstring DoubleToText(double value)
{
    std::wstring result;
    ToString(result, value);
    return result;
}

// An empty text leaves out untouched; otherwise out gets the digits read even on failure, so "12x"
// gives -1 with 12 in out. A sign is no digit and fails.
int ParseUnsigned(std::uint32_t& out, const std::wstring& text, std::uint32_t radix)
{
    if (text.empty())
        return -1;
    std::uint32_t value = 0;
    const int result = ParseDigits(text, 0, radix, UINT32_MAX, value);
    out = value;
    return result;
}

int ParseInt(std::int32_t& out, const std::wstring& text, std::uint32_t radix)
{
    if (text.empty())
        return -1;
    const bool negative = text[0] == L'-';
    const std::size_t begin = negative || text[0] == L'+' ? 1 : 0;
    // The negative side reaches one further. "-2147483648" reads as 0x80000000, which 0u - value
    // leaves unchanged and the cast turns into the lowest int.
    const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint32_t value = 0;
    const int result = ParseDigits(text, begin, radix, limit, value);
    out = static_cast<std::int32_t>(negative ? 0u - value : value);
    return result;
}

int ParseByte(unsigned char& out, const std::wstring& text, std::uint32_t radix)
{
    if (text.empty())
        return -1;
    std::uint32_t value = 0;
    const int result = ParseDigits(text, 0, radix, UCHAR_MAX, value);
    out = static_cast<unsigned char>(value);
    return result;
}

// The syntax check refuses forms strtod would take, such as inf, nan and hexadecimal; out is then
// untouched. A value too large, such as 1e999, still returns 0, with infinity in out.
int ParseDouble(const std::wstring& text, double& out)
{
    if (!IsDoubleSyntax(text))
        return -1;
    // The C library knows no 'd' exponent; the text is plain ASCII after the
    // syntax check.
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t ch : text)
        narrow += ch == L'd' || ch == L'D' ? 'e' : static_cast<char>(ch);
    out = strtod_l(narrow.c_str(), nullptr, g_CLocale);
    return 0;
}

// Takes just the listed spellings, without trimming: "tRUE" or " 1" makes the function return
// false and leaves out untouched.
bool ParseBool(const std::wstring& text, bool& out)
{
    static const wchar_t* const falseWords[] = {L"0", L"f", L"F", L"false", L"False", L"FALSE"};
    static const wchar_t* const trueWords[] = {L"1", L"t", L"T", L"true", L"True", L"TRUE"};
    for (const wchar_t* word : falseWords)
        if (text == word) {
            out = false;
            return true;
        }
    for (const wchar_t* word : trueWords)
        if (text == word) {
            out = true;
            return true;
        }
    return false;
}

float Floor(float x)
{
    return static_cast<float>(std::floor(static_cast<double>(x)));
}

float Sqrt(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

// Gives the floor of the base-2 logarithm: 8 and 9 both give 3; 0 gives 0, the same as 1.
std::uint32_t HighestBitIndex(std::uint32_t value)
{
    std::uint32_t index = 0;
    while (value > 1) {
        value >>= 1;
        ++index;
    }
    return index;
}

std::uint32_t LowBitMask(std::uint32_t bits)
{
    // Shifting a 32-bit value by 32 is undefined, so full width is handled apart; 5 bits give 31
    // and 0 bits give 0.
    if (bits >= 32)
        return UINT32_MAX;
    return (1u << bits) - 1;
}

} // namespace common

// Returns 0 on a match, as memcmp does. With n below 8 just the first n bytes are compared, so n =
// 0 counts as a match.
int VFS_CompareMagic(const void* data, std::size_t n)
{
    static const unsigned char magic[8] = {'Z', 'K', 'Q', 'V', 'F', 'S', '1', '0'};
    // Never read past the magic itself.
    return std::memcmp(data, magic, n < sizeof magic ? n : sizeof magic);
}
