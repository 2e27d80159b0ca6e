/*
 * Maps the 2D drawing space onto the back buffer in one of three ways: one unit per pixel, a fixed
 * virtual height whose width follows the aspect ratio, or a virtual area stretched to fill.
 * Setup2DProjection derives the scales, their inverses and the matrix from the back buffer size,
 * so it has to run again when that size or the mode changes. The inverse scales bring mouse pixels
 * into the same space.
 */
#include "game/frame/Framework.hpp"

#include "game/frame/Device.hpp"

namespace frame {

namespace {

// D3DX's left-handed orthographic off-centre projection, depth 0 at zn and 1 at zf.
D3DMATRIX OrthoOffCenterLH(float left, float right, float bottom, float top, float zn, float zf)
{
    D3DMATRIX m{};
    m.m[0][0] = 2.0f / (right - left);
    m.m[1][1] = 2.0f / (top - bottom);
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][0] = (left + right) / (left - right);
    m.m[3][1] = (top + bottom) / (bottom - top);
    m.m[3][2] = zn / (zn - zf);
    m.m[3][3] = 1.0f;
    return m;
}

float Inverse(float scale)
{
    return scale == 0.0f ? 0.0f : 1.0f / scale;
}

} // namespace

float Get2DWidth()
{
    switch (g_2DMode) {
    case MODE_2D_PIXELS: return static_cast<float>(g_CurrentDisplaySettings.BackBufferWidth);
    case MODE_2D_FIXED_HEIGHT: return g_VirtualHeight * g_AspectRatio;
    case MODE_2D_STRETCH: break;
    }
    return g_VirtualWidth;
}

float Get2DHeight()
{
    if (g_2DMode == MODE_2D_PIXELS)
        return static_cast<float>(g_CurrentDisplaySettings.BackBufferHeight);
    return g_VirtualHeight;
}

void Setup2DProjection()
{
    const float w = static_cast<float>(g_CurrentDisplaySettings.BackBufferWidth);
    const float h = static_cast<float>(g_CurrentDisplaySettings.BackBufferHeight);
    switch (g_2DMode) {
    case MODE_2D_PIXELS:
        g_AspectRatio = w / h;
        g_2DScaleX = g_2DScaleY = 1.0f;
        break;
    case MODE_2D_FIXED_HEIGHT:
        g_AspectRatio = w / h;
        g_2DScaleX = g_2DScaleY = h / g_VirtualHeight;
        break;
    case MODE_2D_STRETCH:
        g_AspectRatio = g_VirtualWidth / g_VirtualHeight;
        g_2DScaleX = w / g_VirtualWidth;
        g_2DScaleY = h / g_VirtualHeight;
        break;
    }
    g_2DInvScaleX = Inverse(g_2DScaleX);
    g_2DInvScaleY = Inverse(g_2DScaleY);
    // Passing the height as bottom and 0 as top makes y grow downwards: at height 600, y = 0 maps
    // to 1 and y = 600 to -1. The width in fixed-height mode needs the g_AspectRatio set above.
    g_2DMatrix = OrthoOffCenterLH(0.0f, Get2DWidth(), Get2DHeight(), 0.0f, 0.5f, 100.0f);
}

} // namespace frame
