// A track-bar row for a value from 0 to 1, shown as a whole percentage.
#pragma once

#include <string>

#include "game/gui/TrackBarSetting.hpp"

class PercentSetting : public TrackBarSetting {
public:
    explicit PercentSetting(GuiScreen& owner);

    std::wstring GetText() const override { return m_Text; }
    float GetPosition() const override { return m_Value; }
    void Decrease() override;
    void Increase() override;
    void SetPosition(float position) override { SetValue(position); }

    float GetValue() const { return m_Value; }
    // Held to [0, 1].
    void SetValue(float value);

    float Step = 0.1f;

private:
    float m_Value = 0.0f;
    std::wstring m_Text;
};
