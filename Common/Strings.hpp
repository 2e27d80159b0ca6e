// Wide strings and text conversions: trimming, case, splitting, comparing, line
// endings, code pages, path pieces and numbers as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <locale.h>

namespace common {

// A global constant empty string for functions that hand out a reference to one.
extern const std::wstring g_EmptyWString;
// The "C" locale, so that floating-point text always uses '.'.
extern locale_t g_CLocale;

std::wstring CharToString(wchar_t ch);
void Reverse(std::wstring& s);
void Trim(std::wstring& s);
std::wstring Trimmed(const std::wstring& s);
void ToLower(std::wstring& s);
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
bool StartsWith(const std::wstring& text, const std::wstring& prefix);
std::wstring ReplaceAll(const std::wstring& text, const std::wstring& search, const std::wstring& replacement);

// Line-ending modes: 1 "\r\n", 2 "\n", 3 "\r"; 0 leaves text unchanged.
const std::wstring& GetLineEnding(int mode);
std::wstring ConvertLineEndings(const std::wstring& text, int mode);

// Both return false, touching nothing, when the separator is empty or pos is at
// or past the end.
bool NextToken(const std::wstring& text, const std::wstring& separator, std::wstring& token, std::size_t& pos);
bool NextTokenAny(const std::wstring& text, const std::wstring& separators, std::wstring& token, std::size_t& pos);
// -1, 0 or 1; runs of digits compare by value, white space is skipped.
int NaturalCompare(bool ignoreCase, const std::wstring& a, const std::wstring& b);

// On failure the output is empty and the result false; an empty text succeeds.
bool WideToAnsi(const std::wstring& text, std::string& out, unsigned codePage);
bool AnsiToWide(const std::string& text, std::wstring& out);
// The wide text of an ANSI string; empty on failure or for a null pointer.
std::wstring AnsiToWide(const char* text);

bool IsAbsolutePath(const std::wstring& path);
void AppendSeparator(std::wstring& path);
std::wstring WithSeparator(const std::wstring& path);
std::wstring GetDirectory(const std::wstring& path);
std::wstring GetExtension(const std::wstring& path);
std::wstring RemoveExtension(const std::wstring& path);
void SplitPathRoot(const std::wstring& path, std::wstring& root, std::wstring& middle, std::wstring& tail);
std::wstring NormalizePath(const std::wstring& path);
std::wstring CombinePath(const std::wstring& base, const std::wstring& path);

// The out forms replace the content of out. Radix 2 to 36, upper-case digits.
void ToString(std::wstring& out, std::uint32_t value, std::uint32_t radix = 10);
void ToString(std::wstring& out, std::int32_t value, std::uint32_t radix = 10);
void ToString(std::wstring& out, unsigned char value, std::uint32_t radix = 10);
// printf's %.6g in the "C" locale.
void ToString(std::wstring& out, double value);
std::wstring IntToText(std::int32_t value, std::uint32_t radix = 10);
std::wstring UIntToText(std::uint32_t value, std::uint32_t radix = 10);
std::wstring ToStringTwoDigits(std::uint32_t value);
std::wstring DoubleToText(double value);

// 0 on success, -1 for bad text, -2 on overflow. Except for an empty text, out
// is set to 0 first and keeps the partial value after a failure.
int ParseUnsigned(std::uint32_t& out, const std::wstring& text, std::uint32_t radix = 10);
int ParseInt(std::int32_t& out, const std::wstring& text, std::uint32_t radix = 10);
int ParseByte(unsigned char& out, const std::wstring& text, std::uint32_t radix = 10);
// 0 on success, -1 for bad text (out untouched).
int ParseDouble(const std::wstring& text, double& out);
bool ParseBool(const std::wstring& text, bool& out);

float Floor(float x);
float Sqrt(float x);
std::uint32_t HighestBitIndex(std::uint32_t value);
std::uint32_t LowBitMask(std::uint32_t bits);

} // namespace common

// memcmp of the first n bytes (at most 8) of data with the archive magic.
int VFS_CompareMagic(const void* data, std::size_t n);
