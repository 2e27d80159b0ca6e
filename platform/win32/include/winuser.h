// User calls: text helpers and the beep. The window, message and input part
// lives in the sections below.
#pragma once

#include "windef.h"

// One character is converted when the high word of the pointer is zero: the
// character rides in the low word, as on Windows.
LPWSTR CharLowerW(LPWSTR lpsz);
LPWSTR CharUpperW(LPWSTR lpsz);
BOOL IsCharAlphaNumericW(WCHAR ch);
BOOL IsCharAlphaW(WCHAR ch);

#define MB_OK 0x00000000L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
BOOL MessageBeep(UINT uType);
