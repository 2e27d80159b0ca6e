// What the layer knows of each Direct3D format: its size, its OpenGL storage
// and transfer types (so that OpenGL reads and writes the Direct3D memory
// layout directly), and what it may be used for.
#pragma once

#include <d3d9.h>

#include "GlApi.hpp"

namespace d3d9 {

struct FORMAT_INFO {
    D3DFORMAT format;
    UINT bytesPerPixel;
    GLenum internalFormat;
    GLenum glFormat;
    GLenum glType;
    bool depth;
    bool stencil;
    bool renderTarget;
    bool displayable;
};

// Null for formats the layer cannot hold.
const FORMAT_INFO* FindFormat(D3DFORMAT format);

// The colour as one pixel of the format (little-endian, bytesPerPixel long);
// false for formats that cannot be filled with a colour.
bool PackColor(D3DFORMAT format, D3DCOLOR color, DWORD& pixel);

// Bytes per row of a plain surface: rows are kept 4-byte aligned.
UINT RowPitch(const FORMAT_INFO& info, UINT width);

} // namespace d3d9
