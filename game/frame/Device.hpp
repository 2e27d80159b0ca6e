// The Direct3D object and the one device of the game window: creation, the
// default state block every drawing part restores, the GPU flush objects,
// display-setting changes and device loss.
#pragma once

#include <d3d9.h>

#include "game/frame/DisplaySettings.hpp"

namespace frame {

extern IDirect3D9* g_D3d;
extern IDirect3DDevice9* Dev;

// Device creation, read once by LoadDisplaySettings: the adapter (0 the
// default), the device type and the vertex processing (0 automatic: hardware,
// then software).
extern UINT g_Adapter;
extern D3DDEVTYPE g_DeviceType;
extern DWORD g_VertexProcessing;

extern DisplaySettings g_CurrentDisplaySettings;
extern DisplaySettings g_PendingDisplaySettings;
// Set by a request, cleared once it has been applied or given up for the old settings.
extern bool g_DisplaySettingsPending;
extern bool g_DeviceLost;

extern IDirect3DStateBlock9* g_DefaultState;
extern IDirect3DQuery9* g_FlushQuery;
extern IDirect3DSurface9* g_FlushSurfaces[2];
// The surface the next lock-mode flush fills.
extern unsigned g_FlushSurfaceIndex;

void CreateDirect3D();
void CreateDevice();
// After creating or resetting: the default state block, the flush objects, the 2D projection.
void PrepareDevice();
void CreateFlushObjects();
// The query and the two surfaces, each when present.
void ReleaseFlushObjects();
// The flush objects and the default state block, each when present.
void ReleaseDeviceObjects();
// False when the device turned out lost while waiting.
bool FlushGpu();
void RestoreDefaultState();

// Applied at the start of the next frame step while rendering runs.
void SetDisplaySettings(const DisplaySettings& settings);
void ApplyDisplaySettings();
// With the current presentation parameters, after a loss or for a new client size.
void ResetDevice();
// Before drawing: resets a lost device that can be reset again. True when a
// device not yet marked lost has just been lost.
bool TestDevice();
// Marks the device lost and tells the frame objects.
void HandleDeviceLoss();

} // namespace frame
