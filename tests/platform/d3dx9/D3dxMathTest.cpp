/*
 * Checks the left-handed orthographic matrix twice, by sending points of the box through it and by
 * comparing single elements with their formulas.
 */
#include <gtest/gtest.h>

#include <d3dx9.h>

namespace {

struct CLIP {
    float x, y, z, w;
};

// Treats the point as the row vector (x, y, z, 1), so translation comes from the fourth row. There
// is no divide by w.
CLIP Transform(const D3DXMATRIX& m, float x, float y, float z)
{
    return {x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
            x * m._13 + y * m._23 + z * m._33 + m._43, x * m._14 + y * m._24 + z * m._34 + m._44};
}

} // namespace

// The 2D space: left 0, top 0 with y growing downwards, near 0.5, far 100.
TEST(D3dxMath, OrthoOffCenterMapsTheBoxOntoClipSpace)
{
    D3DXMATRIX m;
    EXPECT_EQ(D3DXMatrixOrthoOffCenterLH(&m, 0.0f, 800.0f, 600.0f, 0.0f, 0.5f, 100.0f), &m);
    const CLIP topLeft = Transform(m, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(topLeft.x, -1);
    EXPECT_FLOAT_EQ(topLeft.y, 1);
    EXPECT_FLOAT_EQ(topLeft.z, 0);
    EXPECT_FLOAT_EQ(topLeft.w, 1);
    const CLIP bottomRight = Transform(m, 800, 600, 100);
    EXPECT_FLOAT_EQ(bottomRight.x, 1);
    EXPECT_FLOAT_EQ(bottomRight.y, -1);
    EXPECT_FLOAT_EQ(bottomRight.z, 1);
    const CLIP centre = Transform(m, 400, 300, 1);
    // Near zero a relative comparison would reject tiny rounding residue, so the tolerance is
    // absolute.
    EXPECT_NEAR(centre.x, 0, 1e-6);
    EXPECT_NEAR(centre.y, 0, 1e-6);
    EXPECT_FLOAT_EQ(m(0, 0), 2.0f / 800);
    EXPECT_FLOAT_EQ(m(1, 1), -2.0f / 600);
    EXPECT_FLOAT_EQ(m(2, 2), 1.0f / 99.5f);
    // Depth is (z - 0.5) / 99.5, so 0.5 maps to 0 and 100 to 1.
    EXPECT_FLOAT_EQ(m(3, 2), 0.5f / -99.5f);
    EXPECT_EQ(m._14, 0.0f);
    EXPECT_EQ(m._24, 0.0f);
    EXPECT_EQ(m._34, 0.0f);
}
