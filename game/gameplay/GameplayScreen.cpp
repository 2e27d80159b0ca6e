/*
 * Passes keys, mouse movement, drawing and the frame step of a level on to the pimpl, which does
 * the work. Characters, mouse buttons and the wheel are taken without effect. The pimpl's
 * LoadLevel must have run before the first draw, because the scene does not exist until then.
 */
#include "game/gameplay/GameplayScreen.hpp"

#include <d3d9.h>

#include "game/engine/Scene.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"

namespace {

// What the free camera sees where the level has nothing to draw.
constexpr D3DCOLOR FREE_CAMERA_CLEAR_COLOR = 0xDEADC0DE;

} // namespace

GameplayScreen::GameplayScreen(std::uint32_t titleset, std::uint32_t level)
    : m_Pimpl(std::make_unique<GameplayScreen_pimpl>(titleset, level))
{
}

GameplayScreen::~GameplayScreen()
{
    // The body runs while the pimpl still exists, so its pause flag can be read; otherwise the
    // game clock would stay paused.
    if (m_Pimpl->Paused)
        g_GameTimer.Resume();
}

bool GameplayScreen::OnKeyDown(std::uint32_t key)
{
    return m_Pimpl->OnKeyDown(key);
}

bool GameplayScreen::OnKeyUp(std::uint32_t key)
{
    return m_Pimpl->OnKeyUp(key);
}

bool GameplayScreen::OnChar(wchar_t /*ch*/)
{
    return true;
}

bool GameplayScreen::OnMouseMove(const common::VEC2& pos)
{
    return m_Pimpl->OnMouseMove(pos);
}

bool GameplayScreen::OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                                   frame::MouseAction /*action*/)
{
    return true;
}

bool GameplayScreen::OnMouseWheel(const common::VEC2& /*pos*/, float /*lines*/)
{
    return true;
}

void GameplayScreen::Draw3D()
{
    if (m_Pimpl->FreeCamera)
        frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET, FREE_CAMERA_CLEAR_COLOR, 1.0f, 0);
    m_Pimpl->Scene->Draw();
}

void GameplayScreen::Draw2D()
{
    m_Pimpl->DrawHud();
}

ScreenCommand GameplayScreen::Update(bool active)
{
    // The step's number becomes the command by a plain cast, so both must keep the same values.
    return static_cast<ScreenCommand>(m_Pimpl->Update(active));
}

void GameplayScreen::OnResize()
{
    m_Pimpl->LayoutHud();
}
