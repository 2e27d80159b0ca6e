/*
 * Builds the matrix for row vectors, translation last: with l = 0 and r = 800, x = 800 gives 800 *
 * 2/800 - 1 = 1.
 */
#include <d3dx9.h>

D3DXMATRIX* WINAPI D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn,
                                              FLOAT zf)
{
    *pOut = D3DXMATRIX(2.0f / (r - l), 0.0f, 0.0f, 0.0f,
                       0.0f, 2.0f / (t - b), 0.0f, 0.0f,
                       0.0f, 0.0f, 1.0f / (zf - zn), 0.0f,
                       (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1.0f);
    return pOut;
}
