// The first screen of a normal start: on white, the game's picture fades in,
// stays and fades out while it slowly drifts and grows. Any key or mouse
// press ends it early; Update then gives SCREEN_DONE.
#pragma once

#include <cstdint>

#include "game/frame/BaseScreen.hpp"
#include "game/gfx2d/Sprite.hpp"
#include "game/res/D3dTexture.hpp"

class IntroScreen : public BaseScreen {
public:
    enum Stage : std::uint32_t { STAGE_FADE_IN = 0, STAGE_HOLD = 1, STAGE_FADE_OUT = 2 };

    // Throws when the texture "Intro_Play" is missing.
    IntroScreen();
    ~IntroScreen() override;
    IntroScreen(const IntroScreen&) = delete;
    IntroScreen& operator=(const IntroScreen&) = delete;

    bool OnKeyDown(std::uint32_t key) override;
    // A press or double click of any button ends the intro; every event is taken.
    bool OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action) override;

    std::uint32_t GetClearColor() override { return 0xFFFFFFFF; }
    void Draw2D() override;
    // Moves the stages on the global clock.
    ScreenCommand Update(bool active) override;

    bool IsFinished() const { return m_FinishedCount != 0; }
    Stage GetStage() const { return m_Stage; }
    float GetTotalTime() const { return m_TotalTime; }
    // The progress of the current stage, 0 to 1.
    float GetStageTime() const { return m_StageTime; }

private:
    void Finish();

    res::D3dTexture* m_Texture = nullptr;
    gfx2d::Sprite* m_Sprite = nullptr;
    std::uint32_t m_FinishedCount = 0;
    Stage m_Stage = STAGE_FADE_IN;
    float m_TotalTime = 0.0f;
    float m_StageTime = 0.0f;
};
