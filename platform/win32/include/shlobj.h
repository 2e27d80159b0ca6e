// Shell folders. The per-user application-data folder is the XDG configuration
// folder, the all-users one the XDG data folder (both per user on Linux, where
// no folder is writable by every user).
#pragma once

#include "windef.h"
#include "winbase.h"

#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_FLAG_CREATE 0x8000

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// pszPath receives the folder (MAX_PATH characters); with CSIDL_FLAG_CREATE the
// folder is created when missing.
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);
// Creates a folder with its missing parents; ERROR_SUCCESS, ERROR_ALREADY_EXISTS
// when it exists, ERROR_BAD_PATHNAME for a relative path, or the failure's code.
int SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa);
