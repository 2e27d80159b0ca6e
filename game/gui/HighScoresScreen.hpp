// One level's table of best scores: place, player, score and date per row, a
// row of titleset buttons and a column of level buttons choosing the table,
// and an OK button. A new entry the player has just made is marked in the
// highlight colour while its table is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gui/GuiScreen.hpp"
#include "game/gui/MenuBaseScreen.hpp"

class HighScoresScreen : public MenuBaseScreen {
public:
    explicit HighScoresScreen(bool inGame);
    ~HighScoresScreen() override;

    // Before Init: the table shown first, and the entry to mark.
    void SetShownTable(std::uint32_t titleset, std::uint32_t level);
    void SetMarkedEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t entry);
    // The texts, the table, the background and the buttons.
    void Init();

    // Enter and Esc leave; every key is taken.
    bool OnKeyDown(std::uint32_t key) override;
    bool OnKeyUp(std::uint32_t /*key*/) override { return true; }
    bool OnChar(wchar_t /*ch*/) override { return true; }
    bool OnMouseMove(const common::VEC2& /*pos*/) override { return true; }
    bool OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                       frame::MouseAction /*action*/) override
    {
        return true;
    }

    void Draw2D() override;
    // The command stays once given; the application replaces the screen.
    ScreenCommand Update(bool /*active*/) override { return m_Command; }

    std::uint32_t GetShownTitleset() const { return m_ShownTitleset; }
    std::uint32_t GetShownLevel() const { return m_ShownLevel; }
    std::size_t GetRowCount() const { return m_PlaceTexts.size(); }
    const std::wstring& GetPlaceText(std::size_t row) const { return m_PlaceTexts[row]; }
    const std::wstring& GetNameText(std::size_t row) const { return m_NameTexts[row]; }
    const std::wstring& GetScoreText(std::size_t row) const { return m_ScoreTexts[row]; }
    const std::wstring& GetDateText(std::size_t row) const { return m_DateTexts[row]; }
    // The highlight colour for the marked entry while its table is shown.
    std::uint32_t GetRowColor(std::size_t row) const;

private:
    void RefreshTable();
    void CreateGui();
    void DrawButton(const GuiControl* button, bool chosen);
    void DrawCaption(const GuiControl* button, const std::wstring& caption);
    void OnTitlesetButton(GuiControl* control, const common::VEC2& point);
    void OnLevelButton(GuiControl* control, const common::VEC2& point);

    std::wstring m_Title;
    bool m_Marked = false;
    std::uint32_t m_MarkedEntry = 0;
    std::uint32_t m_MarkedTitleset = 0;
    std::uint32_t m_MarkedLevel = 0;
    std::uint32_t m_ShownTitleset = 0;
    std::uint32_t m_ShownLevel = 0;
    std::vector<std::wstring> m_PlaceTexts;
    std::vector<std::wstring> m_NameTexts;
    std::vector<std::wstring> m_ScoreTexts;
    std::vector<std::wstring> m_DateTexts;
    GuiScreen* m_GuiScreen = nullptr;
    GuiControl* m_OkButton = nullptr;
    std::vector<GuiControl*> m_TitlesetButtons;
    std::vector<GuiControl*> m_LevelButtons;
    std::wstring m_DateFormat;
};
