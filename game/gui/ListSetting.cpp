/*
 * Maps a bounded item index to and from the knob's position of 0 to 1, with the index at 0 for an
 * empty list.
 */
#include "game/gui/ListSetting.hpp"

#include <algorithm>
#include <cmath>

std::wstring ListSetting::GetText() const
{
    return m_Index < m_Items.size() ? m_Items[m_Index] : std::wstring();
}

float ListSetting::GetPosition() const
{
    if (m_Items.size() < 2)
        return 0.0f;
    return static_cast<float>(m_Index) / static_cast<float>(m_Items.size() - 1);
}

void ListSetting::Decrease()
{
    if (m_Index > 0)
        --m_Index;
}

void ListSetting::Increase()
{
    if (m_Index + 1 < m_Items.size())
        ++m_Index;
}

void ListSetting::SetPosition(float position)
{
    if (m_Items.empty())
        return;
    // Each item gets an equal share of the track: with 4 items, 0.5 gives 2, while 1.0 gives 4,
    // which SetIndex holds to 3.
    const float index = std::trunc(static_cast<float>(m_Items.size()) * std::clamp(position, 0.0f, 1.0f));
    SetIndex(static_cast<std::uint32_t>(index));
}

void ListSetting::Clear()
{
    m_Items.clear();
    m_Index = 0;
}

void ListSetting::SetIndex(std::uint32_t index)
{
    m_Index = m_Items.empty() ? 0 : std::min(index, GetCount() - 1);
}
