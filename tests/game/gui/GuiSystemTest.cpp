// The GUI system worked through real mouse events: hit tests of rectangular
// and round controls, hover, the capture of a pressed control with its drags
// and the click only on a release over it, the GUI screen's origin, which
// screen gets the events, and what reaches the screen below the GUI.
#include <map>
#include <string>
#include <vector>

#include "tests/game/gui/GuiFixture.hpp"

namespace {

// The log lines are compared as exact strings, so the number format matters: %g drops trailing
// zeros, which makes 20.0f print as "20" and -0.5f as "-0.5".
std::string Point(const common::VEC2& p)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g,%g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// Writes every callback it receives as "<event> <control> [point [normalised]]".
class Probe {
public:
    // All six callbacks are bound to this probe, so it has to exist for as long as the control can
    // still get events. The probe keeps the raw pointer just as the key for the name and does not
    // delete the control.
    GuiControl* Add(GuiScreen& screen, const std::string& name, const common::RECTF& rect, bool round = false)
    {
        auto* control = new GuiControl(rect, round);
        screen.Add(control);
        m_Names[control] = name;
        control->OnEnterCallback = GuiHoverCallback::Of<&Probe::Enter>(this);
        control->OnLeaveCallback = GuiHoverCallback::Of<&Probe::Leave>(this);
        control->OnPressCallback = GuiPointCallback::Of<&Probe::Press>(this);
        control->OnReleaseCallback = GuiPointCallback::Of<&Probe::Release>(this);
        control->OnClickCallback = GuiPointCallback::Of<&Probe::Click>(this);
        control->OnDragCallback = GuiDragCallback::Of<&Probe::Drag>(this);
        return control;
    }

    // The swap leaves m_Log empty, so each call returns what was logged since the call before and
    // a test can check one step at a time.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(m_Log);
        return taken;
    }

private:
    void Enter(GuiControl* c) { m_Log.push_back("enter " + m_Names[c]); }
    void Leave(GuiControl* c) { m_Log.push_back("leave " + m_Names[c]); }
    void Press(GuiControl* c, const common::VEC2& p) { m_Log.push_back("press " + m_Names[c] + " " + Point(p)); }
    void Release(GuiControl* c, const common::VEC2& p) { m_Log.push_back("release " + m_Names[c] + " " + Point(p)); }
    void Click(GuiControl* c, const common::VEC2& p) { m_Log.push_back("click " + m_Names[c] + " " + Point(p)); }
    // The second point is the first divided by the control's size. It is not clamped: in a control
    // of 100 x 50, a drag to 200,200 from its top left corner logs "200,200 2,4".
    void Drag(GuiControl* c, const common::VEC2& p, const common::VEC2& n)
    {
        m_Log.push_back("drag " + m_Names[c] + " " + Point(p) + " " + Point(n));
    }

    std::map<const GuiControl*, std::string> m_Names;
    std::vector<std::string> m_Log;
};

using Log = std::vector<std::string>;

class GuiSystemTest : public guitest::GuiFixture {
protected:
    // A fatal assertion in the base SetUp leaves only that function, hence the check before going
    // on. The result of Take is dropped so that events recorded while opening do not turn up in a
    // test's first comparison.
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (HasFatalFailure())
            return;
        Open();
        Take();
    }

    // Each screen is looked up by pointer because indices shift with every removal, and one that
    // is no longer registered is skipped. This runs before the base teardown.
    void TearDown() override
    {
        for (GuiScreen* screen : m_Screens) {
            const std::uint32_t index = GuiSystem::Instance().IndexOf(screen);
            if (index != BaseCollection<GuiScreen>::NOT_FOUND)
                GuiSystem::Instance().RemoveAt(index);
        }
        GuiFixture::TearDown();
    }

    // The pointer is also kept in m_Screens so that TearDown can take the screen out again. The
    // order of calls matters: a screen registered later lies above the earlier ones.
    GuiScreen& Register()
    {
        auto* screen = new GuiScreen;
        GuiSystem::Instance().Add(screen);
        m_Screens.push_back(screen);
        return *screen;
    }

    // The probe's log once the queued events have been handled.
    Log Events()
    {
        Pump();
        return m_Probe.Take();
    }

    // Members live until after TearDown, so the callbacks bound to the probe keep their target
    // while the screens are still registered.
    Probe m_Probe;
    std::vector<GuiScreen*> m_Screens;
};

