// Calls of the layer's own that Direct3D does not have: control over a device
// for tests.
#pragma once

#include "d3d9.h"

// Loses the device as a full-screen device loses it when its window is
// deactivated: Present answers D3DERR_DEVICELOST, TestCooperativeLevel
// D3DERR_DEVICELOST while the window is inactive or minimised and then
// D3DERR_DEVICENOTRESET, until a Reset succeeds.
void D3D9Layer_LoseDevice(IDirect3DDevice9* device);

// One pixel of the back buffer (x, y from the top left) as a colour 0xAARRGGBB;
// D3DERR_INVALIDCALL outside the back buffer.
HRESULT D3D9Layer_ReadBackBufferPixel(IDirect3DDevice9* device, UINT x, UINT y, D3DCOLOR* color);

// Devices created from now on need an OpenGL context of at least this version
// (4.5 unless a test sets another); CreateDevice on an older one fails with
// D3DERR_NOTAVAILABLE and logs the versions through SDL's log.
void D3D9Layer_NeedOpenGLVersion(int major, int minor);

// Textures made from now on decode DXTn in the layer into 8-bit RGBA even when
// the driver holds S3TC itself (for tests of the decoder).
void D3D9Layer_DecodeCompressedTextures(BOOL decode);

// One pixel (x, y from the top left) of the image SetCursorProperties gave the
// device's hardware cursor, as 0xAARRGGBB; D3DERR_INVALIDCALL outside it or
// when the device has no cursor image.
HRESULT D3D9Layer_ReadCursorPixel(IDirect3DDevice9* device, UINT x, UINT y, D3DCOLOR* color);

// With replace, the default adapter reports these sizes and refresh rates (in
// any order, repeats allowed; none with a count of 0) as its modes of every
// display format, in Direct3D's order, instead of the display's own; without,
// the display's modes come back.
void D3D9Layer_SetTestAdapterModes(BOOL replace, const D3DDISPLAYMODE* modes, UINT count);
