// A loaded level as a picture at 800 x 600, drawn as the gameplay screen draws
// a frame: the scene (sea floor with debris, rock walls, weed, points, an
// attack, the teleport pair, the hero in its shield and two enemies), then the
// HUD through the canvas; compared with its reference.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MathVector.hpp"
#include "Common/Random.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/res/IResource.hpp"
#include "game/res/ResManager.hpp"
#include "tests/game/PictureCompare.hpp"
#include "tests/game/engine/TestMeshes.hpp"
#include "tests/game/gameplay/LevelFixture.hpp"

namespace {

// The reference picture has this size, so the same pair sets the device, the display settings and
// the camera's aspect ratio. A change here needs a new reference picture.
constexpr UINT PictureWidth = 800;
constexpr UINT PictureHeight = 600;

// Four equal pixels, so a mesh shows one flat colour whatever its texture coordinates and
// filtering are.
restest::IMAGE Plain(D3DCOLOR color)
{
    return {2, 2, std::vector<D3DCOLOR>(4, color)};
}

// Two colours in squares of the given size, 8 x 8 squares.
restest::IMAGE Checker(UINT square, D3DCOLOR a, D3DCOLOR b)
{
    // The side follows from the square: 4 gives a 32 x 32 image, 32 gives 256 x 256.
    restest::IMAGE image{square * 8, square * 8, {}};
    // Pixels are appended row by row from the top, so pixel (x, y) lands at y * Width + x. The
    // parity of the square's column plus row picks the colour: with square 4, pixel (0, 0) gives 0
    // and takes b, pixel (5, 2) gives 1 + 0 and takes a.
    for (UINT y = 0; y < image.Height; ++y)
        for (UINT x = 0; x < image.Width; ++x)
            image.Pixels.push_back(((x / square + y / square) % 2) != 0 ? a : b);
    return image;
}

// A box from (-h, 0, -h) to (h, height, h), each face one quad facing out.
enginetest::MeshFile Box(float h, float height)
{
    enginetest::MeshFile mesh;
    // The distance from the origin, which is the middle of the base and not of the box, to a top
    // corner. Box(0.35, 0.3) gives sqrt(0.245 + 0.09), about 0.58.
    mesh.Radius = std::sqrt(2.0f * h * h + height * height);
    mesh.Box = {{-h, 0.0f, -h}, {h, height, h}};
    struct FACE {
        common::VEC3 Normal, U, V;
    };
    // Four sides and the top; there is no bottom face, as the box stands on y = 0. In each row U x
    // V is the reverse of Normal, which gives all the faces the same winding seen from outside. A
    // new row must keep this or its face will wind the other way.
    const FACE faces[5] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const common::VEC3 centre{0.0f, height / 2.0f, 0.0f};
    const common::VEC3 half{h, height / 2.0f, h};
    // Multiplies component by component, which stretches the unit axes to the half sizes. For
    // Box(0.45, 0.35) the first face's first corner is (0, 0.175, 0) + (0, 0, -0.45) + (-0.45, 0,
    // 0) + (0, -0.175, 0) = (-0.45, 0, -0.45).
    const auto scale = [&half](const common::VEC3& v) {
        return common::VEC3{v.x * half.x, v.y * half.y, v.z * half.z};
    };
    for (const FACE& f : faces) {
        // Taken before the face's four vertices are added, so that its indices can be offset by
        // it: the second face starts at 4 and uses 4, 5, 6 and 4, 6, 7. Corners are not shared
        // between faces, because each face needs its own normal.
        const auto first = static_cast<std::uint16_t>(mesh.Vertices.size());
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners) {
            meshtest::VERTEX v;
            v.Position = centre + scale(f.Normal) + scale(f.U * c[0]) + scale(f.V * c[1]);
            v.Normal = f.Normal;
            // Maps -1..1 to 0..1. The second coordinate is turned over, so that the texture's top
            // row lies at the +V edge of the face.
            v.U = (c[0] + 1.0f) / 2.0f;
            v.V = (1.0f - c[1]) / 2.0f;
            v.Bones[0] = v.Bones[1] = 1;
            mesh.Vertices.push_back(v);
        }
        for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
            mesh.Indices.push_back(static_cast<std::uint16_t>(first + i));
    }
    // One subset covers the whole mesh: five faces give 30 indices, so 10 triangles, and 20
    // vertices.
    mesh.Subsets.push_back({0, static_cast<std::uint16_t>(mesh.Indices.size() / 3), 0,
                            static_cast<std::uint16_t>(mesh.Vertices.size()), "box", ""});
    return mesh;
}

