// The scene: its lists and their order, the fixed drawing order with the fog
// and light each step sees, culling, the overlays, blob shadows and the
// caustics coordinates.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "game/engine/FOG_DESC.hpp"
#include "game/engine/Ground.hpp"
#include "game/engine/ParticleRenderer.hpp"
#include "game/engine/Scene.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/engine/SceneTestSupport.hpp"

namespace {

using enginetest::DRAW_RECORD;
using enginetest::GroundOf;
using enginetest::RecordingEntity;
using enginetest::RecordingMaterialEntity;
using enginetest::RecordingTextEntity;

// Runs scenes against recording entities and a small device target. Registration sorts entities
// into lists, drawing goes through the lists in a fixed order, and the recorders note the order
// together with the fog and light in force at that moment. Overlays, shadows and screen particles
// are checked by the draw call and triangle counters and by single pixels. DrawFrame resets the
// counters just before the scene draws, so a test reads them straight after it. Tests that look at
// pixels or culling first aim the camera with LookDown or their own orbit.
class SceneTest : public enginetest::SceneTestFixture {
protected:
    // The base set-up comes first because the materials name a texture and need the engine
    // running.
    void SetUp() override
    {
        SceneTestFixture::SetUp();
        m_Opaque = AddMaterial(Material::CreateTextured(L"Sand", false, true));
        m_Blended = AddMaterial(Material::CreateBlended(L"Sand", false, true, BLEND_NORMAL));
    }

    // A camera high above (4, 0, 4), looking down along +Z.
    static void LookDown(Scene& scene)
    {
        // The orbit's target is also where MakeEntity puts its entities, so an entity is in the
        // middle of the view until a test moves it.
        scene.Rig.SetOrbit({4.0f, 0.0f, 4.0f}, 1.2f, 0.0f, 12.0f, 0.5f, 100.0f, 0.9599311f, 4.0f / 3.0f);
    }

    // With no second material the entity has one part. All entities made here write to the same
    // record list, which is what makes their drawing order comparable.
    std::unique_ptr<RecordingMaterialEntity> MakeEntity(Material* first, Material* second = nullptr)
    {
        Material* materials[2] = {first, second};
        auto entity = std::make_unique<RecordingMaterialEntity>(materials, second != nullptr ? 2 : 1, &m_Draws);
        entity->Radius = 0.5f;
        entity->Position = {4.0f, 0.0f, 4.0f};
        return entity;
    }

    // The counters are set to 0 after the clear and right before Draw, so they hold only what the
    // scene itself submits. The default clear colour is black, which pixel checks have to tell
    // apart from drawn black.
    void DrawFrame(Scene& scene, D3DCOLOR clear = 0xFF000000)
    {
        ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0), D3D_OK);
        ASSERT_EQ(frame::Dev->BeginScene(), D3D_OK);
        frame::g_DrawCalls = 0;
        frame::g_Triangles = 0;
        scene.Draw();
        ASSERT_EQ(frame::Dev->EndScene(), D3D_OK);
    }

    // Entries are added in the order of the draws and are not emptied by DrawFrame, so a test that
    // compares the whole list has to draw a single frame.
    std::vector<DRAW_RECORD> m_Draws;
    Material* m_Opaque = nullptr;
    Material* m_Blended = nullptr;
};

