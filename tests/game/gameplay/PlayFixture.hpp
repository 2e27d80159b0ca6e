// A level of the test's own map played frame by frame on the gameplay screen
// under a fixed-step game clock, with the level sounds on a silent audio
// device so that a test can tell which of them played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <audiere.h>
#include <audiere_layer.h>

#include "game/app/GameConstants.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/frame/BaseScreen.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundDevice.hpp"
#include "tests/game/gameplay/LevelFixture.hpp"
#include "tests/platform/audiere/AudioFixtures.hpp"

namespace gameplaytest {

// One frame of the fixed-step clock: 1/64 s, exact in binary.
constexpr float FRAME_TIME = 1.0f / 64.0f;

class PlayFixture : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        if (HasFatalFailure())
            return;
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = new EnemyTypeDefCollection;
        // "Rock" hardly moves and stops at the next cell; "Runner" goes straight
        // on and turns back at walls.
        g_EnemyTypeDefs->Load(
            L"\"Rock\" { AI = 9 Speed = 0.01 PointsForKill = 7 Mesh = \"Msh_A\" Material { Texture = \"Tex_A\" } }\n"
            L"\"Runner\" { AI = 0 Speed = 2 PointsForKill = 11 Mesh = \"Msh_A\" Material { Texture = \"Tex_A\" } }\n"
            L"\"Wanderer\" { AI = 2 Speed = 3 PointsForKill = 13 Mesh = \"Msh_A\" Material { Texture = \"Tex_A\" } }");
        g_ParticleDescs = new ParticleDescCollection;
        std::wstring effects;
        for (const wchar_t* name : {L"Death", L"CollectPoint", L"CollectAttack", L"CollectSpeed"})
            effects += L"\"" + std::wstring(name) +
                       L"\" { TextureName = \"Dot\" BlendMode = add Count = 4 Period = 1 }\n";
        g_ParticleDescs->Load(effects);
        AddResources();
        HERO_SPEED = 2.0f;
        HERO_SUPER_SPEED = 4.0f;
        COLLECT_ITEM_PROGRESS = 0.6f;
        COLLISION_RADIUS = 0.45f;
        CAMERA_ANGLE_SMOOTH_TIME = 0.25f;
        ITEM_TIME_SHIELD = 2.0f;
        ITEM_TIME_ATTACK = 5.0f;
        ITEM_TIME_SPEED = 5.0f;
        ITEM_TIME_FREEZE = 5.0f;
        ITEM_ROT_SPEED = 1.0f;
        TEXT_ENTITY_TIME = 1.0f;
        DEATH_BUBBLES_Y = 0.5f;
        LOS_MAX_DIST = 0;
        START_FADE_IN_TIME = 1.0f;
        PAUSED_FULLSCREEN_COLOR = 0x80000000;
        DO_NOT_TURN_BACK_CAMERA = false;
        g_CameraRotating = false;
        g_Invincible = false;
        frame::g_FrameNumber = 1;
        frame::g_ActiveCount = 1;

        sound::g_Device = audiere::OpenDevice("null");
        // The device's clock stands, so a sound played stays playing until taken.
        audiere_layer::MixForTest(sound::g_Device.get(), nullptr, 0);
        WriteFile("Beep.wav", audieretest::MakeWav(1, audiere_layer::MIX_RATE, 16, std::vector<int>(480, 1000)));
        for (const wchar_t* name : {L"Sound_Defeat", L"Sound_Defeated", L"Sound_Teleport", L"Sound_Time",
                                    L"Sound_Rakieta", L"Sound_Wygrana", L"Sound_GameOver"})
            m_Sounds.push_back(new sound::Sound(name, L"", L"Beep.wav", 0));
    }

    void TearDown() override
    {
        m_Screen.reset();
        sound::g_Device = nullptr;
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        g_CameraRotating = true;
        g_Invincible = false;
        frame::g_ActiveCount = 0;
        LevelFixture::TearDown();
    }

    // The map's rows, the top first, one character per cell: '#' wall, '.'
    // point, '*' attack, 'S' start, '@' teleport, ' ' empty.
    void WriteLevel(const std::vector<std::string>& rows, std::uint32_t time = 0,
                    const std::wstring& enemies = L"")
    {
        std::wstring map;
        for (const std::string& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    map += L' ';
                map += static_cast<wchar_t>(row[i]);
            }
            map += L"\r\n";
        }
        WriteText("Titleset1/Level01.map", map);
        WriteText("Titleset1/Level01.dat", L"Width = " + std::to_wstring(rows.front().size()) + L" Height = " +
                                               std::to_wstring(rows.size()) + L" Time = " + std::to_wstring(time) +
                                               L" Items { } Enemies { " + enemies + L" }");
    }

    // The screen with the level loaded and the start shield ended.
    GameplayScreen_pimpl& Play(const std::vector<std::string>& rows, std::uint32_t time = 0)
    {
        WriteLevel(rows, time);
        // The level before goes first: only one exists at a time.
        m_Screen.reset();
        m_Screen = std::make_unique<GameplayScreen>(0, 0);
        GameplayScreen_pimpl& level = *m_Screen->GetPimpl();
        level.LoadLevel();
        level.LeavePowerUp();
        TakeAllSounds();
        return level;
    }

    GameplayScreen_pimpl& Level() { return *m_Screen->GetPimpl(); }
    HeroUnit& Hero() { return *Level().Hero; }

    // An enemy of that type standing or moving on the cell.
    EnemyUnit& AddEnemy(const std::wstring& type, std::uint32_t x, std::uint32_t y, Direction d)
    {
        GameplayScreen_pimpl& level = Level();
        if (level.EnemyTypes.Find(type) == nullptr)
            level.EnemyTypes.Add(type);
        level.Enemies.push_back(
            std::make_shared<EnemyUnit>(level.Scene.get(), x, y, d, level.EnemyTypes.MustGet(type)));
        return *level.Enemies.back();
    }

    ScreenCommand Frame(float dt = FRAME_TIME, bool active = true)
    {
        g_GameTimer.Step(dt);
        ++frame::g_FrameNumber;
        return m_Screen->Update(active);
    }

    // Frames until the hero stands on that cell centre or the game time runs out.
    bool RunTo(std::uint32_t x, std::uint32_t y, float seconds = 10.0f)
    {
        for (float t = 0.0f; t < seconds; t += FRAME_TIME) {
            if (Hero().CellX == x && Hero().CellY == y && Hero().Progress == 0.0f)
                return true;
            Frame();
        }
        return false;
    }

    void Key(std::uint32_t key)
    {
        m_Screen->OnKeyDown(key);
        m_Screen->OnKeyUp(key);
    }

    // Whether the sound played since the last look; it is stopped again.
    bool TakeSound(const std::wstring& name)
    {
        auto* s = dynamic_cast<sound::Sound*>(res::g_ResManager->FindResource(name));
        audiere::OutputStream* stream = s != nullptr ? s->GetStream() : nullptr;
        if (stream == nullptr || !stream->isPlaying())
            return false;
        s->Stop();
        return true;
    }

    bool IsPlaying(const std::wstring& name)
    {
        auto* s = dynamic_cast<sound::Sound*>(res::g_ResManager->FindResource(name));
        return s != nullptr && s->GetStream() != nullptr && s->GetStream()->isPlaying();
    }

    void TakeAllSounds()
    {
        for (sound::Sound* s : m_Sounds)
            TakeSound(s->GetName());
    }

    std::unique_ptr<GameplayScreen> m_Screen;
    // Owned by the manager.
    std::vector<sound::Sound*> m_Sounds;
};

} // namespace gameplaytest
