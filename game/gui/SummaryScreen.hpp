// The summary after a level, won or lost: the titleset and level, then points,
// additional points, time left, lives left and their sum, rows that appear one
// stage after another and count up, the artifact when it was collected, and an
// OK button. Update hands on 4 once the player leaves.
#pragma once

#include <cstdint>
#include <string>

#include "game/gameplay/LEVEL_RESULT.hpp"
#include "game/gfx2d/Sprite.hpp"
#include "game/gui/GuiControl.hpp"
#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class SummaryScreen : public MenuBaseScreen {
public:
    static constexpr std::uint32_t ROW_COUNT = 5;
    // From this stage on every row shows its whole value.
    static constexpr float COMPLETE_STAGE = 5.0f;

    SummaryScreen();
    ~SummaryScreen() override;

    // Once, right after construction. Throws when the "Artifact" sprite or a
    // text is missing.
    void Init(const LEVEL_RESULT& result, bool won);

    // Enter, Space or Esc show every row at once, and leave after that.
    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t /*key*/) override { return true; }
    // The mouse works through the GUI; nothing of it reaches the screens below.
    bool OnMouseMove(const common::VEC2& /*pos*/) override { return true; }
    bool OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                       frame::MouseAction /*action*/) override
    {
        return true;
    }

    void Draw2D() override;
    // Advances the count by the global clock's frame time.
    ScreenCommand Update(bool active) override;

    // Lives x PointsForLife + seconds + additional points + points when won, else 0.
    static std::uint32_t ComputeSum(const LEVEL_RESULT& result, bool won);

    std::uint32_t GetSum() const { return m_Sum; }
    float GetStage() const { return m_Stage; }
    const std::wstring& GetTitle() const { return m_Title; }
    const std::wstring& GetLabel(std::uint32_t row) const { return m_Labels[row]; }
    const std::wstring& GetValue(std::uint32_t row) const { return m_Values[row]; }
    GuiControl* GetOkButton() const { return m_OkButton; }

private:
    // The rows as far as the stage has come.
    void UpdateValues();
    void OnOkButton(GuiControl* control, const common::VEC2& point);

    bool m_Won = false;
    LEVEL_RESULT m_Result;
    std::uint32_t m_Sum = 0;
    gfx2d::Sprite* m_ArtifactSprite = nullptr;
    GuiScreen* m_GuiScreen = nullptr;
    GuiControl* m_OkButton = nullptr;
    std::wstring m_Title;
    std::wstring m_OkCaption;
    std::wstring m_Labels[ROW_COUNT];
    std::wstring m_Values[ROW_COUNT];
    float m_Stage = 0.0f;
};