// Prepares everything the picture depends on before the level is loaded: a device of the right
// size, the 2D globals, the level's text files and resources in plain colours. SetUp changes
// globals of the frame and gfx2d code, and TearDown puts them back before the base fixture cleans
// up.
class LevelPictureTest : public gameplaytest::LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this test the
        // code below would go on to use a device that may not exist.
        if (HasFatalFailure())
            return;
        // The picture's size, with the device reset as the application resets it.
        res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
        // Direct3D 9 refuses a Reset while resources of the default pool are alive, so the
        // resource manager is told of the loss before it and of the reset after it.
        D3DPRESENT_PARAMETERS p = ::DeviceFixture::WindowedParams(PictureWidth, PictureHeight);
        ASSERT_EQ(frame::Dev->Reset(&p), D3D_OK);
        res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
        // The default state the application saves once the device is ready,
        // which the scene and the canvas each restore first.
        ASSERT_EQ(frame::Dev->CreateStateBlock(D3DSBT_ALL, &frame::g_DefaultState), D3D_OK);
        // Saved before it is overwritten below, so that TearDown can restore it.
        m_Mode = frame::g_2DMode;
        frame::g_CurrentDisplaySettings.BackBufferWidth = PictureWidth;
        frame::g_CurrentDisplaySettings.BackBufferHeight = PictureHeight;
        frame::g_2DMode = frame::MODE_2D_PIXELS;
        frame::Setup2DProjection();
        // The fixture owns the canvas and the global only points at it, which is why TearDown
        // clears the global before it destroys the canvas.
        m_Canvas = std::make_unique<gfx2d::Canvas>();
        gfx2d::g_Canvas = m_Canvas.get();
        // The sizes, the colour and the text timing are fixed here because the reference picture
        // depends on these exact values.
        HUD_SCALING = 0.5f;
        HUD_MARGIN = 8.0f;
        HUD_TEXT_COLOR = 0xFFFFFF00;
        TEXT_ENTITY_TIME = 2.0f;
        TEXT_ENTITY_VEL = 20.0f;
        TEXT_ENTITY_HALF_CX = 12.0f;
        TEXT_ENTITY_HALF_CY = 12.0f;

        // LoadLevel reads these files in the test, so they must be written by then. Each Mesh and
        // Texture name in them must be one that AddColouredResources registers. The ' ' obstacle
        // puts weed on the map's one blank cell, (5, 2).
        WriteText("Titleset1/Titleset.dat",
                  L"Ground { Texture = \"Tex_Sand\" DebrisTexture = \"Tex_Shells\" DebrisCount = 0.5 "
                  L"DebrisMinSize = 0.2 DebrisMaxSize = 0.35 InnerTexScale = 0.5 OuterTexScale = 1 MinY = -0.2 "
                  L"MaxY = 0.2 OctaveCount = 2 OctavePersistence = 0.5 RaiseObstaclesOnHeightmap = true "
                  L"MeshDebrisCount = 0.3 }\n"
                  L"Fog { Mode = LINEAR Start = 8 End = 24 }\n"
                  L"Effects { FogColor = 0x20204060 CausticsColor = 0x30FFFFFF }\n"
                  L"AmbientColor = \"0.4, 0.4, 0.45\" LightColor = \"white\"\n"
                  L"Obstacles {\n"
                  L"  'R' { Angle = 0 Mesh = \"Msh_Rock\" Material = { Texture = \"Tex_Rock\" } }\n"
                  L"  ' ' { Angle = Random Mesh = \"Msh_Weed\" Material = { Texture = \"Tex_Weed\" } } }\n");
        WriteText("Titleset1/Level01.dat",
                  L"Width = 7 Height = 5 Time = 95 Items { Shield Life } Enemies { \"Crab\" \"Eel\" }");
        // The fixture's map with (2, 2) open, so the two enemies start on cells of their own.
        WriteText("Titleset1/Level01.map", L"R R R R R R R\r\n"
                                           L"R . . * . @ R\r\n"
                                           L"R S . . R   R\r\n"
                                           L"R @ . . . . R\r\n"
                                           L"R R R R R R R");
        // The old collection is deleted before the global takes the new one. The two names defined
        // here are those in the Enemies list of Level01.dat.
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = new EnemyTypeDefCollection;
        g_EnemyTypeDefs->Load(
            L"\"Crab\" { AI = 1 Speed = 2 PointsForKill = 10 Mesh = \"Msh_Crab\" Material { Texture = \"Tex_Crab\" } }\n"
            L"\"Eel\" { AI = 2 Speed = 3 PointsForKill = 20 Mesh = \"Msh_Eel\" Material { Texture = \"Tex_Eel\" } }");
        AddColouredResources();
    }

    void TearDown() override
    {
        // This also runs when SetUp stopped at a failed ASSERT, so it must cope with a canvas and
        // a state block that were never made. The state block belongs to the device, so it is
        // released before the base fixture's TearDown.
        gfx2d::g_Canvas = nullptr;
        m_Canvas.reset();
        if (frame::g_DefaultState != nullptr)
            frame::g_DefaultState->Release();
        frame::g_DefaultState = nullptr;
        frame::g_2DMode = m_Mode;
        frame::g_CurrentDisplaySettings = DisplaySettings();
        frame::Setup2DProjection();
        LevelFixture::TearDown();
    }

    // Each thing of the level in a colour of its own; items as upright quads,
    // walls and units as boxes, the weed as swaying stalks.
    void AddColouredResources()
    {
        // A single upright unit quad serves all the items, the teleport and the frozen mesh; only
        // their textures tell them apart.
        enginetest::MeshFile quad;
        enginetest::AddQuad(quad, -0.5f, -0.5f, 0.5f, 0.5f, 0.0f);
        const std::pair<const wchar_t*, D3DCOLOR> items[] = {
            {L"Point", 0xFFFFE040},  {L"ExtraPoint", 0xFFFF8000}, {L"Shield", 0xFF40C0FF},
            {L"Attack", 0xFFFF2020}, {L"Speed", 0xFF80FF80},      {L"Time", 0xFFC080FF},
            {L"Artifact", 0xFFFFFFFF}, {L"Freeze", 0xFFA0E0FF},   {L"Life", 0xFFFF60C0}};
        // Each kind yields two resources under one ending, such as Tex_Shield and Msh_Shield, so
        // the nine rows add 18.
        for (const auto& [kind, color] : items) {
            m_Resources.push_back(AddTexture(std::wstring(L"Tex_") + kind, Plain(color)));
            m_Resources.push_back(AddMesh(std::wstring(L"Msh_") + kind, quad));
        }
        const std::pair<const wchar_t*, restest::IMAGE> textures[] = {
            {L"Tex_Sand", Checker(4, 0xFFC8B078, 0xFFA08850)},
            {L"Tex_Shells", Plain(0xFFB090D0)},
            {L"Tex_Rock", Checker(2, 0xFF707880, 0xFF505860)},
            {L"Tex_Weed", Checker(2, 0xFF30A050, 0xFF207038)},
            {L"Tex_Hero", Plain(0xFFFF9020)},
            {L"Tex_Crab", Plain(0xFFE02080)},
            {L"Tex_Eel", Plain(0xFF8040FF)},
            {L"Tex_Teleport", Plain(0xFF00FFE0)},
            {L"Tex_Frozen", Plain(0xFFC0F0FF)},
            {L"Fog", Plain(0xFFFFFFFF)},
            {L"Caustics", Checker(4, 0xFFFFFFFF, 0x00FFFFFF)},
            {L"Tex_ItemSheet", Checker(32, 0xFF40C0FF, 0xFFFF60C0)},
        };
        for (const auto& [name, image] : textures)
            m_Resources.push_back(AddTexture(name, image));
        // The HUD art: a dark blue left panel, a dark green right one, a red life icon.
        restest::IMAGE hud{512, 512, std::vector<D3DCOLOR>(512 * 512, 0)};
        // The right and bottom edges are exclusive, as usual for a RECT: {272, 0, 292, 20} fills
        // 20 x 20 pixels. Whatever is not filled keeps its zero alpha.
        const auto fill = [&hud](const RECT& r, D3DCOLOR color) {
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.left; x < r.right; ++x)
                    hud.Pixels[static_cast<std::size_t>(y * 512 + x)] = color;
        };
        // These three rectangles must stay equal to those given to hudSprite below. A gap of eight
        // transparent pixels separates each from its neighbours.
        fill({0, 0, 264, 176}, 0xC0203070);
        fill({0, 184, 264, 360}, 0xC0206030);
        fill({272, 0, 292, 20}, 0xFFFF3030);
        m_Resources.push_back(AddTexture(L"Tex_HUD", hud));
        m_Resources.push_back(AddMesh(L"Msh_Rock", Box(0.45f, 0.35f)));
        m_Resources.push_back(AddMesh(L"Msh_Weed", enginetest::StalkMesh(5, 6, 0.6f, 0.08f)));
        m_Resources.push_back(AddMesh(L"Msh_Hero", Box(0.25f, 0.6f)));
        m_Resources.push_back(AddMesh(L"Msh_Crab", Box(0.35f, 0.3f)));
        m_Resources.push_back(AddMesh(L"Msh_Eel", Box(0.2f, 0.6f)));
        m_Resources.push_back(AddMesh(L"Msh_Teleport", quad));
        m_Resources.push_back(AddMesh(L"Msh_Bubble", Box(0.3f, 0.8f)));
        m_Resources.push_back(AddMesh(L"Msh_Frozen", quad));
        m_Resources.push_back(new res::D3dFont(L"MainFont", L"", L"DejaVu Sans", 24, true, false));

        auto* hudSprite = new gfx2d::Sprite(L"Tex_HUD");
        // Matrix mode goes off because the three parts differ in size and are given as separate
        // rectangles, unlike the item sheet's even cells.
        hudSprite->SetMatrixMode(false);
        hudSprite->SetRect(0, {0, 0, 264, 176});
        hudSprite->SetRect(1, {0, 184, 264, 360});
        hudSprite->SetRect(2, {272, 0, 292, 20});
        gfx2d::g_SpriteRepository->AddSprite(L"HUD", hudSprite);
        auto* itemSprite = new gfx2d::Sprite(L"Tex_ItemSheet");
        // The cells are 32 x 32, the same as the squares of Tex_ItemSheet, so each item icon shows
        // a single flat colour.
        itemSprite->SetMatrix(8, 32, 32, 0, 0, 0, 0);
        gfx2d::g_SpriteRepository->AddSprite(L"ItemSprites", itemSprite);
    }

    std::unique_ptr<gfx2d::Canvas> m_Canvas;
    // The initial value is what TearDown writes back if SetUp ended before it saved the real mode.
    frame::Mode2D m_Mode = frame::MODE_2D_FIXED_HEIGHT;
};

