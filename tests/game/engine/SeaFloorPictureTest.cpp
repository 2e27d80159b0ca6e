// The whole scene as a picture at 1024 x 768: a noise sea floor with debris
// under fog, swaying stalks casting blob shadows, caustics over everything,
// compared with its reference.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/engine/FOG_DESC.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "tests/game/PictureCompare.hpp"
#include "tests/game/engine/GroundFixture.hpp"
#include "tests/game/engine/SceneFixture.hpp"
#include "tests/game/engine/TestMeshes.hpp"

namespace {

// Sets up a small scene in code, runs it for six frames of 0.1 s, draws it once and compares the
// back buffer with a stored reference. The fixture brings the device to the picture's size before
// it starts the engine, then computes the textures from formulas. The test body adds the fog, the
// material, the mesh and four entities. The scene lives only within the test body, while the
// fixture owns the entities and the material, so the entities are unregistered before the scene
// goes and freed in TearDown.
constexpr UINT PictureWidth = 1024;
constexpr UINT PictureHeight = 768;

// Alpha falling from the centre of a square to 0 at its edge, in one colour.
restest::IMAGE Blob(UINT size, D3DCOLOR color)
{
    restest::IMAGE image{size, size, {}};
    const float half = static_cast<float>(size) * 0.5f;
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x) {
            // Measured at the pixel's centre, which keeps the blob symmetric: with size 16, x = 0
            // gives -0.9375 and x = 15 gives 0.9375.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // The corners lie further out than 1 and would go negative, which must not reach the
            // cast to an unsigned type below. At size 16 the four middle pixels get about 0.91, an
            // alpha of 232.
            const float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            image.Pixels.push_back((static_cast<D3DCOLOR>(a * 255.0f) << 24) | (color & 0xFFFFFF));
        }
    return image;
}

// Bright bands crossing at a slant, the look of light through waves.
restest::IMAGE Ripples(UINT size)
{
    restest::IMAGE image{size, size, {}};
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x) {
            // The inner sine shifts each row by up to 2 radians, or 2.5 pixels, which makes the
            // bands wavy. Along a row they repeat about every 7.9 pixels.
            const float s = std::sin(static_cast<float>(x) * 0.8f + std::sin(static_cast<float>(y) * 0.4f) * 2.0f);
            // The negative half of the wave becomes alpha 0, the gaps between the bands.
            const auto v = static_cast<D3DCOLOR>(std::fmax(0.0f, s) * 255.0f);
            image.Pixels.push_back((v << 24) | 0xFFFFFF);
        }
    return image;
}

class SeaFloorPictureTest : public enginetest::EngineFixture {
protected:
    void SetUp() override
    {
        // Calls the device fixture directly and passes over EngineFixture::SetUp, to fit the reset
        // in before StartEngine. Direct3D 9 refuses a reset while resources in the default pool
        // are alive.
        restest::DeviceFixture::SetUp();
        D3DPRESENT_PARAMETERS p = ::DeviceFixture::WindowedParams(PictureWidth, PictureHeight);
        ASSERT_EQ(frame::Dev->Reset(&p), D3D_OK);
        StartEngine();
        AddTexture(L"Sand", enginetest::Checker(8, 0xFFC8B078, 0xFFA89060));
        AddTexture(L"Shells", Blob(16, 0xFFF0E8D8));
        AddTexture(L"Stalk", enginetest::Checker(4, 0xFF40A060, 0xFF207040));
        m_Held.push_back(AddTexture(L"Shadow", Blob(16, 0xFF000000)));
        m_Held.push_back(AddTexture(L"Caustics", Ripples(32)));
        m_Held.push_back(AddTexture(L"Fog", {1, 1, {0xFFFFFFFF}}));
        for (res::D3dTexture* t : m_Held)
            t->Lock();
    }

    void TearDown() override
    {
        // Entities first, as they were built with a pointer to the material; the engine goes last.
        m_Entities.clear();
        m_Material.reset();
        for (res::D3dTexture* t : m_Held)
            t->Unlock();
        EngineFixture::TearDown();
    }

    enginetest::GroundConstants m_Constants;
    std::vector<res::D3dTexture*> m_Held;
    std::unique_ptr<Material> m_Material;
    std::vector<std::unique_ptr<MeshEntity>> m_Entities;
};

TEST_F(SeaFloorPictureTest, DebrisShadowsAndCausticsUnderFog)
{
    GROUND_DESC desc = enginetest::GroundOf(16, 16);
    desc.DebrisCount = 0.3f;
    desc.DebrisMinSize = 0.15f;
    desc.DebrisMaxSize = 0.3f;
    desc.MinY = -0.6f;
    desc.MaxY = 0.6f;
    desc.OctaveCount = 4;
    Scene scene(&desc, nullptr, 102);
    // The cast makes the ratio 1.333; in whole numbers 1024 / 768 would be 1.
    scene.Rig.SetOrbit({8.0f, 0.0f, 6.0f}, 0.6f, 0.4f, 9.0f, 0.5f, 40.0f, 0.9599311f,
                       static_cast<float>(PictureWidth) / PictureHeight);
    FOG_DESC fog;
    // Linear fog is absent up to Start and complete from End on: at a distance of 14 it is (22 -
    // 14) / 16, half fog.
    fog.Mode = D3DFOG_LINEAR;
    fog.Color = 0xFF103048;
    fog.Start = 6.0f;
    fog.End = 22.0f;
    scene.SetFog(fog);
    scene.CausticsColor = 0x60A0E0FF;

    m_Material.reset(Material::CreateTextured(L"Stalk", false, true));
    res::QMesh* stalk = AddMesh(L"StalkMesh", enginetest::StalkMesh(9, 10, 2.0f, 0.25f));
    const float places[4][2] = {{7.0f, 6.0f}, {9.5f, 7.5f}, {6.0f, 9.0f}, {10.5f, 11.0f}};
    for (int i = 0; i < 4; ++i) {
        auto entity = std::make_unique<MeshEntity>(stalk, m_Material.get());
        entity->Position = {places[i][0], scene.GetGroundHeight(places[i][0], places[i][1]), places[i][1]};
        entity->Radius = 2.0f;
        entity->SetAnimation(0, ANIM_LOOPED, 1.0f + 0.25f * static_cast<float>(i));
        scene.RegisterEntity(entity.get());
        scene.SetShadow(entity.get(), 1.0f);
        // Moved last, since entity is null afterwards. The entity itself stays where it is when
        // the vector grows, so the pointer given to the scene remains good.
        m_Entities.push_back(std::move(entity));
    }
    for (int frame = 0; frame < 6; ++frame) {
        Step(0.1f);
        scene.Update();
    }
    // Cleared to the fog's colour, so fully fogged ground blends into the background.
    ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET, fog.Color, 1.0f, 0), D3D_OK);
    ASSERT_EQ(frame::Dev->BeginScene(), D3D_OK);
    scene.Draw();
    ASSERT_EQ(frame::Dev->EndScene(), D3D_OK);
    for (auto& entity : m_Entities)
        scene.UnregisterEntity(entity.get());

    const gametest::PICTURE picture = gametest::ReadBackBuffer(frame::Dev);
    ASSERT_EQ(picture.Width, PictureWidth);
    // The last argument comes to 1572, one in 500 of the 786432 pixels.
    EXPECT_TRUE(gametest::MatchesReference(picture, "engine_sea_floor", 8, picture.Pixels.size() / 500));
}

} // namespace