// Follows the texture locks through construction, destruction and a failed construction, and
// compares a scene that has a sea floor with one that has none.
TEST_F(SceneTest, ConstructionNeedsTheOverlayTexturesAndFindsTheShadow)
{
    {
        GROUND_DESC desc = GroundOf(8, 8);
        Scene scene(&desc, nullptr, 304);
        EXPECT_NE(scene.GetGround(), nullptr);
        EXPECT_TRUE(scene.AreShadowsOn());
        // One lock was there before the scene, and the scene with a sea floor adds its own.
        // Leaving the block destroys the scene and the count falls back to 1.
        EXPECT_EQ(m_ShadowTexture->GetLockCount(), 2);
        EXPECT_EQ(scene.GetGroundHeight(2.0f, 3.0f), scene.GetGround()->GetHeight(2.0f, 3.0f));
        // The ground seed reaches the sea floor.
        EXPECT_EQ(scene.GetGround()->GetHeights(), Ground(desc, 304).GetHeights());
        EXPECT_NEAR(scene.GetLight().Direction.y, -0.7732447f, 1e-6f);
        EXPECT_EQ(scene.GetMaterial().Diffuse.a, 1.0f);
    }
    EXPECT_EQ(m_ShadowTexture->GetLockCount(), 1);
    {
        // Without a sea floor no shadows, and height 0 everywhere.
        Scene scene(nullptr, nullptr, 123);
        EXPECT_FALSE(scene.AreShadowsOn());
        EXPECT_EQ(scene.GetGroundHeight(2.0f, 3.0f), 0.0f);
        RecordingEntity entity(&m_Draws);
        // Without ground there is nothing for a shadow to lie on, so the request is dropped and no
        // size is stored.
        scene.SetShadow(&entity, 1.0f);
        EXPECT_TRUE(scene.GetShadowSizes().empty());
    }
    // Gives back the lock held from outside the scene before the texture is deleted; the pointer
    // is then cleared because its object is gone.
    m_CausticsTexture->Unlock();
    delete m_CausticsTexture;
    m_CausticsTexture = nullptr;
    const auto messages = gametest::ErrorMessages([] { Scene(nullptr, nullptr, 123); });
    ASSERT_FALSE(messages.empty());
    // Only the first message is examined, and only for the texture's name, so the rest of the
    // wording may change.
    EXPECT_NE(messages.front().find(L"Caustics"), std::wstring::npos);
    // The failed construction must not leave a shadow lock behind.
    EXPECT_EQ(m_ShadowTexture->GetLockCount(), 1);
}

// One blended part is enough to put a material entity in the blended list, even when its first
// part is opaque. Entities without materials join that list too, and text entities have their own.
TEST_F(SceneTest, EntitiesGoToTheListOfTheirKindOnce)
{
    Scene scene(nullptr, nullptr, 123);
    auto opaque = MakeEntity(m_Opaque);
    auto secondBlended = MakeEntity(m_Opaque, m_Blended);
    RecordingEntity particles(&m_Draws);
    RecordingTextEntity text(&m_Draws);
    for (Entity* e : {static_cast<Entity*>(opaque.get()), static_cast<Entity*>(secondBlended.get()),
                      static_cast<Entity*>(&particles), static_cast<Entity*>(&text)}) {
        // The second registration of the same entity must change nothing; a duplicate would be
        // updated and drawn twice.
        scene.RegisterEntity(e);
        scene.RegisterEntity(e);
    }
    EXPECT_EQ(scene.GetOpaqueEntities(), (std::vector<Entity*>{opaque.get()}));
    EXPECT_EQ(scene.GetBlendedEntities(), (std::vector<Entity*>{secondBlended.get(), &particles}));
    EXPECT_EQ(scene.GetTextEntities(), (std::vector<Entity*>{&text}));

    // Updates reach the opaque and blended lists, not the text list.
    scene.Update();
    EXPECT_EQ(opaque->Record.Updates, 1);
    EXPECT_EQ(secondBlended->Record.Updates, 1);
    EXPECT_EQ(particles.Record.Updates, 1);
    EXPECT_EQ(text.Record.Updates, 0);

    // Recording starts here, so the log covers only the removals. The first round finds all four
    // entities and must stay quiet.
    gametest::LogRecorder log;
    for (Entity* e : {static_cast<Entity*>(opaque.get()), static_cast<Entity*>(secondBlended.get()),
                      static_cast<Entity*>(&particles), static_cast<Entity*>(&text)})
        scene.UnregisterEntity(e);
    EXPECT_TRUE(scene.GetOpaqueEntities().empty());
    EXPECT_TRUE(scene.GetBlendedEntities().empty());
    EXPECT_TRUE(scene.GetTextEntities().empty());
    EXPECT_TRUE(log.Messages.empty());
    // Unknown: quiet for material entities, logged for the others.
    scene.UnregisterEntity(opaque.get());
    EXPECT_TRUE(log.Messages.empty());
    scene.UnregisterEntity(&particles);
    scene.UnregisterEntity(&text);
    // Two messages for three failed removals: the opaque entity adds none, and the particles and
    // the text add one each.
    ASSERT_EQ(log.Messages.size(), 2u);
    EXPECT_EQ(log.Messages[0].Level, common::LOG_ERROR);
    EXPECT_EQ(log.Messages[1].Text, L"Scene::UnregisterEntity: Entity not found.");
}

