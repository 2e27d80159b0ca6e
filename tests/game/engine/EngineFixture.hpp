// A device with the resource manager, the engine buffers and a running game
// clock; textures and meshes written into the test's game data; a frame begun
// with a plain camera and the per-frame states the engine's scene sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <d3d9.h>

#include "Common/MathMatrix.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/QMesh.hpp"
#include "tests/game/res/MeshTestSupport.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace enginetest {

using meshtest::MeshFile;

// A quad of two triangles facing -Z (towards a camera looking along +Z) in
// the plane z, from (x0, y0) to (x1, y1), as one subset.
inline void AddQuad(MeshFile& mesh, float x0, float y0, float x1, float y1, float z)
{
    const auto first = static_cast<std::uint16_t>(mesh.Vertices.size());
    const auto triangle = static_cast<std::uint16_t>(mesh.Indices.size() / 3);
    const float corners[4][4] = {{x0, y0, 0, 1}, {x0, y1, 0, 0}, {x1, y1, 1, 0}, {x1, y0, 1, 1}};
    for (const auto& c : corners) {
        meshtest::VERTEX v;
        v.Position = {c[0], c[1], z};
        v.Normal = {0.0f, 0.0f, -1.0f};
        v.U = c[2];
        v.V = c[3];
        v.Bones[0] = v.Bones[1] = 1;
        mesh.Vertices.push_back(v);
    }
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
        mesh.Indices.push_back(static_cast<std::uint16_t>(first + i));
    mesh.Subsets.push_back({triangle, 2, first, 4, "quad", ""});
}

class EngineFixture : public restest::DeviceFixture {
protected:
    void SetUp() override
    {
        restest::DeviceFixture::SetUp();
        StartEngine();
    }

    // The engine buffers made, the game clock running from 0.
    void StartEngine()
    {
        MainConfig::Instance().GetConfig().ReadFromString(L"Engine { AnimQuality = 2 }");
        g_EngineBuffers = new EngineBuffers();
        g_GameTimer = FrameTimer();
        g_GameTimer.Resume();
        g_GameTimer.Step(0.0f);
        frame::g_DrawCalls = 0;
        frame::g_Triangles = 0;
    }

    void TearDown() override
    {
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        MainConfig::Instance().GetConfig().Clear();
        g_GameTimer = FrameTimer();
        restest::DeviceFixture::TearDown();
    }

    // A texture resource of an image written into the game data.
    res::D3dTexture* AddTexture(const std::wstring& name, const restest::IMAGE& image)
    {
        const std::string file = std::string(name.begin(), name.end()) + ".tga";
        WriteFile(file, restest::EncodeTga(image));
        return new res::D3dTexture(name, L"", std::wstring(file.begin(), file.end()), true, 0, D3DFMT_UNKNOWN);
    }

    res::QMesh* AddMesh(const std::wstring& name, const MeshFile& mesh)
    {
        const std::string file = std::string(name.begin(), name.end()) + ".qmsh";
        WriteFile(file, mesh.Bytes());
        return new res::QMesh(name, L"", std::wstring(file.begin(), file.end()));
    }

    static void SetMatrix(D3DTRANSFORMSTATETYPE state, const common::MATRIX& m)
    {
        frame::Dev->SetTransform(state, reinterpret_cast<const D3DMATRIX*>(&m));
    }

    // Cleared, the scene begun, the default state restored, an unlit view along
    // +Z from the origin whose plane z = 1 spans the whole back buffer.
    void BeginFrame(D3DCOLOR clear)
    {
        ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0), D3D_OK);
        ASSERT_EQ(frame::Dev->BeginScene(), D3D_OK);
        SetMatrix(D3DTS_VIEW, common::MatrixIdentity());
        SetMatrix(D3DTS_PROJECTION, common::MatrixPerspectiveFovLH(1.5707964f, 1.0f, 0.5f, 10.0f));
        frame::Dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        frame::Dev->SetRenderState(D3DRS_AMBIENT, 0);
        frame::Dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
        for (D3DSAMPLERSTATETYPE s : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
            frame::Dev->SetSamplerState(0, s, D3DTEXF_POINT);
    }

    void EndFrame() { ASSERT_EQ(frame::Dev->EndScene(), D3D_OK); }

    // One frame step of the game clock.
    static void Step(float seconds) { g_GameTimer.Step(seconds); }
};

} // namespace enginetest
