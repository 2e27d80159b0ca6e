// Who plays: a name typed into the edit box and created, a stored profile
// picked from the list, or one deleted. The screen ends with SCREEN_DONE and
// the chosen name, or with SCREEN_MENU_EXIT from its Exit button; the
// application then loads or creates that profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class ProfileScreen : public MenuBaseScreen {
public:
    enum Focus : std::uint32_t { FOCUS_EDIT = 0, FOCUS_LIST = 1 };

    ProfileScreen();
    ~ProfileScreen() override;

    // Every key and character is taken.
    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t /*key*/) override { return true; }
    bool OnChar(wchar_t ch) override;
    bool OnMouseMove(const common::VEC2& /*pos*/) override { return true; }
    bool OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                       frame::MouseAction /*action*/) override
    {
        return true;
    }
    // Over the list: scrolls it when it holds more rows than its box shows.
    bool OnMouseWheel(const common::VEC2& pos, float lines) override;

    void Draw2D() override;
    // The command stays once given; the application replaces the screen.
    ScreenCommand Update(bool /*active*/) override { return m_Command; }

    // The name handed on with SCREEN_DONE, blanks included.
    const std::wstring& GetChosenName() const { return m_ChosenName; }

    const std::vector<std::wstring>& GetProfiles() const { return m_Profiles; }
    std::uint32_t GetSelection() const { return m_Selection; }
    Focus GetFocus() const { return m_Focus; }
    const std::wstring& GetTypedName() const { return m_TypedName; }
    // The list's first row in its box and how many rows the box shows.
    std::uint32_t GetFirstVisibleRow() const { return m_FirstRow; }
    std::uint32_t GetVisibleRowCount() const;
    // Why Create was refused, until a profile is deleted; empty otherwise.
    const std::wstring& GetNotice() const { return m_Notice; }
    const common::RECTF& GetListRect() const { return m_ListBox->Rect; }
    const common::RECTF& GetEditRect() const { return m_EditBox->Rect; }

private:
    void CreateGui();
    GuiControl* AddControl(const common::RECTF& rect);
    // The menu font's line height in 2D units.
    float GetLineHeight() const;
    bool IsRow(std::uint32_t index) const { return index < m_Profiles.size(); }
    // Moves the list so that the selection shows, and never past its last row.
    void ScrollToSelection();

    void CreateProfile();
    void SelectProfile();
    bool AcceptName() const;

    void OnEditPress(GuiControl* control, const common::VEC2& point);
    void OnListPress(GuiControl* control, const common::VEC2& point);
    void OnCreateButton(GuiControl* control, const common::VEC2& point);
    void OnSelectButton(GuiControl* control, const common::VEC2& point);
    void DeleteProfile(GuiControl* control, const common::VEC2& point);
    void OnExitButton(GuiControl* control, const common::VEC2& point);

    GuiScreen* m_GuiScreen = nullptr;
    GuiControl* m_EditBox = nullptr;
    GuiControl* m_CreateButton = nullptr;
    GuiControl* m_SelectButton = nullptr;
    GuiControl* m_DeleteButton = nullptr;
    GuiControl* m_ExitButton = nullptr;
    GuiControl* m_ListBox = nullptr;
    std::wstring m_HeaderText;
    std::wstring m_CreateText;
    std::wstring m_SelectText;
    std::wstring m_DeleteText;
    std::wstring m_ExitText;
    std::wstring m_TooManyText;
    std::vector<std::wstring> m_Profiles;
    std::uint32_t m_Selection = 0;
    std::uint32_t m_FirstRow = 0;
    Focus m_Focus = FOCUS_EDIT;
    std::wstring m_TypedName;
    std::wstring m_ChosenName;
    std::wstring m_Notice;
};
