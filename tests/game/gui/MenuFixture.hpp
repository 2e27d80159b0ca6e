// The GUI fixture with the shipped game data as the application sets it up:
// the constants, every resource of the definition file, the sprites, the
// texts of the program folder, the sound device mixing only when the test
// asks, and the canvas. A test may leave named resources out to see a screen
// without them.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <audiere_layer.h>

#include "Common/Config.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/sound/SoundGroups.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/PictureCompare.hpp"
#include "tests/game/gui/GuiFixture.hpp"
#include "tests/game/res/ResTestSupport.hpp"

namespace guitest {

class MenuFixture : public GuiFixture, protected restest::ManagerState {
protected:
    void TearDown() override
    {
        m_Router.SetScreen(nullptr);
        DeleteScreens();
        gfx2d::g_Canvas = nullptr;
        m_Canvas.reset();
        delete gfx2d::g_SpriteRepository;
        gfx2d::g_SpriteRepository = nullptr;
        sound::g_Device = nullptr;
        StopManager();
        delete g_Vfs;
        g_Vfs = nullptr;
        sound::g_SoundGroups.clear();
        GuiFixture::TearDown();
        MainConfig::Instance().GetConfig().Clear();
    }

    // Deletes the test's screens while the data is still there.
    virtual void DeleteScreens() {}

    // The window and device at that size, then the data without the definitions
    // of the named resources.
    void Start(int width = 800, int height = 600, const std::set<std::wstring>& without = {})
    {
        MainConfig::Instance().GetConfig().Clear();
        std::wstring defaults;
        common::LoadUnicodeFile(std::wstring(TIDEWICK_PROGRAM_DIR) + L"/Config.Defaults.cfg", defaults);
        MainConfig::Instance().GetConfig().ReadFromString(defaults);
        Open({{L"BackBufferWidth", std::to_wstring(width)}, {L"BackBufferHeight", std::to_wstring(height)}});
        ASSERT_NE(frame::Dev, nullptr);
        Take();

        g_Paths.SetProgramFolder(TIDEWICK_PROGRAM_DIR);
        StartManager();
        g_Vfs = OpenVFS(TIDEWICK_GAMEDATA_DIR);
        sound::g_SoundGroups.clear();
        sound::g_MainVolume = 1.0f;
        ASSERT_NO_THROW(LoadConstants());
        res::RegisterD3dResourceTypes();
        res::QMesh::RegisterResourceType();
        sound::Init();
        // Streams play only as far as the test mixes them.
        audiere_layer::MixForTest(sound::g_Device.get(), nullptr, 0);
        ASSERT_NO_THROW(res::g_ResManager->ReadResources(Without(VFS_ReadWholeFile(g_Vfs, ResourceFileName), without),
                                                         L""));
        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository;
        ASSERT_NO_THROW(gfx2d::g_SpriteRepository->LoadFromString(VFS_ReadWholeFile(g_Vfs, SpritesFileName)));
        m_Canvas = std::make_unique<gfx2d::Canvas>();
        gfx2d::g_Canvas = m_Canvas.get();
    }

    // The definition text without the lines that define the named resources.
    static std::wstring Without(const std::wstring& text, const std::set<std::wstring>& names)
    {
        std::wistringstream lines(text);
        std::wstring kept;
        for (std::wstring line; std::getline(lines, line);) {
            const bool dropped = std::any_of(names.begin(), names.end(), [&](const std::wstring& name) {
                return line.find(L" \"" + name + L"\" ") != std::wstring::npos;
            });
            if (!dropped)
                kept += line + L"\n";
        }
        return kept;
    }

    static sound::Sound* FindSound(const std::wstring& name)
    {
        return dynamic_cast<sound::Sound*>(res::g_ResManager->FindResource(name));
    }

    // Whether the sound has been started since the last look; it is stopped again.
    static bool Played(const std::wstring& name)
    {
        sound::Sound* sound = FindSound(name);
        if (sound == nullptr || sound->GetStream() == nullptr)
            return false;
        const bool playing = sound->GetStream()->isPlaying();
        sound->Stop();
        return playing;
    }

    // The screen drawn over a cleared back buffer and read back.
    gametest::PICTURE Draw(BaseScreen& screen, D3DCOLOR clear = 0xFF000000)
    {
        EXPECT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0), D3D_OK);
        EXPECT_EQ(frame::Dev->BeginScene(), D3D_OK);
        m_Canvas->BeginFrame();
        screen.Draw2D();
        m_Canvas->EndAction();
        EXPECT_EQ(frame::Dev->EndScene(), D3D_OK);
        return gametest::ReadBackBuffer(frame::Dev);
    }

    static std::uint32_t PixelAt(const gametest::PICTURE& picture, std::uint32_t x, std::uint32_t y)
    {
        return picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x];
    }

    std::unique_ptr<gfx2d::Canvas> m_Canvas;
};

} // namespace guitest
