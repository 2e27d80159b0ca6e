// The setting rows over the shipped data, worked through real keys and mouse
// events: the percent, yes/no and list track bars with their buttons, keys and
// knob drags (held at the ends), the radio group, and each row taking its
// controls out of the GUI screen when it goes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/gui/ListSetting.hpp"
#include "game/gui/PercentSetting.hpp"
#include "game/gui/RadioGroupSetting.hpp"
#include "game/gui/YesNoSetting.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

// Gives the keys to one row, as the settings screen gives them to its focused row.
class RowScreen : public BaseScreen {
public:
    // Returns true for every key, whether or not a row is set or acts on it, so the tests read a
    // key's effect from the row and the listener.
    bool OnKeyDown(std::uint32_t key) override
    {
        if (Row != nullptr)
            Row->OnKey(key);
        return true;
    }
    // Borrowed, not owned. Make() points it at the newest row, so keys reach the row made last; a
    // test that destroys that row sets this to nullptr first.
    BaseSetting* Row = nullptr;
};

// Counts the change callbacks.
class Listener {
public:
    void OnChange(BaseSetting* setting)
    {
        ++Calls;
        Last = setting;
    }
    // Returns the count and sets it back to zero in one step, so each check sees just the calls
    // since the previous Take().
    int Take() { return std::exchange(Calls, 0); }

    int Calls = 0;
    // Take() leaves this alone, so it can still be checked after the count was read.
    BaseSetting* Last = nullptr;
};

class SettingControlsTest : public guitest::MenuFixture {
protected:
    // The rows go first: each was built on *m_Gui and takes its controls out of it when destroyed,
    // so the GUI screen has to outlive them. The null check covers a test that ended before
    // Begin() made the screen.
    void DeleteScreens() override
    {
        m_Rows.clear();
        if (m_Gui != nullptr) {
            GuiSystem& gui = GuiSystem::Instance();
            gui.RemoveAt(gui.IndexOf(m_Gui));
            m_Gui = nullptr;
        }
    }

    // Start() comes first because the rows look up their icon and texts in the loaded data. Each
    // test calls this before its first Make().
    void Begin()
    {
        Start();
        m_Gui = new GuiScreen;
        GuiSystem::Instance().Add(m_Gui);
        m_Router.SetScreen(&m_Screen);
    }

    // A row set up at ROW, its keys and changes watched.
    template <class T>
    T& Make()
    {
        // The reference is taken before the pointer is moved into m_Rows. Moving a unique_ptr, or
        // growing the vector, leaves the row itself in place, so the returned reference holds
        // until m_Rows is cleared.
        auto row = std::make_unique<T>(*m_Gui);
        T& made = *row;
        made.Setup(ROW, L"Label", L"Icon_Settings_VolumeMain");
        made.OnChangeCallback = SettingCallback::Of<&Listener::OnChange>(&m_Listener);
        m_Screen.Row = &made;
        m_Rows.push_back(std::move(row));
        return made;
    }

    // Pumps before returning, so the caller can check the row on the next line.
    void Key(SDL_Scancode scancode, SDL_Keycode sym)
    {
        Tap(scancode, sym);
        Pump();
    }
    void Left() { Key(SDL_SCANCODE_LEFT, SDLK_LEFT); }
    void Right() { Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT); }

    void ClickAt(float x, float y)
    {
        // Mouse events carry whole pixels, so the fraction is cut off: the middle of ROW's height,
        // (100 + 132) / 2, is y = 116.
        Press(static_cast<int>(x), static_cast<int>(y));
        Release(static_cast<int>(x), static_cast<int>(y));
        Pump();
    }
    static float Middle(const common::RECTF& rect) { return (rect.left + rect.right) / 2.0f; }
    void ClickCentre(const GuiControl& control)
    {
        ClickAt(Middle(control.Rect), (control.Rect.top + control.Rect.bottom) / 2.0f);
    }

    // Pressed on the bar's centre, moved to x (from the bar's left edge) and released there.
    void DragBar(const TrackBarSetting& row, float x)
    {
        // x may be negative or larger than the bar is wide, which takes the cursor off the bar
        // while the button is still down. y stays at the bar's middle height throughout, so the
        // drag is purely horizontal.
        const common::RECTF& bar = row.GetBar()->Rect;
        const int y = static_cast<int>((bar.top + bar.bottom) / 2.0f);
        Press(static_cast<int>(Middle(bar)), y);
        PushMotion(static_cast<int>(bar.left + x), y);
        Release(static_cast<int>(bar.left + x), y);
        Pump();
    }

    // The knob's centre from the bar's left edge at a position.
    static float KnobAt(float position)
    {
        // The knob's centre stays half a knob away from both bar ends, so its travel is the bar's
        // width less one whole knob. Position 0 gives the half width, 1 gives the bar's width less
        // the half width, and 0.5 gives exactly half the bar's width.
        const float travel = (GUI_Settings_TrackbarRight - GUI_Settings_TrackbarLeft) - 2.0f * GUI_Settings_BarHalfCX;
        return GUI_Settings_BarHalfCX + position * travel;
    }

    // 32 high with its middle at y = 116. Make() sets up each row here, so several rows in one
    // test lie on top of each other.
    static constexpr common::RECTF ROW{70.0f, 100.0f, 730.0f, 132.0f};

    GuiScreen* m_Gui = nullptr;
    RowScreen m_Screen;
    Listener m_Listener;
    std::vector<std::unique_ptr<BaseSetting>> m_Rows;
};

