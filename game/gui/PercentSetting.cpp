/*
 * Both steps and direct positions pass through SetValue, which rebuilds the text whenever the
 * value is set, so 0.256 is kept exactly but reads "26 %".
 */
#include "game/gui/PercentSetting.hpp"

#include <algorithm>
#include <cmath>

PercentSetting::PercentSetting(GuiScreen& owner) : TrackBarSetting(owner)
{
    SetValue(0.0f);
}

void PercentSetting::Decrease()
{
    SetValue(std::max(m_Value - Step, 0.0f));
}

void PercentSetting::Increase()
{
    SetValue(std::min(m_Value + Step, 1.0f));
}

void PercentSetting::SetValue(float value)
{
    m_Value = std::clamp(value, 0.0f, 1.0f);
    m_Text = std::to_wstring(static_cast<int>(std::floor(m_Value * 100.0f + 0.5f))) + L" %";
}
