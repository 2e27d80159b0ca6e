// A setting row that picks one of a column of items, each with a check box:
// a click on an item or Left and Right select.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/BaseSetting.hpp"

class RadioGroupSetting : public BaseSetting {
public:
    // Throws when the data has no "MenuCheckbox" sprite.
    explicit RadioGroupSetting(GuiScreen& owner);
    ~RadioGroupSetting() override;

    // After Setup: the item's control spans one item height below the ones before.
    void AddItem(const std::wstring& text);
    void OnKey(std::uint32_t key) override;
    void Draw() override;

    const std::vector<std::wstring>& GetItems() const { return m_Items; }
    GuiControl* GetItemControl(std::uint32_t index) const { return m_Controls.at(index); }
    std::uint32_t GetSelected() const { return m_Selected; }
    // Held to the last item; 0 without items.
    void SetSelected(std::uint32_t index);

private:
    void OnItemClick(GuiControl* control, const common::VEC2& point);

    std::vector<std::wstring> m_Items;
    std::vector<GuiControl*> m_Controls;
    std::uint32_t m_Selected = 0;
    gfx2d::Sprite* m_CheckboxSprite;
};
