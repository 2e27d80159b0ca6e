// The menu fixture with what the settings screen works on: the engine-wide
// buffers (with the animation quality), a mode list the adapter reports in
// place of the display's, and no "Config.cfg" of the player's before or after
// the test.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <d3d9_layer.h>

#include "game/app/Paths.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gui/SettingsScreen.hpp"
#include "tests/game/app/DataTestSupport.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace guitest {

class SettingsFixture : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        std::filesystem::remove(ConfigFile());
        m_CameraRotating = g_CameraRotating;
    }

    void TearDown() override
    {
        MenuFixture::TearDown();
        D3D9Layer_SetTestAdapterModes(FALSE, nullptr, 0);
        std::filesystem::remove(ConfigFile());
        g_CameraRotating = m_CameraRotating;
    }

    void DeleteScreens() override
    {
        m_Settings.reset();
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
    }

    static std::filesystem::path ConfigFile() { return datatest::HostPath(g_Paths.GetUserFile(L"Config.cfg")); }

    // The adapter's modes, then the window and the data at that size.
    void StartWith(const std::vector<D3DDISPLAYMODE>& modes, int width = 800, int height = 600)
    {
        D3D9Layer_SetTestAdapterModes(TRUE, modes.data(), static_cast<UINT>(modes.size()));
        Start(width, height);
        if (!HasFatalFailure())
            g_EngineBuffers = new EngineBuffers();
    }

    SettingsScreen& Show(bool inGame = false)
    {
        m_Router.SetScreen(nullptr);
        m_Settings.reset();
        m_Settings = std::make_unique<SettingsScreen>(inGame);
        m_Router.SetScreen(m_Settings.get());
        return *m_Settings;
    }

    static std::vector<D3DDISPLAYMODE> CommonModes()
    {
        return {{1024, 768, 75, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},  {640, 480, 60, D3DFMT_X8R8G8B8},
                {1024, 768, 60, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_X8R8G8B8},  {1280, 720, 60, D3DFMT_X8R8G8B8},
                {800, 600, 75, D3DFMT_X8R8G8B8},  {1024, 768, 85, D3DFMT_X8R8G8B8}, {1280, 1024, 60, D3DFMT_X8R8G8B8}};
    }

    std::unique_ptr<SettingsScreen> m_Settings;
    bool m_CameraRotating = true;
};

} // namespace guitest
