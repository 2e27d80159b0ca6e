// Windows error codes for the C library's errno values.
#pragma once

#include <windows.h>

namespace win32 {

// errno values without a Windows counterpart become application-defined codes
// (bit 29 set) that carry the errno in their low bits.
inline constexpr DWORD ErrnoCodeFlag = 0x20000000u;

DWORD ErrorFromErrno(int error);
// SetLastError(ErrorFromErrno(errno)).
void SetLastErrorFromErrno();
// SetLastError(code), then FALSE, for the many calls that fail that way.
BOOL Fail(DWORD code);

} // namespace win32
