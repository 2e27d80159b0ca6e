// What the layer knows of each Direct3D format: its size, its OpenGL storage
// and transfer types (so that OpenGL reads and writes the Direct3D memory
// layout directly, or after the layer decodes it), and what it may be used for.
#pragma once

#include <d3d9.h>

#include "FormatConvert.hpp"
#include "GlApi.hpp"

namespace d3d9 {

struct FORMAT_INFO {
    D3DFORMAT format;
    // Bytes per pixel; for formats kept in blocks, bytes per block.
    UINT bytesPerPixel;
    GLenum internalFormat;
    // The transfer format and type of the memory layout, or of the decoded
    // texels when the format has a decoder.
    GLenum glFormat;
    GLenum glType;
    bool depth;
    bool stencil;
    bool renderTarget;
    bool displayable;
    // Where sampling takes red, green, blue and alpha from, as four of
    // "RGBA01" (null: as stored). Direct3D 9 reads missing colour channels as
    // 1, and the alpha of formats without alpha as 1, which the storage or
    // this swizzle gives.
    const char* swizzle = nullptr;
    TEXEL_DECODE decode = TEXEL_DECODE::None;
    // Pixels per block: 4 × 4 for DXTn, 2 × 1 for the two-pixel packed formats.
    UINT blockWidth = 1;
    UINT blockHeight = 1;
};

// Null for formats the layer cannot hold.
const FORMAT_INFO* FindFormat(D3DFORMAT format);

// The colour as one pixel of the format (little-endian, bytesPerPixel long);
// false for formats that cannot be filled with a colour.
bool PackColor(D3DFORMAT format, D3DCOLOR color, DWORD& pixel);

// Bytes per row of a plain surface: rows are kept 4-byte aligned; a row of a
// block format is a row of blocks.
UINT RowPitch(const FORMAT_INFO& info, UINT width);
// Rows of memory of a surface of the given height (block rows for block formats).
UINT RowCount(const FORMAT_INFO& info, UINT height);
// Whether a rectangle is not empty and lies in a width × height surface.
bool IsInside(const RECT& rect, UINT width, UINT height);
// Whether a rectangle of a width × height surface starts on a block and ends
// on one or at the edge, as a lock of a block format must.
bool IsBlockAligned(const FORMAT_INFO& info, const RECT& rect, UINT width, UINT height);
// Whether the format is DXTn, which OpenGL may hold compressed.
bool IsCompressed(const FORMAT_INFO& info);

} // namespace d3d9
