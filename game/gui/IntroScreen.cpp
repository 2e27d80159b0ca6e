/*
 * Plays a timed picture in three stages, fade in, hold and fade out, about five seconds in all.
 * Update advances the clocks and the stage; Draw2D derives opacity, place and size from them.
 * Input and the natural end both make m_FinishedCount nonzero, after which Update keeps answering
 * SCREEN_DONE and nothing is drawn. The texture stays locked as long as the screen lives.
 */
#include "game/gui/IntroScreen.hpp"

#include <algorithm>

#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/ResManager.hpp"

namespace {

const wchar_t* const INTRO_NAME = L"Intro_Play";

// How the picture moves, per picture; the intro shows the first.
struct INTRO_MOTION {
    common::VEC2 Velocity;
    // Of the half size, per second.
    common::VEC2 Growth;
    common::VEC2 HalfSize;
    common::VEC2 CenterOffset;
};
const INTRO_MOTION g_IntroMotions[] = {
    {{5.0f, 2.5f}, {10.0f, 10.0f}, {200.0f, 200.0f}, {0.0f, 0.0f}},
};

// The hold stage runs three times as long as each fade.
constexpr float HOLD_RATE = 0.33333334f;

} // namespace

IntroScreen::IntroScreen()
{
    m_Texture = res::g_ResManager->MustGetResourceEx<res::D3dTexture>(INTRO_NAME);
    m_Texture->Lock();
    // The destructor does not run when a constructor throws, so the lock is given back here.
    try {
        auto* sprite = new gfx2d::Sprite(m_Texture);
        gfx2d::g_SpriteRepository->AddSprite(INTRO_NAME, sprite);
        m_Sprite = sprite;
    } catch (...) {
        m_Texture->Unlock();
        throw;
    }
}

IntroScreen::~IntroScreen()
{
    // The sprite built on the texture goes first, then the lock, then the texture.
    if (gfx2d::g_SpriteRepository != nullptr)
        gfx2d::g_SpriteRepository->RemoveSprite(m_Sprite);
    m_Texture->Unlock();
    res::IResource::Unload(m_Texture);
}

void IntroScreen::Finish()
{
    ++m_FinishedCount;
    m_Stage = STAGE_FADE_IN;
    m_TotalTime = 0.0f;
    m_StageTime = 0.0f;
}

bool IntroScreen::OnKeyDown(std::uint32_t /*key*/)
{
    Finish();
    return true;
}

bool IntroScreen::OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                                frame::MouseAction action)
{
    if (action == frame::MouseAction::Press || action == frame::MouseAction::DoubleClick)
        Finish();
    return true;
}

ScreenCommand IntroScreen::Update(bool /*active*/)
{
    if (m_FinishedCount == 0) {
        const float dt = g_GlobalTimer.GetDelta();
        m_TotalTime += dt;
        // At a third of the speed the hold needs three seconds to reach 1, a fade one second.
        m_StageTime += m_Stage == STAGE_HOLD ? dt * HOLD_RATE : dt;
        if (m_StageTime >= 1.0f) {
            if (m_Stage == STAGE_FADE_OUT) {
                m_TotalTime = 0.0f;
                m_StageTime = 0.0f;
                m_Stage = STAGE_FADE_IN;
                m_FinishedCount = 1;
            } else {
                m_Stage = static_cast<Stage>(m_Stage + 1);
                // The overshoot past 1 is dropped, so one Update advances at most one stage
                // however long the frame was.
                m_StageTime = 0.0f;
            }
        }
    }
    return m_FinishedCount != 0 ? SCREEN_DONE : SCREEN_CONTINUE;
}

void IntroScreen::Draw2D()
{
    if (m_FinishedCount != 0)
        return;
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    canvas.SetColor(0xFFFFFFFF);
    canvas.SetSprite(m_Sprite);
    const bool fading = m_Stage != STAGE_HOLD;
    if (fading)
        canvas.PushAlpha(std::clamp(m_Stage == STAGE_FADE_IN ? m_StageTime : 1.0f - m_StageTime, 0.0f, 1.0f));
    const INTRO_MOTION& motion = g_IntroMotions[0];
    const float t = m_TotalTime;
    // The motion follows the total time, so stage changes do not interrupt it. After 4 seconds the
    // centre has moved by (20, 10) and the half size has grown from 200 to 240.
    const float cx = frame::Get2DWidth() / 2 + motion.CenterOffset.x + motion.Velocity.x * t;
    const float cy = frame::Get2DHeight() / 2 + motion.CenterOffset.y + motion.Velocity.y * t;
    const float hx = motion.HalfSize.x + motion.Growth.x * t;
    const float hy = motion.HalfSize.y + motion.Growth.y * t;
    canvas.DrawRect({cx - hx, cy - hy, cx + hx, cy + hy}, gfx2d::FRAME_ALL);
    if (fading)
        canvas.PopAlpha();
}