TEST_F(SettingControlsTest, ATrackBarLaysOutItsButtonsBarAndTextAlongTheRow)
{
    Begin();
    PercentSetting& row = Make<PercentSetting>();
    EXPECT_EQ(row.GetLabel(), L"Label");
    EXPECT_NE(row.GetIcon(), nullptr);
    const float l = ROW.left;
    const float cx = GUI_Settings_ButtonCX;
    EXPECT_EQ(row.GetDecreaseButton()->Rect,
              (common::RECTF{l + GUI_Settings_Button1Left, 100.0f, l + GUI_Settings_Button1Left + cx, 132.0f}));
    EXPECT_EQ(row.GetIncreaseButton()->Rect,
              (common::RECTF{l + GUI_Settings_Button2Left, 100.0f, l + GUI_Settings_Button2Left + cx, 132.0f}));
    EXPECT_EQ(row.GetBar()->Rect,
              (common::RECTF{l + GUI_Settings_TrackbarLeft, 100.0f, l + GUI_Settings_TrackbarRight, 132.0f}));
    // Two buttons and the bar; label, icon and text are not controls of the GUI screen.
    EXPECT_EQ(m_Gui->GetCount(), 3u);

    // A local row, destroyed at the end of the test body and so before DeleteScreens() removes the
    // GUI screen it was built on.
    PercentSetting second(*m_Gui);
    second.Setup({70.0f, 200.0f, 730.0f, 232.0f}, L"Second", L"No such icon");
    EXPECT_EQ(second.GetIcon(), nullptr) << "a missing icon only leaves the icon out";
    second.Setup({70.0f, 300.0f, 730.0f, 332.0f}, L"Second", L"No such icon");
    // Three controls for each of the two rows. Had the second Setup() added new controls instead
    // of moving the old ones, the count would be 9.
    EXPECT_EQ(m_Gui->GetCount(), 6u) << "laid out again, the row moves its controls";
    EXPECT_EQ(second.GetBar()->Rect.top, 300.0f);
}