// The keys count in the order listed below, so an earlier one outweighs all the later ones. An
// unlit two-sided material therefore stands behind a lit, one-sided, alpha-tested one.
TEST_F(SceneTest, TheOpaqueListIsSortedByRenderState)
{
    // A second texture lets two materials differ in nothing else, which is the only way to reach
    // the last key.
    AddTexture(L"Other", {1, 1, {0xFFFFFFFF}});
    // Each a step further down the order: lit, two-sided, alpha threshold, texture.
    Material* order[] = {
        AddMaterial(Material::CreateTextured(L"Sand", true, true)),
        AddMaterial(Material::CreateTextured(L"Sand", false, true)),
        AddMaterial(Material::CreateAlphaTested(L"Sand", false, true, 128)),
        AddMaterial(Material::CreateTextured(L"Sand", true, false)),
        AddMaterial(Material::CreateTextured(L"Other", false, false)),
        AddMaterial(Material::CreateTextured(L"Sand", false, false)),
    };
    // The two last differ by texture alone; their order is the textures' identity.
    if (std::less<const res::D3dTexture*>()(order[5]->Texture, order[4]->Texture))
        std::swap(order[4], order[5]);
    Scene scene(nullptr, nullptr, 123);
    std::vector<std::unique_ptr<RecordingMaterialEntity>> entities;
    // Neither this order nor its reverse is the sorted one, so a list that merely keeps or
    // reverses registration order fails.
    for (int i : {3, 5, 0, 4, 2, 1})
        entities.push_back(MakeEntity(order[i]));
    for (auto& e : entities)
        scene.RegisterEntity(e.get());
    // Stops the test before the loop indexes a list that is too short.
    ASSERT_EQ(scene.GetOpaqueEntities().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<MaterialEntity*>(scene.GetOpaqueEntities()[i])->GetPartMaterial(0), order[i]) << i;
}

