// The engine's device fixture with a white texture "Dot", a camera at the
// origin looking along +z, and the lit pixels of the back buffer counted.
#pragma once

#include <cmath>
#include <vector>

#include <d3d9.h>

#include "Common/MathMatrix.hpp"
#include "tests/game/engine/EngineFixture.hpp"

namespace enginetest {

class ParticleDeviceFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddTexture(L"Dot", {4, 4, std::vector<D3DCOLOR>(16, 0xFFFFFFFF)});
        SetMatrix(D3DTS_VIEW, common::MatrixIdentity());
        SetMatrix(D3DTS_PROJECTION, common::MatrixPerspectiveFovLH(
                                        1.5707963f, static_cast<float>(Width) / static_cast<float>(Height), 0.5f, 100.0f));
    }

    // Black with the depth buffer at z.
    void Clear(float z = 1.0f) { m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, z, 0); }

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
