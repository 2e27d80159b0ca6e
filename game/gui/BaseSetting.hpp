// One row of the settings screen: an icon, a label and a way of its own to show
// and change a value. The focused row takes the screen's keys; mouse input
// reaches it through the controls it puts in its owner's GUI screen.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"
#include "game/gfx2d/Sprite.hpp"
#include "game/gui/GuiCallback.hpp"
#include "game/gui/GuiScreen.hpp"

class BaseSetting;

// Called after every change the player makes, even one that leaves the value as it was.
using SettingCallback = GuiCallback<BaseSetting*>;

class BaseSetting {
public:
    explicit BaseSetting(GuiScreen& owner) : m_Owner(owner) {}
    virtual ~BaseSetting() = default;
    BaseSetting(const BaseSetting&) = delete;
    BaseSetting& operator=(const BaseSetting&) = delete;

    // The icon is the sprite of that name; none when the data has no such sprite.
    virtual void Setup(const common::RECTF& rect, const std::wstring& label, const std::wstring& iconName);
    virtual void OnKey(std::uint32_t key) = 0;
    // With the canvas's font set by the screen.
    virtual void Draw() = 0;

    const common::RECTF& GetRect() const { return m_Rect; }
    const std::wstring& GetLabel() const { return m_Label; }
    gfx2d::Sprite* GetIcon() const { return m_Icon; }

    SettingCallback OnChangeCallback;
    bool Focused = false;

protected:
    void Changed() { OnChangeCallback(this); }
    // The icon and the label, centred on the row.
    void DrawIconAndLabel() const;

    GuiScreen& m_Owner;

private:
    gfx2d::Sprite* m_Icon = nullptr;
    std::wstring m_Label;
    common::RECTF m_Rect{0.0f, 0.0f, 0.0f, 0.0f};
};