// Puts one entity of each situation into a single frame. Opaque entities come first, blended ones
// and particles follow from far to near, and text is last; invisible and culled entities leave no
// record.
TEST_F(SceneTest, TheFixedDrawingOrderWithFogAndLight)
{
    // With ground present the scene also has to put its own light back before the entities, which
    // the light check below relies on.
    GROUND_DESC desc = GroundOf(8, 8);
    Scene scene(&desc, nullptr, 1);
    LookDown(scene);
    FOG_DESC fog;
    fog.Mode = D3DFOG_LINEAR;
    scene.SetFog(fog);
    // The eye is on the low-Z side, so Z of 6, 5 and 2 means farthest first. The near entity is
    // registered before the far one, so registration order would give the wrong result.
    auto near = MakeEntity(m_Blended);
    near->Position = {4.0f, 0.0f, 2.0f};
    auto far = MakeEntity(m_Blended);
    far->Position = {4.0f, 0.0f, 6.0f};
    auto opaque = MakeEntity(m_Opaque);
    RecordingEntity particles(&m_Draws);
    // Between the two blended entities in depth, so the particles have to be sorted together with
    // them and not drawn as a group before or after.
    particles.Position = {4.0f, 0.0f, 5.0f};
    RecordingTextEntity text(&m_Draws);
    // Off screen: the text entity is drawn all the same, no other entity is.
    text.Position = {500.0f, 0.0f, 4.0f};
    auto culled = MakeEntity(m_Opaque);
    culled->Position = {500.0f, 0.0f, 4.0f};
    // Stands in the middle of the view, so only its flag can keep it from being drawn.
    auto hidden = MakeEntity(m_Opaque);
    hidden->Visible = false;
    // A scale of 0 leaves the centre alone to be tested.
    auto point = MakeEntity(m_Opaque);
    point->Scale = 0.0f;
    point->Position = {4.0f, 0.0f, 3.0f};
    auto pointOutside = MakeEntity(m_Opaque);
    pointOutside->Scale = 0.0f;
    // From x = 500 an unscaled radius of 1000 would reach into the view. Multiplied by the scale
    // of 0 it becomes 0 and the entity is culled.
    pointOutside->Radius = 1000.0f;
    pointOutside->Position = {500.0f, 0.0f, 3.0f};
    for (Entity* e : {static_cast<Entity*>(&text), static_cast<Entity*>(near.get()), static_cast<Entity*>(&particles),
                      static_cast<Entity*>(far.get()), static_cast<Entity*>(culled.get()),
                      static_cast<Entity*>(hidden.get()), static_cast<Entity*>(opaque.get()),
                      static_cast<Entity*>(point.get()), static_cast<Entity*>(pointOutside.get())})
        scene.RegisterEntity(e);

    DrawFrame(scene);
    const std::vector<const Entity*> expected{opaque.get(), point.get(), far.get(), &particles, near.get(), &text};
    // Six of the nine registered entities are drawn; the culled, the hidden and the outside point
    // are missing.
    ASSERT_EQ(m_Draws.size(), expected.size());
    // Opaque entities in their sorted list's order, whichever of the equal two comes first.
    EXPECT_TRUE((m_Draws[0].Drawn == opaque.get() && m_Draws[1].Drawn == point.get()) ||
                (m_Draws[0].Drawn == point.get() && m_Draws[1].Drawn == opaque.get()));
    // Starts at 2 because the two opaque entities share a material and may come in either order.
    for (std::size_t i = 2; i < expected.size(); ++i)
        EXPECT_EQ(m_Draws[i].Drawn, expected[i]) << i;
    for (const DRAW_RECORD& record : m_Draws) {
        EXPECT_EQ(record.FogEnabled, static_cast<DWORD>(TRUE));
        // The scene's light, not the ground's.
        EXPECT_FLOAT_EQ(record.Light.Diffuse.r, 0.8f);
        EXPECT_FLOAT_EQ(record.Light.Ambient.r, 0.2f);
    }
    // Preset to TRUE so that the check can pass only if the device reports fog as off.
    DWORD fogAfter = TRUE;
    frame::Dev->GetRenderState(D3DRS_FOGENABLE, &fogAfter);
    EXPECT_EQ(fogAfter, static_cast<DWORD>(FALSE));
    // The hidden entity is still updated.
    scene.Update();
    EXPECT_EQ(hidden->Record.Updates, 1);
}

