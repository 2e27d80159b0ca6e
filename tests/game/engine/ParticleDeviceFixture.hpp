// The device of the resource tests with the engine's shared buffers, a white
// texture "Dot", the game clock at 0 and running, a camera at the origin
// looking along +z, and the lit pixels of the back buffer counted.
#pragma once

#include <cmath>

#include <d3d9.h>

#include "Common/MathMatrix.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/D3dTexture.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace enginetest {

class ParticleDeviceFixture : public restest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile("dot.tga", restest::EncodeTga({4, 4, std::vector<D3DCOLOR>(16, 0xFFFFFFFF)}));
        new res::D3dTexture(L"Dot", L"", L"dot.tga", true, 0, D3DFMT_UNKNOWN);
        g_EngineBuffers = new EngineBuffers();
        g_GameTimer = FrameTimer();
        g_GameTimer.Resume();
        g_GameTimer.Step(0.0f);
        const common::MATRIX view = common::MatrixIdentity();
        const common::MATRIX projection = common::MatrixPerspectiveFovLH(
            1.5707963f, static_cast<float>(Width) / static_cast<float>(Height), 0.5f, 100.0f);
        m_Device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(&view));
        m_Device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(&projection));
    }

    void TearDown() override
    {
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        g_GameTimer = FrameTimer();
        DeviceFixture::TearDown();
    }

    // Black with the depth buffer at z.
    void Clear(float z = 1.0f)
    {
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, z, 0);
    }

    // Moves the game clock on by dt seconds.
    static void Step(float dt) { g_GameTimer.Step(dt); }

    UINT LitInRow(UINT y) const
    {
        UINT lit = 0;
        for (UINT x = 0; x < Width; ++x)
            lit += (Pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return lit;
    }

    UINT LitInColumn(UINT x) const
    {
        UINT lit = 0;
        for (UINT y = 0; y < Height; ++y)
            lit += (Pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return lit;
    }

    // The screen size of a point sprite of that world size at that eye
    // distance: the viewport height times the size over the distance.
    static int ScreenSize(float size, float distance)
    {
        return static_cast<int>(std::lround(static_cast<float>(Height) * size / distance));
    }
};

} // namespace enginetest
