// A small level written into the game data with every resource it takes by
// name: the titleset, level and map files of titleset 0, level 0, the item,
// hero, teleport, bubble and frozen meshes and textures, the scene's "Fog"
// and "Caustics", the HUD's texture, sprite and font, and two enemy types.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/app/GameConstants.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dFont.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

namespace gameplaytest {

// Teleports at (5, 3) and (1, 1), the start at (1, 2), eight points and an
// attack at (3, 3); 'R' is an obstacle.
inline const wchar_t* const LEVEL_MAP = L"R R R R R R R\r\n"
                                        L"R . . * . @ R\r\n"
                                        L"R S R . R   R\r\n"
                                        L"R @ . . . . R\r\n"
                                        L"R R R R R R R";

class LevelFixture : public GameplayFixture {
protected:
    // Every resource name the level takes, except the sounds.
    static std::vector<std::wstring> RequiredResources()
    {
        std::vector<std::wstring> names;
        for (const wchar_t* kind :
             {L"Point", L"ExtraPoint", L"Shield", L"Attack", L"Speed", L"Time", L"Artifact", L"Freeze", L"Life"}) {
            names.push_back(std::wstring(L"Tex_") + kind);
            names.push_back(std::wstring(L"Msh_") + kind);
        }
        for (const wchar_t* name : {L"Msh_Bubble", L"Tex_Frozen", L"Msh_Frozen", L"Tex_Hero", L"Msh_Hero",
                                    L"Tex_Teleport", L"Msh_Teleport", L"Fog", L"Caustics", L"Tex_HUD", L"MainFont",
                                    L"Msh_Eel"})
            names.push_back(name);
        return names;
    }

    void SetUp() override
    {
        GameplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetConstants();
        g_EnemyTypeDefs = new EnemyTypeDefCollection;
        g_EnemyTypeDefs->Load(
            L"\"Crab\" { AI = 1 Speed = 2 PointsForKill = 10 Mesh = \"Msh_A\" Material { Texture = \"Tex_A\" } }\n"
            L"\"Eel\" { AI = 2 Speed = 3 PointsForKill = 20 Mesh = \"Msh_Eel\" Material { Texture = \"Tex_B\" } }");
        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository;
        WriteText("Titleset1/Titleset.dat",
                  L"Ground { DebrisCount = 1 DebrisMinSize = 0.25 DebrisMaxSize = 0.5 InnerTexScale = 0.125 "
                  L"OuterTexScale = 3 MinY = -0.25 MaxY = 0.25 OctaveCount = 2 OctavePersistence = 0.5 "
                  L"RaiseObstaclesOnHeightmap = true MeshDebrisCount = 0.5 }\n"
                  L"Fog { Mode = LINEAR Start = 2 End = 9 }\n"
                  L"Effects { FogColor = 0x80204060 CausticsColor = 0x40FFFFFF }\n"
                  L"AmbientColor = \"0.25, 0.5, 0.75\" LightColor = \"white\"\n"
                  L"Obstacles {\n"
                  L"  'R' { Angle = 0 Mesh = \"Msh_A\" Material = { Texture = \"Tex_A\" } }\n"
                  L"  ' ' { Angle = Random Mesh = \"Msh_B\" Material = { Texture = \"Tex_B\" } } }\n");
        WriteText("Titleset1/Level01.dat",
                  L"Width = 7 Height = 5 Time = 120 Items { Shield Life } Enemies { \"Crab\" \"Crab\" \"Eel\" }");
        WriteText("Titleset1/Level01.map", LEVEL_MAP);
    }

    void TearDown() override
    {
        m_Resources.clear();
        delete gfx2d::g_SpriteRepository;
        gfx2d::g_SpriteRepository = nullptr;
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = nullptr;
        GameplayFixture::TearDown();
    }

    // Every required resource but the one named; the HUD sprite unless told.
    void AddResources(const std::wstring& skip = L"", bool hudSprite = true)
    {
        enginetest::MeshFile quad;
        enginetest::AddQuad(quad, -0.5f, -0.5f, 0.5f, 0.5f, 0.0f);
        for (const std::wstring& name : RequiredResources()) {
            if (name == skip)
                continue;
            if (name == L"MainFont")
                m_Resources.push_back(new res::D3dFont(name, L"", L"DejaVu Sans", 16, false, false));
            else if (name.starts_with(L"Msh_"))
                m_Resources.push_back(AddMesh(name, quad));
            else
                m_Resources.push_back(AddTexture(name, {2, 2, std::vector<D3DCOLOR>(4, 0xFFFFFFFF)}));
        }
        if (hudSprite) {
            auto* sprite = new gfx2d::Sprite(m_TexA);
            sprite->SetMatrixMode(false);
            sprite->SetRect(0, {0, 0, 1, 1});
            gfx2d::g_SpriteRepository->AddSprite(L"HUD", sprite);
        }
    }

    // Every resource of the level and of the fixture back to no lock.
    void ExpectAllUnlocked() const
    {
        ExpectUnlocked();
        for (const res::IResource* r : m_Resources)
            EXPECT_EQ(r->GetLockCount(), 0) << std::string(r->GetName().begin(), r->GetName().end());
    }

    // UTF-16LE with its mark, as the game's text files are.
    void WriteText(const std::string& name, const std::wstring& text)
    {
        std::string bytes = "\xFF\xFE";
        for (const wchar_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
        }
        WriteFile(name, bytes);
    }

    static void SetConstants()
    {
        GroundSectorSize = 8;
        ITEM_SIZE.assign(ITEM_KIND_COUNT, 0.5f);
        ITEM_Y.assign(ITEM_KIND_COUNT, 0.25f);
        START_LIVE_COUNT = 3;
        TOGGLE_BUBBLE_TIMES = 3;
        TOGGLE_BUBBLE_TIME = 0.5f;
        HERO_BASE_Y = 0.1f;
        HERO_SIZE = 1.0f;
        HERO_SHADOW_HALFSIZE = 0.4f;
        ORIENTATION_BLEND_TIME = 0.2f;
        STANDING_ANIM_SPEED_FACTOR = 0.5f;
        TELEPORT_BASE_Y = 0.05f;
        TELEPORT_SIZE = 0.8f;
        TELEPORT_ROTATION_SPEED = 1.0f;
        CAMERA_SMOOTH_TIME = 0.3f;
        START_FADE_IN_TIME = 1.0f;
        ITEM_TIME_SHIELD = 5.0f;
        COLLISION_RADIUS = 0.45f;
        CameraAngleX = 0.8f;
        CameraDist = 8.0f;
        CameraZ_Near = 0.1f;
        CameraZ_Far = 50.0f;
        CameraFovY = 1.0f;
        SPEED_BUBBLES_EMITTER_HALF_SIZE = 0.1f;
        SPEED_BUBBLES_EMIT_PERIOD_MIN = 0.1f;
        SPEED_BUBBLES_EMIT_PERIOD_MAX = 0.2f;
    }

    std::vector<res::IResource*> m_Resources;
};

} // namespace gameplaytest
