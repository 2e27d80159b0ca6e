// Texels of the Direct3D formats that OpenGL cannot take as they lie in
// memory, decoded on upload into 8-bit RGBA: DXTn when the driver has no S3TC,
// the two-pixel YUV and RGBG formats, the odd packings, and the bump-map
// formats OpenGL has no layout for (into signed bytes).
#pragma once

#include <windows.h>

namespace d3d9 {

enum class TEXEL_DECODE : unsigned char {
    None,
    Dxt1,
    Dxt3,
    Dxt5,
    Yuy2,
    Uyvy,
    R8G8B8G8,
    G8R8G8B8,
    A8R3G3B2,
    A4L4,
    L6V5U5,
    X8L8V8U8,
    A2W10V10U10,
    CxV8U8,
};

// Decodes a width × height picture from rows of srcPitch bytes (rows of 4 × 4
// blocks for DXTn) into rows of width × 4 bytes, R, G, B, A. The signed
// formats give two's-complement bytes (-127..127 for -1..1), their unsigned
// channels 0..127.
void DecodeTexels(TEXEL_DECODE decode, const BYTE* src, UINT srcPitch, UINT width, UINT height, BYTE* rgba);

} // namespace d3d9
