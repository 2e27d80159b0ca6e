/*
 * SetValue writes the flag and its text together, so the two agree from the constructor on.
 */
#include "game/gui/YesNoSetting.hpp"

#include "game/app/I18n.hpp"

YesNoSetting::YesNoSetting(GuiScreen& owner)
    : TrackBarSetting(owner), m_YesText(I18n::Instance().MustGet(L"Yes")), m_NoText(I18n::Instance().MustGet(L"No"))
{
    SetValue(false);
}

void YesNoSetting::SetValue(bool value)
{
    m_Value = value;
    m_Text = value ? m_YesText : m_NoText;
}