TEST_F(GuiSystemTest, HitTestsOfRectanglesIncludeTheEdgesAndRoundControlsTheirEllipseOnly)
{
    GuiScreen& screen = Register();
    m_Probe.Add(screen, "R", {100, 100, 200, 150});
    m_Probe.Add(screen, "O", {300, 100, 400, 200}, true);
    // An ellipse with no height: even its centre, 550,100, is expected to be a miss.
    m_Probe.Add(screen, "Flat", {500, 100, 600, 100}, true);

    struct CASE {
        int x, y;
        const char* control;  // null: nothing is hit and the screen gets the click
    };
    // R includes its corner 200,150 but not x = 201. O has its centre at 350,150 and a radius of
    // 50: 350,100 lies exactly on the rim and hits, while 310,110 is 40 off on both axes, about
    // 56.6 from the centre, and misses although it is inside the rectangle.
    const CASE cases[] = {
        {100, 100, "R"},     {200, 150, "R"},  {150, 125, "R"},  {99, 100, nullptr},  {201, 120, nullptr},
        {150, 151, nullptr}, {300, 100, nullptr}, {350, 100, "O"}, {400, 150, "O"},  {310, 110, nullptr},
        {350, 150, "O"},     {396, 196, nullptr}, {550, 100, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        PushMotion(c.x, c.y);
        Click(SDL_BUTTON_LEFT, c.x, c.y);
        // Far apart in time, so that no two clicks make a double click.
        AdvanceMs(2000);
        const Log events = Events();
        const Log screenEvents = Take("Button");
        if (c.control == nullptr) {
            // The log need not be empty here, since moving off the control of the previous case
            // logs its leave. So only clicks are ruled out.
            EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                                     [](const std::string& e) { return e.rfind("click", 0) == 0; }));
            EXPECT_EQ(screenEvents.size(), 2u) << "press and release reach the screen";
        } else {
            const std::string name = c.control;
            // Callbacks get the point relative to the control's top left corner, which is 100,100
            // for R and 300,100 for O. The click at 350,100 is thus expected as "press O 50,0".
            EXPECT_NE(std::find(events.begin(), events.end(), "press " + name + " " +
                                                                  Point({c.x - (name == "R" ? 100.0f : 300.0f),
                                                                         c.y - 100.0f})),
                      events.end());
            EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                    [&](const std::string& e) { return e.rfind("click " + name, 0) == 0; }),
                      1);
            EXPECT_TRUE(screenEvents.empty()) << "the GUI took the click";
        }
    }
    PushMotion(700, 500);
    Events();
}

TEST_F(GuiSystemTest, TheControlAddedLaterLiesOnTopAndHoverFollowsTheCursor)
{
    GuiScreen& screen = Register();
    GuiControl* below = m_Probe.Add(screen, "A", {100, 100, 300, 200});
    // B overlaps A between 200,150 and 300,200, so the point 250,170 used below lies in both and
    // shows which of them wins.
    GuiControl* above = m_Probe.Add(screen, "B", {200, 150, 400, 250});

    PushMotion(150, 120);
    EXPECT_EQ(Events(), (Log{"enter A"}));
    EXPECT_TRUE(below->Hovered);
    PushMotion(250, 170);
    // The order is part of the check: the old control is left before the new one is entered.
    EXPECT_EQ(Events(), (Log{"leave A", "enter B"}));
    EXPECT_FALSE(below->Hovered);
    EXPECT_TRUE(above->Hovered);
    PushMotion(260, 180);
    EXPECT_EQ(Events(), Log{}) << "moving within the hovered control changes nothing";
    Click(SDL_BUTTON_LEFT, 250, 170);
    EXPECT_EQ(Events(), (Log{"press B 50,20", "release B 50,20", "click B 50,20"}));
    EXPECT_TRUE(Take("Button").empty());

    PushMotion(500, 400);
    EXPECT_EQ(Events(), (Log{"leave B"}));
    EXPECT_EQ(screen.GetHovered(), nullptr);
    EXPECT_EQ(Take("Move"), (Log{"obj:Move 500,400"})) << "only moves over no control reach the screen";
}

