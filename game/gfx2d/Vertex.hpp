// The canvas's hardware vertex: position, colour, one texture coordinate set.
#pragma once

#include <cstdint>

#include <d3d9.h>

namespace gfx2d {

struct Vertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

inline constexpr DWORD VERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(sizeof(Vertex) == 24);
static_assert(VERTEX_FVF == 0x142);

} // namespace gfx2d
