// Shell path helpers. Both separators are accepted; the one added is '\'.
#pragma once

#include "windef.h"

// Appends pszMore to pszPath (a MAX_PATH buffer) with one separator between them;
// FALSE, leaving pszPath as it was, when the result would not fit.
BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore);
// pszDest (MAX_PATH) receives pszFile when it is absolute, else pszDir joined
// with it; NULL when the result would not fit.
LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile);
// Appends a separator unless the path ends with one; the end of the text.
LPWSTR PathAddBackslashW(LPWSTR pszPath);
// Cuts the last component and its separator; TRUE when something was cut.
BOOL PathRemoveFileSpecW(LPWSTR pszPath);
LPWSTR PathFindFileNameW(LPCWSTR pszPath);
// The last '.' of the file name, or its terminator when it has none.
LPWSTR PathFindExtensionW(LPCWSTR pszPath);
BOOL PathFileExistsW(LPCWSTR pszPath);
BOOL PathIsDirectoryW(LPCWSTR pszPath);
