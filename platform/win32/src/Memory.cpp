#include <cstdlib>

#include <windows.h>

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    // A request of 0 bytes still gets a block of its own, as on Windows.
    const SIZE_T bytes = uBytes == 0 ? 1 : uBytes;
    void* block = (uFlags & LMEM_ZEROINIT) != 0 ? std::calloc(1, bytes) : std::malloc(bytes);
    if (block == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL hMem)
{
    std::free(hMem);
    return nullptr;
}
