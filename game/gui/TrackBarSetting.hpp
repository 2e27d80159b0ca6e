// A setting row shown as a track bar between a "<" and a ">" button: the
// buttons and Left and Right step the value, dragging the knob sets it.
#pragma once

#include <string>

#include "game/gui/BaseSetting.hpp"

class TrackBarSetting : public BaseSetting {
public:
    // Throws when the data has no "MenuButton" sprite.
    explicit TrackBarSetting(GuiScreen& owner);
    ~TrackBarSetting() override;

    // A second call moves the row's controls.
    void Setup(const common::RECTF& rect, const std::wstring& label, const std::wstring& iconName) override;
    void OnKey(std::uint32_t key) override;
    void Draw() override;

    virtual std::wstring GetText() const = 0;
    // Where the knob stands, 0 at the left end to 1 at the right.
    virtual float GetPosition() const = 0;
    virtual void Decrease() = 0;
    virtual void Increase() = 0;
    virtual void SetPosition(float position) = 0;

    // Null until Setup.
    GuiControl* GetDecreaseButton() const { return m_DecreaseButton; }
    GuiControl* GetIncreaseButton() const { return m_IncreaseButton; }
    GuiControl* GetBar() const { return m_Bar; }

private:
    void OnDecreaseClick(GuiControl* control, const common::VEC2& point);
    void OnIncreaseClick(GuiControl* control, const common::VEC2& point);
    void OnBarDrag(GuiControl* control, const common::VEC2& point, const common::VEC2& normalised);
    std::uint32_t GetState(const GuiControl& control) const;

    GuiControl* m_DecreaseButton = nullptr;
    GuiControl* m_IncreaseButton = nullptr;
    GuiControl* m_Bar = nullptr;
    gfx2d::Sprite* m_ButtonSprite;
    common::VEC2 m_TextPos{0.0f, 0.0f};
};
