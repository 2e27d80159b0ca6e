// Windows paths on the host file system: either separator, UTF-8 names, and a
// lookup that ignores letter case where the exact name does not exist.
#pragma once

#include <string>

#include <windows.h>

namespace win32 {

// The host path of a Windows path. ERROR_SUCCESS when it exists. When only its
// last component is missing, ERROR_FILE_NOT_FOUND with hostPath naming that
// component as given inside its existing folder, ready to be created. Any other
// code means the path cannot be used: ERROR_PATH_NOT_FOUND for a missing folder
// or a drive-letter path, ERROR_INVALID_NAME for a name that is no Unicode text.
DWORD ResolvePath(LPCWSTR path, std::string& hostPath);
// ResolvePath for a path that must exist; sets the last error when it does not.
bool ResolveExisting(LPCWSTR path, std::string& hostPath);

} // namespace win32
