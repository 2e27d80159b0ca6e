// Unicode helpers shared by the layer: UTF-8 for the file system and the code
// pages, and letter case that does not depend on the user's locale.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace win32 {

// Appends the UTF-8 form of text; false (out then holds a part) when an element
// is not a Unicode scalar value (a surrogate or beyond U+10FFFF).
bool EncodeUtf8(std::wstring_view text, std::string& out);
// Appends the code points of UTF-8 text. Each maximal ill-formed part becomes
// U+FFFD, or, when strict, the result is false.
bool DecodeUtf8(std::string_view text, std::wstring& out, bool strict);
std::wstring Utf8ToWide(std::string_view text);

// Simple Unicode case mappings, the same whatever locale the process runs in.
WCHAR ToLowerChar(WCHAR ch);
WCHAR ToUpperChar(WCHAR ch);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

} // namespace win32
