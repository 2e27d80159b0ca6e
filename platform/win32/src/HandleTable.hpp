// The one table of the layer's handles: files, finds, mutexes, semaphores, events
// and any other object of the layer. Handles are small numbers that are not
// reused, so a stale or foreign handle is refused instead of reaching memory.
#pragma once

#include <memory>

#include <windows.h>

#include "KernelObject.hpp"

namespace win32 {

class HandleTable {
public:
    static HANDLE Add(std::shared_ptr<KernelObject> object);
    // The object, kept alive for the caller even if another thread closes the
    // handle meanwhile; null when the handle is unknown.
    static std::shared_ptr<KernelObject> Find(HANDLE handle);
    // Takes the object out of the table when it is closed the given way (FindClose
    // for find handles, CloseHandle for the rest); FALSE and ERROR_INVALID_HANDLE
    // otherwise.
    static BOOL Close(HANDLE handle, bool findHandle);

    // The object as T; null and ERROR_INVALID_HANDLE when it is missing or of
    // another kind.
    template <class T>
    static std::shared_ptr<T> Get(HANDLE handle)
    {
        std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(Find(handle));
        if (!object)
            SetLastError(ERROR_INVALID_HANDLE);
        return object;
    }
};

// The pseudo-handle GetCurrentThread returns.
inline HANDLE const CurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

} // namespace win32
