/*
 * Carries the device through its life: creation, preparation, changes of settings, loss and reset.
 * A reset needs the frame objects and the device's own objects to let go of their resources first,
 * and PrepareDevice to run before the frame objects are told to restore theirs. A change of
 * settings follows that path in one go, whereas a loss splits it: HandleDeviceLoss releases
 * everything, and a later TestDevice resets once Direct3D allows it.
 */
#include "game/frame/Device.hpp"

#include "Common/Error.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/frame/Framework.hpp"

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

HRESULT CreateDeviceWith(DWORD vertexProcessing)
{
    // Built anew for each attempt, because Direct3D may write into the structure; the software
    // attempt must start from the settings again.
    D3DPRESENT_PARAMETERS pp = GetPresentParameters(g_CurrentDisplaySettings, g_Wnd);
    return g_D3d->CreateDevice(g_Adapter, g_DeviceType, g_Wnd, vertexProcessing, &pp, &Dev);
}

HRESULT ResetWith(const DisplaySettings& settings)
{
    D3DPRESENT_PARAMETERS pp = GetPresentParameters(settings, g_Wnd);
    return Dev->Reset(&pp);
}

void ApplyWindowStyle()
{
    SetWindowLongW(g_Wnd, GWL_STYLE, static_cast<LONG>(GetWindowStyle(g_CurrentDisplaySettings)));
}