// An overlay is drawn only if its colour has some alpha and, for the two textured ones, its switch
// is on. The caustics texture shows as blue here and the fog texture as green, so the centre pixel
// tells which layer ended on top.
TEST_F(SceneTest, OverlaysBlendOverTheSceneWhenSwitchedOnAndColoured)
{
    Scene scene(nullptr, nullptr, 123);
    LookDown(scene);
    // The defaults draw no overlay.
    DrawFrame(scene);
    // The scene has no ground and no entities, so any call counted in this test is an overlay.
    EXPECT_EQ(frame::g_DrawCalls, 0u);

    const struct {
        std::uint32_t Caustics, FogTexture, Overlay;
        bool CausticsOn, FogTextureOn;
        std::uint32_t Draws;
        // The centre pixel over black. A fog texture colour of 80FFFFFF blends green at about half
        // strength, 255 * 128 / 255 = 128, hence 008000.
        D3DCOLOR Centre;
    } cases[] = {
        {0x00FFFFFF, 0x00FFFFFF, 0x80FF0000, true, true, 1, 0xFF800000},
        {0xFFFFFFFF, 0x00FFFFFF, 0x00000000, true, true, 1, 0xFF0000FF},
        {0xFFFFFFFF, 0x00FFFFFF, 0x00000000, false, true, 0, 0xFF000000},
        {0x00FFFFFF, 0x80FFFFFF, 0x00000000, true, true, 1, 0xFF008000},
        {0x00FFFFFF, 0x80FFFFFF, 0x00000000, true, false, 0, 0xFF000000},
        // Caustics, then the fog texture, then the flat colour over both.
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000, true, true, 3, 0xFFFF0000},
        {0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, true, true, 2, 0xFF00FF00},
    };
    for (const auto& c : cases) {
        scene.CausticsColor = c.Caustics;
        scene.FogTextureColor = c.FogTexture;
        scene.OverlayColor = c.Overlay;
        scene.CausticsOn = c.CausticsOn;
        scene.FogTextureOn = c.FogTextureOn;
        DrawFrame(scene);
        EXPECT_EQ(frame::g_DrawCalls, c.Draws) << std::hex << c.Caustics << " " << c.FogTexture << " " << c.Overlay;
        // An overlay is one quad, so three layers make 6 triangles.
        EXPECT_EQ(frame::g_Triangles, 2 * c.Draws);
        const D3DCOLOR centre = Pixel(32, 24);
        // Compares blue, green and red in turn and leaves the alpha out. The tolerance of 2 allows
        // for rounding in the blend.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(static_cast<int>((centre >> shift) & 0xFF), static_cast<int>((c.Centre >> shift) & 0xFF), 2)
                << std::hex << centre << " instead of " << c.Centre;
    }
}

// Takes the textures away while the scene is alive, first by unloading one and then by deleting
// both. Drawing must go on with whatever is left.
TEST_F(SceneTest, AnOverlayTextureGoneIsSkipped)
{
    Scene scene(nullptr, nullptr, 123);
    LookDown(scene);
    scene.CausticsColor = 0xFFFFFFFF;
    scene.FogTextureColor = 0xFFFFFFFF;
    m_FogTexture->Unlock();
    // Unloading takes the contents but leaves the object, so a scene that only checked for the
    // object would still try to draw it.
    res::IResource::Unload(m_FogTexture);
    DrawFrame(scene);
    EXPECT_EQ(frame::g_DrawCalls, 1u);
    // Blue is the caustics layer alone; the fog texture, had it been drawn over it, would have
    // made the pixel green.
    EXPECT_EQ(Pixel(32, 24), 0xFF0000FFu);
    delete m_FogTexture;
    m_FogTexture = nullptr;
    m_CausticsTexture->Unlock();
    delete m_CausticsTexture;
    m_CausticsTexture = nullptr;
    // Both objects are deleted by now, so this frame also shows that the scene does not hold on to
    // a dead texture.
    DrawFrame(scene);
    EXPECT_EQ(frame::g_DrawCalls, 0u);
}

