/*
 * Keeps the objects behind the layer's handles in one map guarded by one mutex. Add gives an
 * object a number, Find returns a shared reference to it, and Close removes it if the closing call
 * suits its kind. A reference from Find outlives the table entry, so closing a handle does not
 * destroy an object still in use.
 */
#include "HandleTable.hpp"

#include <mutex>
#include <unordered_map>

namespace win32 {

namespace {

struct HANDLE_STORE {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<KernelObject>> objects;
    // Multiples of 4 like Windows handles; never 0 and never near the pseudo-handles.
    ULONG_PTR next = 4;
};

HANDLE_STORE& Store()
{
    // Allocated once and never deleted, so the table remains usable while static objects are being
    // destroyed at exit.
    static HANDLE_STORE* store = new HANDLE_STORE;
    return *store;
}

} // namespace

// The answer for objects that do not override it: they cannot be waited on.
DWORD KernelObject::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

HANDLE HandleTable::Add(std::shared_ptr<KernelObject> object)
{
    HANDLE_STORE& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // The first handle is 4, then 8, 12 and so on; the counter is advanced under the same lock as
    // the insertion, so two threads cannot get the same value.
    const ULONG_PTR value = store.next;
    store.next += 4;
    store.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle)
{
    HANDLE_STORE& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    const auto it = store.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    return it == store.objects.end() ? nullptr : it->second;
}

BOOL HandleTable::Close(HANDLE handle, bool findHandle)
{
    // Declared outside the locked block on purpose: the mutex is not recursive, and an object
    // whose destructor came back to the table under the lock would deadlock.
    std::shared_ptr<KernelObject> object;
    {
        HANDLE_STORE& store = Store();
        std::lock_guard<std::mutex> guard(store.lock);
        const auto it = store.objects.find(reinterpret_cast<ULONG_PTR>(handle));
        // An object goes only if the two values differ: a find object answers false and needs
        // findHandle true, the rest answer true and need false. A mismatch leaves the object in
        // the table.
        if (it != store.objects.end() && it->second->ClosedByCloseHandle() != findHandle) {
            object = std::move(it->second);
            store.objects.erase(it);
        }
    }
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The object goes here, outside the table's lock, unless a caller still uses it.
    object.reset();
    return TRUE;
}

} // namespace win32

BOOL CloseHandle(HANDLE hObject)
{
    // The pseudo-handle has no entry in the table, so closing it succeeds without doing anything.
    if (hObject == win32::CurrentThreadPseudoHandle)
        return TRUE;
    return win32::HandleTable::Close(hObject, false);
}