TEST_F(GuiSystemTest, APressedControlKeepsTheCaptureAndClicksOnlyWhenReleasedOverIt)
{
    GuiScreen& screen = Register();
    GuiControl* button = m_Probe.Add(screen, "B", {100, 100, 200, 150});

    // Press inside, release outside: released, not clicked.
    PushMotion(120, 110);
    Press(120, 110);
    EXPECT_EQ(Events(), (Log{"enter B", "press B 20,10"}));
    EXPECT_TRUE(button->Pressed);
    EXPECT_EQ(screen.GetCaptured(), button);
    PushMotion(300, 300);
    Release(300, 300);
    // The captured control gets the drag although the cursor is outside it. The order is drag,
    // then the change of hover, then the release, and no click follows.
    EXPECT_EQ(Events(), (Log{"drag B 200,200 2,4", "leave B", "release B 200,200"}));
    EXPECT_FALSE(button->Pressed);
    EXPECT_EQ(screen.GetCaptured(), nullptr);
    EXPECT_EQ(Take("Button"), (Log{"obj:Button 0 1 300,300"})) << "a release over no control reaches the screen";

    // Press, off and back on, release: clicked.
    AdvanceMs(2000);
    PushMotion(150, 125);
    Press(150, 125);
    PushMotion(50, 80);
    PushMotion(160, 130);
    Release(160, 130);
    // Coming back, the drag again precedes the enter. 160,130 is 60,30 in the control, and divided
    // by 100 x 50 that is 0.6,0.6. Leaving in between does not spoil the click, as only the place
    // of the release counts.
    EXPECT_EQ(Events(), (Log{"enter B", "press B 50,25", "drag B -50,-20 -0.5,-0.4", "leave B",
                             "drag B 60,30 0.6,0.6", "enter B", "release B 60,30", "click B 60,30"}));
    EXPECT_FALSE(button->Pressed);

    // A press outside every control captures nothing: a release over the
    // control afterwards does not click it.
    AdvanceMs(2000);
    PushMotion(500, 500);
    Press(500, 500);
    PushMotion(150, 125);
    Release(150, 125);
    // The leave comes from the move to 500,500, where the cursor started on B. Hover still follows
    // the cursor with the button held, but without a capture there is no drag and no release.
    EXPECT_EQ(Events(), (Log{"leave B", "enter B"}));
    PushMotion(700, 500);
    Events();
}