// An entity has at most one size: setting it again replaces it, and a size of zero or less removes
// it.
TEST_F(SceneTest, ShadowsComeAndGoWithTheirSizes)
{
    GROUND_DESC desc = GroundOf(8, 8);
    Scene scene(&desc, nullptr, 1);
    auto entity = MakeEntity(m_Opaque);
    scene.RegisterEntity(entity.get());
    scene.SetShadow(entity.get(), 0.5f);
    // Goes over the existing 0.5, so the result has to be 0.75 and not the first value or the sum.
    scene.SetShadow(entity.get(), 0.75f);
    EXPECT_EQ(scene.GetShadowSizes().at(entity.get()), 0.75f);
    scene.SetShadow(entity.get(), 0.0f);
    EXPECT_TRUE(scene.GetShadowSizes().empty());
    scene.SetShadow(entity.get(), 0.5f);
    scene.SetShadow(entity.get(), -1.0f);
    EXPECT_TRUE(scene.GetShadowSizes().empty());
    scene.SetShadow(entity.get(), 0.5f);
    scene.RemoveShadow(entity.get());
    EXPECT_TRUE(scene.GetShadowSizes().empty());
    scene.SetShadow(entity.get(), 0.5f);
    // Sizes are keyed by the entity's address, so an entry that outlived its registration could
    // refer to a destroyed entity.
    scene.UnregisterEntity(entity.get());
    EXPECT_TRUE(scene.GetShadowSizes().empty());
}

// Counts shadows as the triangles that a frame has beyond the bare ground, two for each shadow.
TEST_F(SceneTest, AtMostSixteenShadowsOfVisibleCasters)
{
    GROUND_DESC desc = GroundOf(8, 8);
    // Flat ground without debris keeps the rest of the frame simple, and the first frame, drawn
    // before there are any casters, gives the baseline to subtract.
    desc.MinY = desc.MaxY = 0.0f;
    desc.DebrisTexture.clear();
    Scene scene(&desc, nullptr, 1);
    LookDown(scene);
    DrawFrame(scene);
    const std::uint32_t groundTriangles = frame::g_Triangles;
    std::vector<std::unique_ptr<RecordingMaterialEntity>> casters;
    const struct {
        int Casters;
        bool Hidden, Outside;
        std::uint32_t Shadows;
    } cases[] = {{3, false, false, 3}, {17, false, false, 16}, {20, false, false, 16},
                 {3, true, false, 2},  {3, false, true, 2},    {0, false, false, 0}};
    // For 20 casters the difference is 32 triangles, not 40, because of the limit of 16. With
    // three casters, one of them hidden or off screen, it is 4.
    for (const auto& c : cases) {
        // The scene keeps plain pointers, so the old casters have to leave it before clear
        // destroys them. Unregistering also drops their shadow sizes.
        for (auto& e : casters)
            scene.UnregisterEntity(e.get());
        casters.clear();
        for (int i = 0; i < c.Casters; ++i) {
            casters.push_back(MakeEntity(m_Opaque));
            // Rows of ten, 0.4 apart in X with the next row one unit further in Z, which keeps up
            // to 20 casters in view. Caster 16, for example, stands at X 2.4 and Z 3.
            casters.back()->Position = {0.4f * static_cast<float>(i % 10), 0.0f, 2.0f + static_cast<float>(i / 10)};
            scene.RegisterEntity(casters.back().get());
            scene.SetShadow(casters.back().get(), 0.2f);
        }
        // Safe to index because the cases that hide or move a caster have three of them.
        if (c.Hidden)
            casters[0]->Visible = false;
        if (c.Outside)
            casters[0]->Position = {500.0f, 0.0f, 0.0f};
        DrawFrame(scene);
        EXPECT_EQ(frame::g_Triangles - groundTriangles, 2 * c.Shadows) << c.Casters;
    }
}