TEST_F(SettingControlsTest, APercentRowStepsATenthHeldToItsEndsAndTellsEveryStep)
{
    Begin();
    PercentSetting& row = Make<PercentSetting>();
    EXPECT_EQ(row.GetText(), L"0 %");
    // Start, direction, expected value and text. 0.95 + 0.1 would be 1.05 and is held to 1; 0.05 -
    // 0.1 is held to 0; 0.333 + 0.1 = 0.433 shows as whole percents, "43 %".
    const struct {
        float Start;
        bool Up;
        float Value;
        const wchar_t* Text;
    } steps[] = {{0.95f, true, 1.0f, L"100 %"}, {0.05f, false, 0.0f, L"0 %"}, {0.5f, true, 0.6f, L"60 %"},
                 {0.5f, false, 0.4f, L"40 %"},  {1.0f, true, 1.0f, L"100 %"}, {0.0f, false, 0.0f, L"0 %"},
                 {0.333f, true, 0.433f, L"43 %"}};
    for (const auto& step : steps) {
        // SetValue() makes no callback of its own: the single call counted below belongs to the
        // key.
        row.SetValue(step.Start);
        step.Up ? Right() : Left();
        EXPECT_NEAR(row.GetValue(), step.Value, 1e-6f) << step.Start;
        EXPECT_EQ(row.GetText(), step.Text) << step.Start;
        EXPECT_EQ(m_Listener.Take(), 1) << "called even at an end: " << step.Start;
    }
    Key(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_EQ(m_Listener.Take(), 0) << "only Left and Right";

    row.SetValue(0.5f);
    ClickCentre(*row.GetIncreaseButton());
    EXPECT_NEAR(row.GetValue(), 0.6f, 1e-6f);
    // From 0.6 down to 0.5 and then 0.4. With the increase click before, that makes three clicks
    // and three calls.
    ClickCentre(*row.GetDecreaseButton());
    ClickCentre(*row.GetDecreaseButton());
    EXPECT_NEAR(row.GetValue(), 0.4f, 1e-6f);
    EXPECT_EQ(m_Listener.Take(), 3);
    EXPECT_EQ(m_Listener.Last, &row);

    row.SetValue(1.7f);
    EXPECT_EQ(row.GetText(), L"100 %") << "a value set directly is held to [0, 1] and shown";
}

TEST_F(SettingControlsTest, DraggingTheKnobSetsThePositionHeldToTheBarsEnds)
{
    Begin();
    PercentSetting& row = Make<PercentSetting>();
    // Target from the bar's left edge and the expected value. Targets at or past the ends of the
    // knob's travel, even far off the bar, give exactly 0 or 1, not a value outside the range.
    const struct {
        float X;
        float Value;
    } drags[] = {{KnobAt(0.5f), 0.5f}, {KnobAt(0.25f), 0.25f}, {2.0f, 0.0f}, {-150.0f, 0.0f}, {168.0f, 1.0f},
                 {400.0f, 1.0f}};
    for (const auto& drag : drags) {
        // 0.7 is none of the expected values, so a drag that had no effect would fail. The
        // tolerance below makes room for the pixel fraction that DragBar() cuts off.
        row.SetValue(0.7f);
        DragBar(row, drag.X);
        EXPECT_NEAR(row.GetValue(), drag.Value, 0.006f) << "to " << drag.X;
        // At least one call, not an exact number, since a drag is made of a press, a move and a
        // release.
        EXPECT_GE(m_Listener.Take(), 1) << "to " << drag.X;
    }
    EXPECT_FALSE(row.GetBar()->Pressed);
}

TEST_F(SettingControlsTest, AYesNoRowShowsTheTextsAndAnyStepTellsEvenWithoutChange)
{
    Begin();
    YesNoSetting& row = Make<YesNoSetting>();
    // The expected words come from the same text table the row uses, so the test does not depend
    // on the language of the data.
    const std::wstring yes = I18n::Instance().MustGet(L"Yes");
    const std::wstring no = I18n::Instance().MustGet(L"No");
    EXPECT_EQ(row.GetText(), no);
    Right();
    EXPECT_TRUE(row.GetValue());
    EXPECT_EQ(row.GetText(), yes);
    EXPECT_EQ(row.GetPosition(), 1.0f);
    ClickCentre(*row.GetIncreaseButton());
    EXPECT_EQ(row.GetText(), yes);
    // One call for the key that changed "No" to "Yes", one for the click that changed nothing.
    EXPECT_EQ(m_Listener.Take(), 2) << "\">\" on \"Yes\" still tells";
    Left();
    EXPECT_EQ(row.GetText(), no);
    EXPECT_EQ(row.GetPosition(), 0.0f);

    // The knob snaps to a side: 0.6 gives "Yes" and 0.4 gives "No". Each drag starts from the
    // opposite value, so both have to change the row.
    DragBar(row, KnobAt(0.6f));
    EXPECT_TRUE(row.GetValue()) << "past the middle";
    DragBar(row, KnobAt(0.4f));
    EXPECT_FALSE(row.GetValue());
    row.SetValue(true);
    EXPECT_EQ(row.GetText(), yes) << "a value set directly is shown";
}

TEST_F(SettingControlsTest, AListRowStepsWithinItsItemsAndTheKnobPicksByPosition)
{
    Begin();
    ListSetting& row = Make<ListSetting>();
    EXPECT_EQ(row.GetText(), L"") << "no items";
    EXPECT_EQ(row.GetPosition(), 0.0f);
    // With no items there is no last index to hold to, so steps and drags must leave the index at
    // 0 instead of wrapping below it.
    Right();
    Left();
    DragBar(row, KnobAt(1.0f));
    EXPECT_EQ(row.GetIndex(), 0u);
    // Drops whatever the empty list reported, so the count further down starts at zero.
    m_Listener.Take();

    row.AddItem(L"only");
    // The position is the index over the item count less one. With one item that divisor would be
    // 0, so this case needs its own answer.
    EXPECT_EQ(row.GetPosition(), 0.0f) << "one item: the knob at the left end";
    EXPECT_EQ(row.GetText(), L"only");

    row.Clear();
    for (const wchar_t* item : {L"a", L"b", L"c", L"d"})
        row.AddItem(item);
    Right();
    Right();
    EXPECT_EQ(row.GetText(), L"c");
    // Index 2 of four items: 2 / (4 - 1).
    EXPECT_NEAR(row.GetPosition(), 2.0f / 3.0f, 1e-6f);
    Right();
    Right();
    EXPECT_EQ(row.GetIndex(), 3u) << "held at the last item";
    // Four Right keys, the last of them held at the end, and still four calls. AddItem() and
    // Clear() add none.
    EXPECT_EQ(m_Listener.Take(), 4);
    for (int i = 0; i < 5; ++i)
        Left();
    EXPECT_EQ(row.GetIndex(), 0u) << "held at the first item";

    // Four items sit at positions 0, 1/3, 2/3 and 1. 0.3 is next to 1/3 and picks index 1; 0.5
    // lies midway between two items and goes to the upper one, index 2. Each drag lands on another
    // index than the one before it.
    const struct {
        float X;
        std::uint32_t Index;
    } drags[] = {{KnobAt(1.0f), 3}, {KnobAt(0.0f), 0}, {KnobAt(0.5f), 2}, {KnobAt(0.3f), 1}, {500.0f, 3}};
    for (const auto& drag : drags) {
        DragBar(row, drag.X);
        EXPECT_EQ(row.GetIndex(), drag.Index) << "to " << drag.X;
    }
    // An index past the end is held to the last item, and Clear() brings it back to 0, so it never
    // points past the items added later.
    row.SetIndex(9);
    EXPECT_EQ(row.GetIndex(), 3u);
    row.Clear();
    EXPECT_EQ(row.GetIndex(), 0u);
    EXPECT_EQ(row.GetText(), L"");
}

TEST_F(SettingControlsTest, ARadioGroupSelectsByClickAndKeysAndTellsOnlyChanges)
{
    Begin();
    RadioGroupSetting& row = Make<RadioGroupSetting>();
    row.AddItem(L"first");
    row.AddItem(L"second");
    row.AddItem(L"third");
    const float h = GUI_Settings_RadioItemCY;
    // The items are stacked from the row's top without gaps, each one item height tall, and run
    // from the first button's column to the row's right edge.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(row.GetItemControl(i)->Rect, (common::RECTF{ROW.left + GUI_Settings_Button1Left, 100.0f + h * i,
                                                              ROW.right, 100.0f + h * (i + 1)}));

    // Item 0 starts selected. Unlike the track bars, the group stays silent when a key or click
    // leaves the selection as it was.
    Left();
    EXPECT_EQ(m_Listener.Take(), 0) << "Left on the first item";
    ClickCentre(*row.GetItemControl(0));
    EXPECT_EQ(m_Listener.Take(), 0) << "a click on the selected item";
    ClickCentre(*row.GetItemControl(2));
    EXPECT_EQ(row.GetSelected(), 2u);
    EXPECT_EQ(m_Listener.Take(), 1);
    Right();
    EXPECT_EQ(m_Listener.Take(), 0) << "Right on the last item";
    Left();
    EXPECT_EQ(row.GetSelected(), 1u);
    Right();
    EXPECT_EQ(row.GetSelected(), 2u);
    EXPECT_EQ(m_Listener.Take(), 2);
    // Inside ROW but in the label's column. The selection is on the last item, so a click wrongly
    // taken by the first item would show.
    ClickAt(ROW.left + GUI_Settings_LabelLeft, 110.0f);
    EXPECT_EQ(row.GetSelected(), 2u) << "the label is no item";
}

TEST_F(SettingControlsTest, RowsTakeTheirControlsAlongWhenTheyGo)
{
    Begin();
    Make<PercentSetting>();
    Make<ListSetting>();
    RadioGroupSetting& radio = Make<RadioGroupSetting>();
    radio.AddItem(L"one");
    radio.AddItem(L"two");
    // Three controls for each of the two track bar rows and one for each radio item: 3 + 3 + 2.
    EXPECT_EQ(m_Gui->GetCount(), 8u);
    // Hovered and pressed controls go too, without a leave or release reaching them.
    PushMotion(500, 116);
    // Pressed and not released, so the rows are destroyed in the middle of a click.
    Press(500, 116);
    Pump();
    // Still points at the radio group, which the next line destroys.
    m_Screen.Row = nullptr;
    m_Rows.clear();
    EXPECT_EQ(m_Gui->GetCount(), 0u);
    // Both pointers have to be cleared along with the controls, or the release below would be sent
    // to a destroyed one.
    EXPECT_EQ(m_Gui->GetHovered(), nullptr);
    EXPECT_EQ(m_Gui->GetCaptured(), nullptr);
    Release(500, 116);
    Pump();
}

} // namespace
