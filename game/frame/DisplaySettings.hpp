// One display configuration of the device: the presentation parameters and the
// way the frame waits for the GPU. Kept in the main configuration under
// "Display/".
#pragma once

#include <cstdint>

#include <d3d9.h>

enum FlushMode : std::uint32_t {
    FLUSH_NONE = 0,
    // An event query each frame: the CPU waits until the GPU has finished.
    FLUSH_EVENT = 1,
    // Two tiny surfaces filled and locked in turn: the CPU runs at most one frame ahead.
    FLUSH_LOCK = 2,
};

struct DisplaySettings {
    UINT BackBufferWidth = 800;
    UINT BackBufferHeight = 600;
    UINT RefreshRate = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_X8R8G8B8;
    UINT BackBufferCount = 1;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    DWORD MultiSampleQuality = 0;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    bool FullScreen = false;
    bool EnableAutoDepthStencil = true;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_D24S8;
    bool DiscardDepthStencil = false;
    bool LockableBackBuffer = false;
    UINT PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    FlushMode Flush = FLUSH_NONE;
    // Loaded, compared and saved; nothing acts on it.
    bool CursorImmediateUpdate = false;
};

namespace frame {

// 2 when the device must be reset to go from current to requested, 1 when only
// the flush mode or the cursor update differ, 0 when nothing does. The refresh
// rate counts only when the requested settings are full screen.
int CompareDisplaySettings(const DisplaySettings& requested, const DisplaySettings& current);

D3DPRESENT_PARAMETERS GetPresentParameters(const DisplaySettings& settings, HWND window);

// The current settings and the device-creation settings from the main
// configuration; every key must exist.
void LoadDisplaySettings();
// Into the main configuration, the pending settings while a change is pending;
// saving the file is the caller's.
void SaveDisplaySettings();

} // namespace frame