// Compares the same view without and with the shadow, so that the black found in the second frame
// can be put down to the blob.
TEST_F(SceneTest, AShadowLiesJustAboveFlatGround)
{
    GROUND_DESC desc = GroundOf(8, 8);
    desc.MinY = desc.MaxY = 0.0f;
    desc.DebrisTexture.clear();
    Scene scene(&desc, nullptr, 1);
    // Straight down from above: the black blob covers the middle of the sand,
    // which the ground at height 0 would hide were the blob not above it.
    scene.Rig.SetOrbit({4.0f, 0.0f, 4.0f}, 1.5f, 0.0f, 8.0f, 0.5f, 100.0f, 0.9599311f, 4.0f / 3.0f);
    auto entity = MakeEntity(m_Opaque);
    scene.RegisterEntity(entity.get());
    DrawFrame(scene);
    // The clear colour is black as well, so this first proves that sand covers the centre.
    EXPECT_NE(Pixel(32, 24), 0xFF000000u);
    scene.SetShadow(entity.get(), 1.0f);
    DrawFrame(scene);
    EXPECT_EQ(Pixel(32, 24), 0xFF000000u);
    // A corner pixel keeps its colour, which shows that the shadow is limited in size and the
    // ground is still drawn.
    EXPECT_NE(Pixel(2, 2), 0xFF000000u);
}

// The function is static and gets position, yaw and time as arguments, so no scene is needed.
// Coordinates may leave the range 0 to 1, as in 2.0 or -0.5; they are not wrapped.
TEST_F(SceneTest, CausticsCoordinatesScrollTurnAndRipple)
{
    const struct {
        float X, Z, Yaw, Time;
        float Uv[4][2];
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}},
        // 0.1 across and 0.05 along per world unit.
        {10.0f, 4.0f, 0.0f, 0.0f, {{1.0f, 0.8f}, {1.0f, -0.2f}, {2.0f, -0.2f}, {2.0f, 0.8f}}},
        // A quarter turn: p = -z, q = x.
        {10.0f, 4.0f, 1.5707964f, 0.0f, {{-0.4f, 0.5f}, {-0.4f, -0.5f}, {0.6f, -0.5f}, {0.6f, 0.5f}}},
        // At T = 5 pi the rates 0.4, 0.3, 0.5 and 0.2 give sin 2 pi, 1.5 pi, 2.5 pi and pi.
        {0.0f, 0.0f, 0.0f, 15.707963f, {{0.0f, 0.9f}, {0.0f, 0.1f}, {1.0f, 0.1f}, {0.9f, 1.0f}}},
    };
    // Position 10, 4 adds 1 to u and takes 0.2 from v. In the last case the sines are 0, -1, 1 and
    // 0, and the ripple is 0.1 deep: v of corner 0 goes from 1 to 0.9, v of corner 1 from 0 to
    // 0.1, and u of corner 3 from 1 to 0.9.
    for (const auto& c : cases) {
        const CAUSTICS_COORDS coords = Scene::GetCausticsCoords(c.X, c.Z, c.Yaw, c.Time);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(coords.uv[k][0], c.Uv[k][0], 1e-5f) << c.Time << " corner " << k;
            EXPECT_NEAR(coords.uv[k][1], c.Uv[k][1], 1e-5f) << c.Time << " corner " << k;
        }
    }
}

// The scene has no ground, no entities and no coloured overlay, so the counters show the screen
// particles alone.
TEST_F(SceneTest, ScreenParticlesFollowTheirSwitch)
{
    AddTexture(L"Dot", {1, 1, {0xFFFFFFFF}});
    PARTICLE_DESC desc;
    desc.TextureName = L"Dot";
    desc.Count = 3;
    desc.Period = 1000.0f;
    Scene scene(nullptr, new ParticleRenderer(desc), 123);
    LookDown(scene);
    DrawFrame(scene);
    EXPECT_EQ(frame::g_DrawCalls, 1u);
    // Three particles in one call count as three primitives, one for each point.
    EXPECT_EQ(frame::g_Triangles, 3u);
    // The switch is read at drawing time, so the same scene stops drawing its particles in the
    // next frame without being rebuilt.
    scene.ScreenParticlesOn = false;
    DrawFrame(scene);
    EXPECT_EQ(frame::g_DrawCalls, 0u);
}

} // namespace
