// The framework's window and device with the shipped game data loaded as the
// game's start-up loads it, for running real levels in the test: arrow keys go
// in as a keyboard gives them, frames step with a fixed time.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/frame/FrameworkFixture.hpp"
#include "tests/game/gameplay/player/ArrowKeys.hpp"
#include "tests/game/res/ResTestSupport.hpp"

namespace playertest {

class LevelFixture : public frametest::FrameworkFixture, protected restest::ManagerState {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        Open();
        ASSERT_NE(frame::Dev, nullptr);
        StartManager();
        g_Vfs = OpenVFS(TIDEWICK_GAMEDATA_DIR);
        std::wstring defaults;
        common::LoadUnicodeFile(std::wstring(TIDEWICK_PROGRAM_DIR) + L"/Config.Defaults.cfg", defaults);
        MainConfig::Instance().GetConfig().ReadFromString(defaults);
        LoadConstants();
        g_EngineBuffers = new EngineBuffers();
        res::RegisterD3dResourceTypes();
        res::QMesh::RegisterResourceType();
        sound::Init();
        res::g_ResManager->ReadResources(VFS_ReadWholeFile(g_Vfs, ResourceFileName), L"");
        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository();
        gfx2d::g_SpriteRepository->LoadFromString(VFS_ReadWholeFile(g_Vfs, SpritesFileName));
        g_ParticleDescs = new ParticleDescCollection();
        g_ParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, ParticleDescCollectionFileName));
        g_StateParticleDescs = new StateParticleDescCollection();
        g_StateParticleDescs->Load(VFS_ReadWholeFile(g_Vfs, StateParticleDescCollectionFileName));
        g_EnemyTypeDefs = new EnemyTypeDefCollection();
        g_EnemyTypeDefs->Load(VFS_ReadWholeFile(g_Vfs, EnemyTypeDefCollectionFileName));
        g_CameraRotating = true;
        g_Invincible = false;
        // The clocks run from 0, as after the window's first activation.
        g_GlobalTimer = FrameTimer();
        g_GlobalTimer.Resume();
        g_GameTimer = FrameTimer();
        g_GameTimer.Resume();
    }

    void TearDown() override
    {
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = nullptr;
        delete g_StateParticleDescs;
        g_StateParticleDescs = nullptr;
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        delete gfx2d::g_SpriteRepository;
        gfx2d::g_SpriteRepository = nullptr;
        // The buffers give their resources back before the manager goes.
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        StopManager();
        sound::g_Device = nullptr;
        delete g_Vfs;
        g_Vfs = nullptr;
        MainConfig::Instance().GetConfig().Clear();
        g_Invincible = false;
        g_GameTimer = FrameTimer();
        g_GlobalTimer = FrameTimer();
        FrameworkFixture::TearDown();
    }

    // Pressed and released at once, as a tap on the keyboard.
    void Tap(std::uint32_t vk)
    {
        for (const ARROW_KEY_EVENT& key : ARROW_KEY_EVENTS)
            if (key.Vk == vk) {
                PushKey(key.Scancode, key.Sym, true);
                PushKey(key.Scancode, key.Sym, false);
            }
        Pump();
        m_Log.clear();
    }

    // One frame step as the framework runs it, with a fixed time.
    ScreenCommand Step(GameplayScreen& screen, float seconds)
    {
        g_GlobalTimer.Step(seconds);
        g_GameTimer.Step(seconds);
        ++frame::g_FrameNumber;
        return screen.Update(true);
    }
};

} // namespace playertest