TEST_F(LevelPictureTest, SceneThenHud)
{
    {
        // The debris from a known state of the game's generator.
        common::g_RandomSeed = 12345;
        // Indices count from 0 and file names from 1, so (0, 0) reads Titleset1/Level01. The
        // generator is seeded before this because loading may draw from it.
        GameplayScreen_pimpl level(0, 0);
        level.LoadLevel();
        ASSERT_EQ(level.Enemies.size(), 2u);
        // Past the fade in, the hero in its shield bubble, a point just
        // collected rising from the middle.
        Step(START_FADE_IN_TIME + 0.5f);
        level.UpdateFadeOverlay();
        level.Scene->Update();
        level.FloatingIndicators.push_back({2, 400.0f, 300.0f, 0.5f});
        // The whole 7 x 5 grid in view from the near side, above.
        level.Scene->Rig.SetOrbit({3.5f, 0.0f, 2.2f}, 1.1f, 0.0f, 8.5f, 0.1f, 50.0f, 0.9f,
                                  static_cast<float>(PictureWidth) / PictureHeight);

        // Colour and depth are both cleared, so nothing of an earlier frame can reach the
        // comparison. The scene is drawn first and the HUD over it, all between BeginScene and
        // EndScene, where Direct3D 9 accepts draw calls.
        ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
        ASSERT_EQ(frame::Dev->BeginScene(), D3D_OK);
        level.Scene->Draw();
        m_Canvas->BeginFrame();
        level.DrawHud();
        m_Canvas->EndAction();
        ASSERT_EQ(frame::Dev->EndScene(), D3D_OK);

        const gametest::PICTURE picture = gametest::ReadBackBuffer(frame::Dev);
        ASSERT_EQ(picture.Width, PictureWidth);
        // The last argument grows with the picture: 800 x 600 is 480000 pixels, and a
        // five-hundredth of that is 960.
        EXPECT_TRUE(gametest::MatchesReference(picture, "gameplay_level", 8, picture.Pixels.size() / 500));
    }
    // Called after the inner block has ended, when the level is destroyed and has had its chance
    // to unlock what it used.
    ExpectAllUnlocked();
}

} // namespace
