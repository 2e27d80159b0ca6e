// A track-bar row for a yes-or-no value: the knob at the left end is "No",
// at the right end "Yes".
#pragma once

#include <string>

#include "game/gui/TrackBarSetting.hpp"

class YesNoSetting : public TrackBarSetting {
public:
    // Throws when the text table has no "Yes" or "No".
    explicit YesNoSetting(GuiScreen& owner);

    std::wstring GetText() const override { return m_Text; }
    float GetPosition() const override { return m_Value ? 1.0f : 0.0f; }
    void Decrease() override { SetValue(false); }
    void Increase() override { SetValue(true); }
    void SetPosition(float position) override { SetValue(position >= 0.5f); }

    bool GetValue() const { return m_Value; }
    void SetValue(bool value);

private:
    std::wstring m_YesText;
    std::wstring m_NoText;
    bool m_Value = false;
    std::wstring m_Text;
};
