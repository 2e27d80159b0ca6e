// Code page conversions. CP_ACP is Windows-1252, as on a Western Windows system.
#pragma once

#include "windef.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// A wide character that CP_ACP cannot represent becomes lpDefaultChar ('?' when
// it is null) and the conversion succeeds, setting *lpUsedDefaultChar. There is
// no best-fit mapping: such a character is replaced whatever the flags say.
// Wide text is taken as code points, one default character each; for CP_UTF8 a
// surrogate or a value beyond U+10FFFF fails with ERROR_NO_UNICODE_TRANSLATION.

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
