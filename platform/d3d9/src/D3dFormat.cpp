#include "D3dFormat.hpp"

namespace d3d9 {
namespace {

constexpr FORMAT_INFO Formats[] = {
    {D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false, true, false},
    // Without alpha in the storage, blending and read-back see the X channel as opaque.
    {D3DFMT_X8R8G8B8, 4, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false, true, true},
    {D3DFMT_R5G6B5, 2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, false, true, true},
    {D3DFMT_X1R5G5B5, 2, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, false, true, true},
    {D3DFMT_A1R5G5B5, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, false, true, false},
    {D3DFMT_A4R4G4B4, 2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false, true, false},
    {D3DFMT_X4R4G4B4, 2, GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false, false, false},
    {D3DFMT_A8B8G8R8, 4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false, true, false},
    {D3DFMT_X8B8G8R8, 4, GL_RGB8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false, true, false},
    {D3DFMT_A2R10G10B10, 4, GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, false, false, true, false},
    {D3DFMT_A2B10G10R10, 4, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, false, false, true, false},
    {D3DFMT_A8, 1, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, false, false, false, false},
    {D3DFMT_L8, 1, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false, false, false, false},
    {D3DFMT_A8L8, 2, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false, false, false, false},
    {D3DFMT_L16, 2, GL_LUMINANCE16, GL_LUMINANCE, GL_UNSIGNED_SHORT, false, false, false, false},
    {D3DFMT_G16R16, 4, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, false, false, true, false},
    {D3DFMT_A16B16G16R16, 8, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, false, false, true, false},
    {D3DFMT_R16F, 2, GL_R16F, GL_RED, GL_HALF_FLOAT, false, false, true, false},
    {D3DFMT_G16R16F, 4, GL_RG16F, GL_RG, GL_HALF_FLOAT, false, false, true, false},
    {D3DFMT_A16B16G16R16F, 8, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, false, false, true, false},
    {D3DFMT_R32F, 4, GL_R32F, GL_RED, GL_FLOAT, false, false, true, false},
    {D3DFMT_G32R32F, 8, GL_RG32F, GL_RG, GL_FLOAT, false, false, true, false},
    {D3DFMT_A32B32G32R32F, 16, GL_RGBA32F, GL_RGBA, GL_FLOAT, false, false, true, false},
    {D3DFMT_D16, 2, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, true, false, false, false},
    {D3DFMT_D16_LOCKABLE, 2, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, true, false, false, false},
    {D3DFMT_D24X8, 4, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, true, false, false, false},
    {D3DFMT_D24S8, 4, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true, true, false, false},
    {D3DFMT_D32, 4, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, true, false, false, false},
    {D3DFMT_D32F_LOCKABLE, 4, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, true, false, false, false},
};

DWORD Scale(DWORD channel, int bits)
{
    return channel >> (8 - bits);
}

} // namespace

const FORMAT_INFO* FindFormat(D3DFORMAT format)
{
    for (const FORMAT_INFO& info : Formats)
        if (info.format == format)
            return &info;
    return nullptr;
}

bool PackColor(D3DFORMAT format, D3DCOLOR color, DWORD& pixel)
{
    const DWORD a = (color >> 24) & 0xFF;
    const DWORD r = (color >> 16) & 0xFF;
    const DWORD g = (color >> 8) & 0xFF;
    const DWORD b = color & 0xFF;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: pixel = color; return true;
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8: pixel = (a << 24) | (b << 16) | (g << 8) | r; return true;
    case D3DFMT_R5G6B5: pixel = (Scale(r, 5) << 11) | (Scale(g, 6) << 5) | Scale(b, 5); return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        pixel = (Scale(a, 1) << 15) | (Scale(r, 5) << 10) | (Scale(g, 5) << 5) | Scale(b, 5);
        return true;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        pixel = (Scale(a, 4) << 12) | (Scale(r, 4) << 8) | (Scale(g, 4) << 4) | Scale(b, 4);
        return true;
    case D3DFMT_A8: pixel = a; return true;
    default: return false;
    }
}

UINT RowPitch(const FORMAT_INFO& info, UINT width)
{
    return (width * info.bytesPerPixel + 3) & ~3u;
}

} // namespace d3d9
