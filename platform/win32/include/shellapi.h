// Opening a document with its default program.
#pragma once

#include "windef.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_NOASSOC 31

// Verb "open" (or NULL) of a document: hands it to the desktop's opener
// (xdg-open) without waiting. The result is above 32 on success, otherwise one
// of the codes above. No opener is asked without a graphical session, or when
// TIDEWICK_NO_SHELL_OPEN is set.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd);
