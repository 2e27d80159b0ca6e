// The model viewer over the shipped game data, with the engine's debug overlay
// and shared buffers as the application makes them: "Meshes\Hero.qmsh" has the
// animations "Swim" and "Idle", "Meshes\Point.qmsh" has none.
#pragma once

#include <memory>
#include <string>

#include "game/engine/DebugOverlay.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/gui/ModelViewerScreen.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace guitest {

inline const wchar_t* const HERO_MESH = L"Meshes\\Hero.qmsh";
inline const wchar_t* const HERO_TEXTURE = L"Textures\\Hero.png";
inline const wchar_t* const POINT_MESH = L"Meshes\\Point.qmsh";
inline const wchar_t* const POINT_TEXTURE = L"Textures\\Point.png";

class ModelViewerFixture : public MenuFixture {
protected:
    void DeleteScreens() override
    {
        m_Router.SetScreen(nullptr);
        m_Viewer.reset();
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        delete g_DebugOverlay;
        g_DebugOverlay = nullptr;
    }

    // The data and the engine's objects, without a viewer yet.
    void StartEngine(int width, int height)
    {
        ASSERT_NO_FATAL_FAILURE(Start(width, height));
        g_DebugOverlay = new DebugOverlay;
        g_EngineBuffers = new EngineBuffers;
    }

    void Show(const std::wstring& mesh = HERO_MESH, const std::wstring& texture = HERO_TEXTURE, int width = 800,
              int height = 600)
    {
        ASSERT_NO_FATAL_FAILURE(StartEngine(width, height));
        ASSERT_NO_THROW(m_Viewer = std::make_unique<ModelViewerScreen>(mesh, texture));
        m_Router.SetScreen(m_Viewer.get());
    }

    ModelViewerScreen& Viewer() { return *m_Viewer; }

    std::unique_ptr<ModelViewerScreen> m_Viewer;
};

} // namespace guitest
