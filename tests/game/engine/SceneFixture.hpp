// The underwater test scene the engine's pictures are taken of: a camera
// orbiting a sandy floor with swaying skinned stalks, the engine's light and
// material, linear fog, drawn in the engine's order (opaque entities, then
// the others back to front). Further entities join through m_Entities.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "Common/Frustum.hpp"
#include "Common/MathVector.hpp"
#include "game/engine/CameraRig.hpp"
#include "game/engine/Entity.hpp"
#include "game/engine/FOG_DESC.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "tests/game/PictureCompare.hpp"
#include "tests/game/engine/EngineFixture.hpp"
#include "tests/game/engine/TestMeshes.hpp"

namespace enginetest {

// A checkerboard of two colours, cells of one texel.
inline restest::IMAGE Checker(UINT size, D3DCOLOR a, D3DCOLOR b)
{
    restest::IMAGE image{size, size, {}};
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x)
            image.Pixels.push_back(((x + y) & 1) != 0 ? a : b);
    return image;
}

class SceneFixture : public EngineFixture {
protected:
    static constexpr UINT PictureWidth = 160;
    static constexpr UINT PictureHeight = 120;
    static constexpr D3DCOLOR Water = 0xFF103048;

    void SetUp() override
    {
        // The pictures are larger than the device tests' back buffer; the
        // reset comes before any default-pool buffer exists.
        restest::DeviceFixture::SetUp();
        D3DPRESENT_PARAMETERS p = ::DeviceFixture::WindowedParams(PictureWidth, PictureHeight);
        ASSERT_EQ(frame::Dev->Reset(&p), D3D_OK);
        StartEngine();

        m_Rig.SetOrbit({0.0f, 1.0f, 0.0f}, 0.25f, 0.5f, 4.5f, 0.5f, 30.0f, 0.9599311f,
                       static_cast<float>(PictureWidth) / PictureHeight);
        m_Fog.Mode = D3DFOG_LINEAR;
        m_Fog.Color = Water;
        m_Fog.Start = 4.0f;
        m_Fog.End = 14.0f;
        m_Light.Type = D3DLIGHT_DIRECTIONAL;
        m_Light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
        m_Light.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        m_Light.Direction = {0.3866223f, -0.7732447f, 0.5026090f};
        m_Material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        m_Material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    }

    void TearDown() override
    {
        m_Entities.clear();
        m_Owned.clear();
        m_Materials.clear();
        EngineFixture::TearDown();
    }

    // The floor and three stalks at rising distances, each at its own point of the sway.
    void BuildUnderwaterScene()
    {
        AddTexture(L"Sand", Checker(8, 0xFFC8B078, 0xFFA89060));
        AddTexture(L"Stalk", Checker(4, 0xFF40A060, 0xFF207040));
        m_Materials.emplace_back(Material::CreateTextured(L"Sand", true, true));
        m_Materials.emplace_back(Material::CreateTextured(L"Stalk", false, true));
        res::QMesh* floor = AddMesh(L"Floor", FloorMesh(8.0f, 8.0f));
        res::QMesh* stalk = AddMesh(L"StalkMesh", StalkMesh(9, 10, 2.0f, 0.25f));
        Own(std::make_unique<MeshEntity>(floor, m_Materials[0].get()));
        const float places[3][3] = {{0.0f, 0.0f, 0.0f}, {1.8f, 0.0f, 2.5f}, {-2.2f, 0.0f, 6.0f}};
        for (int i = 0; i < 3; ++i) {
            auto entity = std::make_unique<MeshEntity>(stalk, m_Materials[1].get());
            entity->Position = {places[i][0], places[i][1], places[i][2]};
            entity->SetAnimation(0, ANIM_LOOPED, 1.0f + 0.25f * i);
            Own(std::move(entity));
        }
    }

    void Own(std::unique_ptr<Entity> entity)
    {
        m_Entities.push_back(entity.get());
        m_Owned.push_back(std::move(entity));
    }

    // Every entity's update, as the scene's update calls them.
    void UpdateScene()
    {
        for (Entity* entity : m_Entities)
            entity->Update();
    }

    // One frame of the scene, in the engine scene's drawing order.
    void DrawScene()
    {
        IDirect3DDevice9* dev = frame::Dev;
        ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, Water, 1.0f, 0), D3D_OK);
        ASSERT_EQ(dev->BeginScene(), D3D_OK);
        m_Fog.Apply();
        for (D3DSAMPLERSTATETYPE s : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
            dev->SetSamplerState(0, s, D3DTEXF_LINEAR);
        dev->SetMaterial(&m_Material);
        Camera& camera = m_Rig.GetCamera();
        SetMatrix(D3DTS_VIEW, camera.GetViewMatrix());
        SetMatrix(D3DTS_PROJECTION, camera.GetProjectionMatrix());
        dev->SetLight(0, &m_Light);
        dev->LightEnable(0, TRUE);
        dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        dev->SetRenderState(D3DRS_AMBIENT, 0);
        dev->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        const common::FRUSTUM& frustum = camera.GetFrustumPlanes();
        auto shown = [&](Entity* e) {
            return e->Visible && common::SphereInFrustum(e->Position, e->Radius * e->Scale, frustum);
        };
        std::vector<Entity*> later;
        for (Entity* entity : m_Entities) {
            auto* material = dynamic_cast<MaterialEntity*>(entity);
            if (material != nullptr && !material->HasBlendedMaterial()) {
                if (shown(entity))
                    entity->Draw(nullptr);
            } else if (shown(entity)) {
                later.push_back(entity);
            }
        }
        const common::VEC3 eye = camera.GetEye();
        auto distance = [&](const Entity* e) {
            const common::VEC3 d = e->Position - eye;
            return common::Dot(d, d);
        };
        std::sort(later.begin(), later.end(), [&](Entity* a, Entity* b) { return distance(a) > distance(b); });
        for (Entity* entity : later)
            entity->Draw(nullptr);
        dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
        ASSERT_EQ(dev->EndScene(), D3D_OK);
    }

    CameraRig m_Rig;
    FOG_DESC m_Fog;
    D3DLIGHT9 m_Light{};
    D3DMATERIAL9 m_Material{};
    std::vector<Entity*> m_Entities;
    std::vector<std::unique_ptr<Entity>> m_Owned;
    std::vector<std::unique_ptr<Material>> m_Materials;
};

} // namespace enginetest