TEST_F(GuiSystemTest, ADoubleClickIsAPressAndTheRightButtonGoesToTheScreen)
{
    GuiScreen& screen = Register();
    m_Probe.Add(screen, "B", {100, 100, 200, 150});
    PushMotion(110, 110);
    Events();

    // No time passes between the two clicks, so the second press can arrive as a double click. The
    // control must get the same three events for it as for the first.
    Click(SDL_BUTTON_LEFT, 110, 110);
    Click(SDL_BUTTON_LEFT, 110, 110);
    EXPECT_EQ(Events(), (Log{"press B 10,10", "release B 10,10", "click B 10,10", "press B 10,10",
                             "release B 10,10", "click B 10,10"}));
    EXPECT_TRUE(Take("Button").empty());

    for (Uint8 button : {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
        Click(button, 110, 110);
    EXPECT_EQ(Events(), Log{});
    // The first number is the button, 2 for right and 1 for middle, and the second is 0 for a
    // press and 1 for a release. The coordinates are those of the window, not of the control under
    // the cursor.
    EXPECT_EQ(Take("Button"), (Log{"obj:Button 2 0 110,110", "obj:Button 2 1 110,110", "obj:Button 1 0 110,110",
                                   "obj:Button 1 1 110,110"}));
    PushMotion(700, 500);
    Events();
}

TEST_F(GuiSystemTest, PointsAreTakenRelativeToTheScreensOrigin)
{
    GuiScreen& screen = Register();
    // The origin is subtracted from the mouse position before the hit test: 60,30 becomes 10,10,
    // and 40,30 becomes -10,10, which misses. 150,120 becomes 100,100, the corner that still
    // counts, and 151,120 is one past it.
    screen.Origin = {50.0f, 20.0f};
    m_Probe.Add(screen, "B", {0, 0, 100, 100});

    PushMotion(40, 30);
    EXPECT_EQ(Events(), Log{}) << "left of the origin";
    PushMotion(60, 30);
    Click(SDL_BUTTON_LEFT, 60, 30);
    EXPECT_EQ(Events(), (Log{"enter B", "press B 10,10", "release B 10,10", "click B 10,10"}));
    PushMotion(150, 120);
    EXPECT_EQ(Events(), Log{}) << "the screen's bottom right corner is still on the control";
    PushMotion(151, 120);
    EXPECT_EQ(Events(), (Log{"leave B"}));
}

TEST_F(GuiSystemTest, OnlyTheLastActiveScreenGetsEvents)
{
    GuiScreen& first = Register();
    m_Probe.Add(first, "First", {100, 100, 200, 200});
    GuiScreen& second = Register();
    m_Probe.Add(second, "Second", {300, 100, 400, 200});

    Click(SDL_BUTTON_LEFT, 150, 150);
    EXPECT_EQ(Events(), Log{}) << "the screen below gets nothing";
    EXPECT_EQ(Take("Button").size(), 2u);
    Click(SDL_BUTTON_LEFT, 350, 150);
    // There is no "enter Second" because no move was pushed: a press finds its control by its own
    // position and does not need a hover first.
    EXPECT_EQ(Events(), (Log{"press Second 50,50", "release Second 50,50", "click Second 50,50"}));

    // With the upper screen inactive, the same point that gave nothing before now reaches the
    // control of the screen below.
    second.Active = false;
    AdvanceMs(2000);
    PushMotion(150, 150);
    Click(SDL_BUTTON_LEFT, 150, 150);
    EXPECT_EQ(Events(), (Log{"enter First", "press First 50,50", "release First 50,50", "click First 50,50"}));
    // The cursor leaves First while its screen is still active, and the log is dropped, so the
    // next check starts without a hover.
    PushMotion(700, 500);
    Events();

    first.Active = false;
    PushMotion(150, 150);
    Click(SDL_BUTTON_LEFT, 150, 150);
    EXPECT_EQ(Events(), Log{}) << "no active screen takes nothing";
    // The press and the release both pass through to what lies below the GUI.
    EXPECT_EQ(Take("Button").size(), 2u);
}

TEST_F(GuiSystemTest, ARemovedControlGetsNoLeaveOrRelease)
{
    GuiScreen& screen = Register();
    GuiControl* button = m_Probe.Add(screen, "B", {100, 100, 200, 150});
    GuiControl* other = m_Probe.Add(screen, "C", {300, 100, 400, 150});
    PushMotion(110, 110);
    Press(110, 110);
    EXPECT_EQ(Events(), (Log{"enter B", "press B 10,10"}));

    // The control is hovered and captured at this moment. Both references have to be cleared with
    // the removal, or the next move and release would be sent to a control that is no longer in
    // the screen.
    screen.RemoveAt(screen.IndexOf(button));
    EXPECT_EQ(screen.GetHovered(), nullptr);
    EXPECT_EQ(screen.GetCaptured(), nullptr);
    // The pointer serves just as a value to search for here and is not followed.
    EXPECT_EQ(screen.IndexOf(button), BaseCollection<GuiControl>::NOT_FOUND);
    PushMotion(500, 500);
    Release(500, 500);
    EXPECT_EQ(Events(), Log{});

    // Past the end nothing is removed.
    screen.RemoveAt(5);
    // C was at index 1 and moved to 0 when B was removed, so 5 is well past the end.
    EXPECT_EQ(screen.GetCount(), 1u);
    EXPECT_EQ(screen.IndexOf(other), 0u);
}

} // namespace
