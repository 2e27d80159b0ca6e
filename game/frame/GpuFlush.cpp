/*
 * Creates, uses and releases the objects with which the CPU waits for the GPU. The flush mode in
 * the current settings picks the path in both CreateFlushObjects and FlushGpu, and a path whose
 * objects are absent reports success without waiting. FlushGpu returns false only when the event
 * query finds the device lost, which ProcessFrame handles like a loss reported by Present.
 */
#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "game/frame/Device.hpp"

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

constexpr UINT FLUSH_SURFACE_SIZE = 16;
constexpr D3DCOLOR FLUSH_FILL_COLOR = 0xDEADC0DE;

template <class Object>
void ReleaseObject(Object*& object)
{
    // Nulling the pointer lets a release be repeated and shows the flush functions that the object
    // is gone.
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

bool FlushWithEvent()
{
    if (g_FlushQuery == nullptr)
        return true;
    // Puts a marker behind the commands issued so far; the query reports done once the GPU has
    // reached it.
    const HRESULT issued = g_FlushQuery->Issue(D3DISSUE_END);
    if (FAILED(issued))
        throw common::DirectXError(issued, L"IDirect3DQuery9(Event)::Issue(END)", SOURCE, __LINE__);
    for (;;) {
        // The flush flag sends queued commands to the driver; without it the loop could wait for a
        // marker that was never submitted.
        const HRESULT hr = g_FlushQuery->GetData(nullptr, 0, D3DGETDATA_FLUSH);
        if (hr == D3DERR_DEVICELOST)
            return false;
        // Done, or a failure after which the query will never report done.
        if (hr != S_FALSE)
            return true;
        Sleep(0);
    }
}

// Fills one surface and reads back the other, filled a frame ago: the CPU
// waits for the GPU only when it is more than a frame behind.
bool FlushWithLock()
{
    if (g_FlushSurfaces[0] == nullptr || g_FlushSurfaces[1] == nullptr)
        return true;
    Dev->ColorFill(g_FlushSurfaces[g_FlushSurfaceIndex], nullptr, FLUSH_FILL_COLOR);
    // Swaps 0 and 1: after filling surface 0 it locks surface 1, and the next frame does the
    // reverse.
    g_FlushSurfaceIndex ^= 1;
    IDirect3DSurface9* previous = g_FlushSurfaces[g_FlushSurfaceIndex];
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(previous->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // The volatile read keeps the compiler from dropping an otherwise unused access.
        [[maybe_unused]] volatile const DWORD pixel = *static_cast<const DWORD*>(locked.pBits);
        previous->UnlockRect();
    }
    return true;
}

} // namespace

IDirect3DQuery9* g_FlushQuery = nullptr;
IDirect3DSurface9* g_FlushSurfaces[2] = {nullptr, nullptr};
unsigned g_FlushSurfaceIndex = 0;

void CreateFlushObjects()
{
    switch (g_CurrentDisplaySettings.Flush) {
    case FLUSH_EVENT: {
        const HRESULT hr = Dev->CreateQuery(D3DQUERYTYPE_EVENT, &g_FlushQuery);
        if (FAILED(hr)) {
            // A missing query is not fatal: the program runs on without waiting, whereas a surface
            // that cannot be created throws.
            g_FlushQuery = nullptr;
            if (hr == D3DERR_NOTAVAILABLE && g_Log != nullptr)
                g_Log->Write(common::LOG_ERROR, L"Cannot create event query - not available.");
        }
        break;
    }
    case FLUSH_LOCK:
        for (unsigned i = 0; i < 2; ++i) {
            const HRESULT hr = Dev->CreateOffscreenPlainSurface(FLUSH_SURFACE_SIZE, FLUSH_SURFACE_SIZE,
                                                                D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                                &g_FlushSurfaces[i], nullptr);
            if (FAILED(hr)) {
                // If the second surface fails, the first stays allocated until
                // ReleaseFlushObjects.
                g_FlushSurfaces[i] = nullptr;
                throw common::DirectXError(hr,
                                           i == 0 ? L"CreateFlushObjects - CreateOffscreenPlainSurface(g_FlushSurfaces[0])"
                                                  : L"CreateFlushObjects - CreateOffscreenPlainSurface(g_FlushSurfaces[1])",
                                           SOURCE, __LINE__);
            }
        }
        break;
    case FLUSH_NONE:
        break;
    }
}

void ReleaseFlushObjects()
{
    ReleaseObject(g_FlushQuery);
    ReleaseObject(g_FlushSurfaces[0]);
    ReleaseObject(g_FlushSurfaces[1]);
}

void ReleaseDeviceObjects()
{
    ReleaseFlushObjects();
    ReleaseObject(g_DefaultState);
}

bool FlushGpu()
{
    switch (g_CurrentDisplaySettings.Flush) {
    case FLUSH_EVENT: return FlushWithEvent();
    case FLUSH_LOCK: return FlushWithLock();
    case FLUSH_NONE: break;
    }
    return true;
}

} // namespace frame
