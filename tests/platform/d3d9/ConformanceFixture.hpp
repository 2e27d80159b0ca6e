// The device of DeviceFixture with what the drawing conformance tests share:
// textures filled texel by texel, quads drawn from memory, and pixels
// compared with a small tolerance per channel.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "DeviceFixture.hpp"

// The vertex of most tests: position, colour, one texture coordinate set (FVF 0x142).
struct COLOR_VERTEX {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

constexpr DWORD ColorVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline D3DMATRIX IdentityMatrix()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// A left-handed perspective projection (D3DXMatrixPerspectiveFovLH).
inline D3DMATRIX PerspectiveFovLH(float fovY, float aspect, float zn, float zf)
{
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    D3DMATRIX m{};
    m._11 = yScale / aspect;
    m._22 = yScale;
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

inline std::string ColorText(D3DCOLOR c)
{
    std::ostringstream text;
    text << "0x" << std::hex << c;
    return text.str();
}

// Whether every channel of two colours differs by at most the tolerance.
inline ::testing::AssertionResult Near(D3DCOLOR actual, D3DCOLOR expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << ColorText(actual) << " instead of " << ColorText(expected);
    }
    return ::testing::AssertionSuccess();
}

class ConformanceFixture : public DeviceFixture {
protected:
    static constexpr int Tolerance = 3;

    void SetUp() override
    {
        DeviceFixture::SetUp();
        ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    }

    void TearDown() override
    {
        if (m_Device)
            m_Device->EndScene();
        DeviceFixture::TearDown();
    }

    // A managed texture of one level, each texel given by its coordinates as a
    // 32-bit value of the format (A8R8G8B8 and X8R8G8B8 alike).
    IDirect3DTexture9* MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                   const std::function<DWORD(UINT, UINT)>& texel, UINT levels = 1)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(m_Device->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        if (!texture)
            return nullptr;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < width; ++x)
                row[x] = texel(x, y);
        }
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    IDirect3DTexture9* SolidTexture(D3DCOLOR color, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        return MakeTexture(4, 4, format, [color](UINT, UINT) { return color; });
    }

    void SetStage(DWORD stage, DWORD colorOp, DWORD colorArg1, DWORD colorArg2, DWORD alphaOp, DWORD alphaArg1,
                  DWORD alphaArg2)
    {
        m_Device->SetTextureStageState(stage, D3DTSS_COLOROP, colorOp);
        m_Device->SetTextureStageState(stage, D3DTSS_COLORARG1, colorArg1);
        m_Device->SetTextureStageState(stage, D3DTSS_COLORARG2, colorArg2);
        m_Device->SetTextureStageState(stage, D3DTSS_ALPHAOP, alphaOp);
        m_Device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, alphaArg1);
        m_Device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, alphaArg2);
    }

    // A quad over the whole viewport at depth z, in clip space (identity
    // transforms), from memory as the game's overlays draw it: a fan with
    // the corners (-1, -1), (-1, 1), (1, 1), (1, -1).
    void FullQuad(D3DCOLOR color, float z = 0.5f)
    {
        Quad(-1.0f, -1.0f, 1.0f, 1.0f, color, z);
    }

    void Quad(float left, float bottom, float right, float top, D3DCOLOR color, float z = 0.5f)
    {
        const COLOR_VERTEX v[4] = {{left, bottom, z, color, 0.0f, 1.0f},
                                   {left, top, z, color, 0.0f, 0.0f},
                                   {right, top, z, color, 1.0f, 0.0f},
                                   {right, bottom, z, color, 1.0f, 1.0f}};
        ASSERT_EQ(m_Device->SetFVF(ColorVertexFvf), D3D_OK);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof v[0]), D3D_OK);
    }

    // Lighting off and no culling: what most tests of colour want.
    void Unlit()
    {
        m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    void Clear(D3DCOLOR color)
    {
        ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
    }

    ::testing::AssertionResult PixelNear(UINT x, UINT y, D3DCOLOR expected, int tolerance = Tolerance) const
    {
        // The back buffer has no alpha: compare colour only.
        return Near(Pixel(x, y) | 0xFF000000u, expected | 0xFF000000u, tolerance);
    }

    ::testing::AssertionResult CentreNear(D3DCOLOR expected, int tolerance = Tolerance) const
    {
        return PixelNear(Width / 2, Height / 2, expected, tolerance);
    }
};
