// A track-bar row that picks one of a list of texts; the knob runs from the
// first item at the left end to the last at the right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/TrackBarSetting.hpp"

class ListSetting : public TrackBarSetting {
public:
    using TrackBarSetting::TrackBarSetting;

    // Empty without items.
    std::wstring GetText() const override;
    float GetPosition() const override;
    void Decrease() override;
    void Increase() override;
    void SetPosition(float position) override;

    void AddItem(const std::wstring& text) { m_Items.push_back(text); }
    // No items, the index back at 0.
    void Clear();
    const std::vector<std::wstring>& GetItems() const { return m_Items; }
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Items.size()); }
    std::uint32_t GetIndex() const { return m_Index; }
    // Held to the last item; 0 without items.
    void SetIndex(std::uint32_t index);

private:
    std::vector<std::wstring> m_Items;
    std::uint32_t m_Index = 0;
};