// The client area takes the back-buffer size; position and z-order stay.
void FitWindowToBackBuffer()
{
    RECT rect{0, 0, static_cast<LONG>(g_CurrentDisplaySettings.BackBufferWidth),
              static_cast<LONG>(g_CurrentDisplaySettings.BackBufferHeight)};
    AdjustWindowRect(&rect, GetWindowStyle(g_CurrentDisplaySettings), FALSE);
    // The adjusted rectangle starts at negative coordinates, hence the differences: with borders
    // of 8 and a top of 30, 800 x 600 becomes (-8, -30, 808, 608), a window of 816 x 638.
    // SWP_FRAMECHANGED makes Windows take up the style set by ApplyWindowStyle.
    SetWindowPos(g_Wnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

} // namespace

IDirect3D9* g_D3d = nullptr;
IDirect3DDevice9* Dev = nullptr;

UINT g_Adapter = D3DADAPTER_DEFAULT;
D3DDEVTYPE g_DeviceType = D3DDEVTYPE_HAL;
DWORD g_VertexProcessing = 0;

DisplaySettings g_CurrentDisplaySettings;
DisplaySettings g_PendingDisplaySettings;
bool g_DisplaySettingsPending = false;
bool g_DeviceLost = false;

IDirect3DStateBlock9* g_DefaultState = nullptr;

void CreateDirect3D()
{
    g_D3d = Direct3DCreate9(D3D_SDK_VERSION);
    // Direct3DCreate9 reports failure only by null, so there is no result code to include.
    if (g_D3d == nullptr)
        throw common::Error(L"Cannot initialize Direct3D 9 (minimum requirement: DirectX 9.0c).", SOURCE, __LINE__);
}

void CreateDevice()
{
    if (g_VertexProcessing == 0) {
        HRESULT hr = CreateDeviceWith(D3DCREATE_HARDWARE_VERTEXPROCESSING);
        if (FAILED(hr))
            hr = CreateDeviceWith(D3DCREATE_SOFTWARE_VERTEXPROCESSING);
        if (FAILED(hr)) {
            // A null Dev is how SetDisplaySettings and ResetDevice recognise that there is no
            // device.
            Dev = nullptr;
            throw common::DirectXError(hr, L"Cannot create Direct3D Device (AUTO mode).", SOURCE, __LINE__);
        }
        return;
    }
    // A fixed choice is tried once, without falling back to software.
    const HRESULT hr = CreateDeviceWith(g_VertexProcessing);
    if (FAILED(hr)) {
        Dev = nullptr;
        throw common::DirectXError(hr, L"Cannot create Direct3D Device (fixed mode).", SOURCE, __LINE__);
    }
}

void PrepareDevice()
{
    // Must come straight after creation or reset, while the device still has its default state;
    // anything set earlier would become part of what RestoreDefaultState brings back.
    const HRESULT hr = Dev->CreateStateBlock(D3DSBT_ALL, &g_DefaultState);
    if (FAILED(hr)) {
        g_DefaultState = nullptr;
        throw common::DirectXError(hr, L"Cannot save default device state.", SOURCE, __LINE__);
    }
    CreateFlushObjects();
    Setup2DProjection();
}

void RestoreDefaultState()
{
    if (g_DefaultState == nullptr)
        return;
    const HRESULT hr = g_DefaultState->Apply();
    if (FAILED(hr))
        throw common::DirectXError(hr, L"Cannot restore default device state.", SOURCE, __LINE__);
}

void SetDisplaySettings(const DisplaySettings& settings)
{
    if (CompareDisplaySettings(settings, g_CurrentDisplaySettings) == 0)
        return;
    // A missing or lost device takes them at its creation or next reset.
    if (Dev == nullptr || g_DeviceLost) {
        g_CurrentDisplaySettings = settings;
        Setup2DProjection();
        return;
    }
    // The request is only stored here. Without active rendering it is applied at once and the
    // window is repainted.
    g_PendingDisplaySettings = settings;
    g_DisplaySettingsPending = true;
    if (!g_ActiveRendering) {
        ApplyDisplaySettings();
        Setup2DProjection();
        Invalidate();
    }
}

void ApplyDisplaySettings()
{
    const int difference = CompareDisplaySettings(g_PendingDisplaySettings, g_CurrentDisplaySettings);
    if (difference == 0) {
        g_DisplaySettingsPending = false;
        return;
    }
    // Only the flush mode or the cursor option differs, so no reset is needed. The flush objects
    // are released under the old settings and created again under the new ones.
    if (difference == 1) {
        ReleaseFlushObjects();
        g_CurrentDisplaySettings = g_PendingDisplaySettings;
        CreateFlushObjects();
        g_DisplaySettingsPending = false;
        return;
    }

    PauseFramework();
    const DisplaySettings previous = g_CurrentDisplaySettings;
    // Direct3D refuses a reset while default-pool resources or state blocks are alive, so both
    // releases must come before ResetWith.
    BroadcastReverse(&IFrameObject::OnLostDevice);
    ReleaseDeviceObjects();

    g_CurrentDisplaySettings = g_PendingDisplaySettings;
    // Cleared before the attempt, so a request that fails is not tried again on the next step.
    g_DisplaySettingsPending = false;
    ApplyWindowStyle();
    if (FAILED(ResetWith(g_CurrentDisplaySettings))) {
        // The old settings must be back before ApplyWindowStyle, which reads them from this
        // global. If this second reset fails too, there is no usable device and the error goes to
        // the caller.
        g_CurrentDisplaySettings = previous;
        ApplyWindowStyle();
        const HRESULT hr = ResetWith(g_CurrentDisplaySettings);
        if (FAILED(hr))
            throw common::DirectXError(
                hr, L"Cannot change display settings or restore previous settings - cannot reset the Direct3D device.",
                SOURCE, __LINE__);
    }
    // Sizes the window for whichever settings the device ended up with, new or old.
    FitWindowToBackBuffer();

    PrepareDevice();
    Broadcast(&IFrameObject::OnResetDevice, L"Error in OnReRestore");
    ResumeFramework();
}

// Releases nothing itself: the steps of HandleDeviceLoss, or the same releases, must have been
// done before, or the reset fails.
void ResetDevice()
{
    if (Dev == nullptr)
        throw common::Error(L"CreateDefaultState: Direct3D device does not exist.", SOURCE, __LINE__);
    PauseFramework();
    const HRESULT hr = ResetWith(g_CurrentDisplaySettings);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"Cannot reset Direct3D Device. Unfreed resources after device loss?", SOURCE,
                                   __LINE__);
    PrepareDevice();
    Broadcast(&IFrameObject::OnResetDevice, L"Error in OnReRestore");
    ResumeFramework();
}

bool TestDevice()
{
    const HRESULT hr = Dev->TestCooperativeLevel();
    if (g_DeviceLost) {
        if (hr == D3DERR_DEVICENOTRESET) {
            ResetDevice();
            // Cleared only after ResetDevice returns; if it throws, the device stays marked as
            // lost.
            g_DeviceLost = false;
        } else if (hr != D3DERR_DEVICELOST && FAILED(hr)) {
            throw common::DirectXError(hr, L"Error while testing Direct3D device cooperative level.", SOURCE,
                                       __LINE__);
        }
        // False only says that no new loss was found. While the old one lasts, g_DeviceLost stays
        // set and the next call tries again.
        return false;
    }
    if (hr == D3DERR_DRIVERINTERNALERROR)
        throw common::DirectXError(hr, L"TestCooperativeLevel", SOURCE, __LINE__);
    return hr == D3DERR_DEVICELOST;
}

void HandleDeviceLoss()
{
    g_DeviceLost = true;
    g_Minimized = true;
    BroadcastReverse(&IFrameObject::OnMinimize);
    BroadcastReverse(&IFrameObject::OnLostDevice);
    // Comes after the frame objects have released theirs; with the state block and flush objects
    // gone too, TestDevice can later reset the device.
    ReleaseDeviceObjects();
}

} // namespace frame
