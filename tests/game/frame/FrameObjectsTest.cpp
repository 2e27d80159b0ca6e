// Broadcast orders and error rules, the created flag pairing OnCreate with
// OnDestroy, and input offered in order until handled.
#include <stdexcept>

#include "tests/game/frame/FrameTestSupport.hpp"

namespace {

using frame::CreatedFlag;
using frame::IFrameObject;
using frametest::Recorder;

// Exercises how the framework hands events and input to its registered objects. Three recorders
// named a, b and c are registered in that order as both frame and input objects, and they write
// into one shared log, so a single list shows who was called and in what order. Tests make chosen
// recorders throw or handle input, broadcast, and then compare and empty the log with Take. The
// framework is given plain pointers, so TearDown clears its lists before the fixture destroys the
// recorders.
class FrameObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frametest::ResetFramework();
        for (const char* name : {"a", "b", "c"})
            m_Objects.push_back(std::make_unique<Recorder>(name, m_Log));
        for (auto& object : m_Objects) {
            frame::AddFrameObject(object.get());
            frame::AddInputObject(object.get());
        }
    }
    void TearDown() override { frametest::ResetFramework(); }

    std::vector<std::string> Take()
    {
        // Swapping with an empty list hands over the entries and clears the log in one step, so
        // the next check sees only later events.
        std::vector<std::string> taken;
        taken.swap(m_Log);
        return taken;
    }

    // Declared before the recorders, which keep a reference to it; members are destroyed in
    // reverse order, so the log outlives them.
    std::vector<std::string> m_Log;
    std::vector<std::unique_ptr<Recorder>> m_Objects;
};

TEST_F(FrameObjectsTest, BuildingEventsGoFirstToLastAndTearingDownEventsLastToFirst)
{
    struct CASE {
        frame::FrameEvent event;
        bool forward;
        const char* name;
    };
    const CASE cases[] = {
        {&IFrameObject::OnResetDevice, true, "OnResetDevice"}, {&IFrameObject::OnRestore, true, "OnRestore"},
        {&IFrameObject::OnActivate, true, "OnActivate"},       {&IFrameObject::OnResume, true, "OnResume"},
        {&IFrameObject::OnLostDevice, false, "OnLostDevice"},  {&IFrameObject::OnMinimize, false, "OnMinimize"},
        {&IFrameObject::OnDeactivate, false, "OnDeactivate"},  {&IFrameObject::OnPause, false, "OnPause"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.forward)
            frame::Broadcast(c.event, L"Error in something");
        else
            frame::BroadcastReverse(c.event);
        const std::string e = c.name;
        if (c.forward)
            EXPECT_EQ(Take(), (std::vector<std::string>{"a:" + e, "b:" + e, "c:" + e}));
        else
            EXPECT_EQ(Take(), (std::vector<std::string>{"c:" + e, "b:" + e, "a:" + e}));
    }
    frame::BroadcastTimer(42);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnTimer 42", "b:OnTimer 42", "c:OnTimer 42"}));
}

TEST_F(FrameObjectsTest, FirstCreateErrorStopsWithContextAndDestroyPairsWithCreated)
{
    m_Objects[1]->Throws = {"OnCreate"};
    try {
        frame::Broadcast(&IFrameObject::OnCreate, L"Error in OnCreate", CreatedFlag::Create);
        FAIL() << "no error";
    } catch (const common::Error& e) {
        ASSERT_EQ(e.GetLines().size(), 2u);
        EXPECT_EQ(e.GetLines()[0], L"[Test,1] b failed in OnCreate");
        EXPECT_NE(e.GetLines()[1].find(L"Error in OnCreate"), std::wstring::npos);
        // rfind with position 0 can only match at the start, so this checks a prefix without
        // fixing the line number that follows it.
        EXPECT_EQ(e.GetLines()[1].rfind(L"[Framework,", 0), 0u) << "the framework's source and line";
    }
    // A recorder notes an event before throwing, so b appears although it failed, and c is missing
    // because the broadcast stopped.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnCreate", "b:OnCreate"}));
    EXPECT_TRUE(frame::g_FrameObjects[0].Created);
    EXPECT_TRUE(frame::g_FrameObjects[1].Created) << "marked just before the call";
    EXPECT_FALSE(frame::g_FrameObjects[2].Created);

    // Now b fails in OnDestroy instead. The error is swallowed and a is still destroyed, in
    // reverse order.
    m_Objects[1]->Throws = {"OnDestroy"};
    frame::BroadcastReverse(&IFrameObject::OnDestroy, CreatedFlag::Destroy);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:OnDestroy", "a:OnDestroy"})) << "c was never created";
    for (const frame::FRAME_OBJECT_ENTRY& entry : frame::g_FrameObjects)
        EXPECT_FALSE(entry.Created);
    frame::BroadcastReverse(&IFrameObject::OnDestroy, CreatedFlag::Destroy);
    EXPECT_TRUE(Take().empty()) << "destroyed once only";
}

