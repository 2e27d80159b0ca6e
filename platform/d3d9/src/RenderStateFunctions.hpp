// The render-state functions that live with their subject (fog, the light
// model), which DeviceStateApply.cpp's table calls, each mapping one Direct3D
// state to OpenGL; and the conversions of state values they (and the clears)
// share.
#pragma once

#include <array>
#include <cstring>

#include "DeviceState.hpp"
#include "GlApi.hpp"

namespace d3d9 {

using RenderStates = std::array<DWORD, RenderStateCount>;

// A float render state from its DWORD bits.
inline float FloatOf(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A D3DCOLOR (0xAARRGGBB) as OpenGL's red, green, blue, alpha.
inline void ColorOf(DWORD argb, GLfloat rgba[4])
{
    rgba[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

// ---- Fog.cpp
void FogEnable(const RenderStates& rs);
void FogColor(const RenderStates& rs);
void FogStart(const RenderStates& rs);
void FogEnd(const RenderStates& rs);
void FogDensity(const RenderStates& rs);
// ---- Lighting.cpp
void Ambient(const RenderStates& rs);
void NormalizeNormals(const RenderStates& rs);
void LocalViewer(const RenderStates& rs);

} // namespace d3d9
