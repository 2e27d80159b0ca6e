// The base of every object the layer hands out as a HANDLE.
#pragma once

#include <windows.h>

namespace win32 {

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Find handles are closed with FindClose only, as on Windows.
    virtual bool ClosedByCloseHandle() const { return true; }
    // WaitForSingleObject on the object; objects that cannot be waited on fail.
    virtual DWORD Wait(DWORD milliseconds);
};

} // namespace win32