TEST_F(FrameObjectsTest, ASecondCreateBroadcastCreatesOnlyWhatIsNotCreated)
{
    frame::Broadcast(&IFrameObject::OnCreate, L"Error in OnCreate", CreatedFlag::Create);
    // Drops the three entries of the first broadcast, so that only the second one is compared.
    Take();
    Recorder late("late", m_Log);
    frame::AddFrameObject(&late);
    frame::Broadcast(&IFrameObject::OnCreate, L"Error in OnCreate", CreatedFlag::Create);
    // The objects a, b and c are already flagged as created and are passed over. The late one was
    // registered last, so it is the first to be destroyed below.
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:OnCreate"}));
    frame::BroadcastReverse(&IFrameObject::OnDestroy, CreatedFlag::Destroy);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:OnDestroy", "c:OnDestroy", "b:OnDestroy", "a:OnDestroy"}));
}

TEST_F(FrameObjectsTest, EventsReachObjectsWhetherOrNotCreated)
{
    frame::Broadcast(&IFrameObject::OnActivate, L"Error in OnActivate");
    frame::BroadcastReverse(&IFrameObject::OnDeactivate);
    // Nothing was created here, yet both broadcasts reach all three objects: 3 + 3 = 6 entries.
    // Only broadcasts given a CreatedFlag look at the flag.
    EXPECT_EQ(Take().size(), 6u);
}

TEST_F(FrameObjectsTest, TearingDownEventsSwallowEveryKindOfErrorAndReachEveryone)
{
    // The empty function makes a recorder fall back to its own common::Error, so the three entries
    // cover the program's error type, a standard exception and a thrown int.
    const std::function<void()> throwers[] = {
        nullptr,
        [] { throw std::runtime_error("standard"); },
        [] { throw 7; },
    };
    for (const auto& thrower : throwers) {
        m_Objects[2]->Throws = {"OnLostDevice", "OnMinimize", "OnDeactivate", "OnPause"};
        m_Objects[2]->Thrower = thrower;
        // Both c and b throw, and in reverse order they come before a. Three entries therefore
        // mean the broadcast went on after each of two failures.
        m_Objects[1]->Throws = m_Objects[2]->Throws;
        m_Objects[1]->Thrower = thrower;
        for (const frame::FrameEvent event :
             {&IFrameObject::OnLostDevice, &IFrameObject::OnMinimize, &IFrameObject::OnDeactivate,
              &IFrameObject::OnPause}) {
            EXPECT_NO_THROW(frame::BroadcastReverse(event));
            EXPECT_EQ(Take().size(), 3u);
        }
    }
}

TEST_F(FrameObjectsTest, BuildingEventsAddTheirContextLineAndLetOtherExceptionsPass)
{
    struct CASE {
        frame::FrameEvent event;
        const char* name;
        const wchar_t* context;
    };
    const CASE cases[] = {
        {&IFrameObject::OnResetDevice, "OnResetDevice", L"Error in OnReRestore"},
        {&IFrameObject::OnRestore, "OnRestore", L"Error in OnRestore"},
        {&IFrameObject::OnActivate, "OnActivate", L"Error in OnActivate"},
        {&IFrameObject::OnResume, "OnResume", L"Error in OnResume"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The first object throws, so the log must hold its entry alone.
        m_Objects[0]->Throws = {c.name};
        try {
            frame::Broadcast(c.event, c.context);
            ADD_FAILURE() << "no error";
        } catch (const common::Error& e) {
            // The context is searched for in the whole error text, so its position among the lines
            // does not matter here.
            EXPECT_NE(e.GetText(L"", L"|").find(c.context), std::wstring::npos);
        }
        EXPECT_EQ(Take(), (std::vector<std::string>{std::string("a:") + c.name}));
    }
    // A recorder compares the whole event text, so the timer's number has to be part of the name.
    m_Objects[0]->Throws = {"OnTimer 3"};
    try {
        frame::BroadcastTimer(3);
        ADD_FAILURE() << "no error";
    } catch (const common::Error& e) {
        EXPECT_NE(e.GetText(L"", L"|").find(L"Error in OnTimer"), std::wstring::npos);
    }
    // Removes the timer's entry, or the count of 1 at the end would be off.
    Take();

    m_Objects[0]->Throws = {"OnRestore"};
    m_Objects[0]->Thrower = [] { throw std::runtime_error("standard"); };
    // Only common::Error gets a context line; another exception type leaves the broadcast
    // unchanged, though it still stops it.
    EXPECT_THROW(frame::Broadcast(&IFrameObject::OnRestore, L"Error in OnRestore"), std::runtime_error);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(FrameObjectsTest, InputGoesInOrderUntilHandled)
{
    // With b handling input, the offer ends there and c is not asked. The key 'A' is noted as 65.
    m_Objects[1]->HandlesInput = true;
    const bool handled = frame::OfferInput([](frame::IInputObject& o) { return o.OnKeyDown('A'); });
    EXPECT_TRUE(handled);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:KeyDown 65", "b:KeyDown 65"}));
    m_Objects[1]->HandlesInput = false;
    EXPECT_FALSE(frame::OfferInput([](frame::IInputObject& o) { return o.OnChar(L'x'); }));
    EXPECT_EQ(Take().size(), 3u);
}

} // namespace
