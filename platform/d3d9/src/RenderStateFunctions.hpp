// The render-state functions that live with their subject (fog, the light
// model); DeviceStateApply.cpp keeps the table that calls them. Each maps one
// Direct3D state to OpenGL.
#pragma once

#include <array>

#include "DeviceState.hpp"

namespace d3d9 {

using RenderStates = std::array<DWORD, RenderStateCount>;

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
