// The DirectX SDK's error-text functions: the name and the description of a
// Direct3D or D3DX result code.
#pragma once

#include <windows.h>

const WCHAR* DXGetErrorStringW(HRESULT hr);
const WCHAR* DXGetErrorDescriptionW(HRESULT hr);
