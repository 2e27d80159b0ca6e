// frame::Run from start to close: the window and device it opens, the frames it
// runs, the exit code, the order of tear-down, and the error report of a
// failed start or frame.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "Common/Timer.hpp"
#include "game/app/GameConstants.hpp"
#include "tests/game/frame/FrameTestSupport.hpp"
#include "win32_window_layer.h"

namespace {

using frametest::Recorder;

// Frame has no captures of its own, so each test puts its lambda here to reach its local counters.
std::function<void()> g_OnFrame;

void Frame()
{
    // Calling an empty std::function throws, so a test without a hook runs empty frames instead.
    if (g_OnFrame)
        g_OnFrame();
}

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Win32Layer_StartVideo());
        frametest::ResetFramework();
        frametest::DeleteErrorReport();
        ClassName = L"TidewickRunTest";
        frametest::SetMainConfig(frametest::DisplayConfigText());
        g_OnFrame = nullptr;
    }
    void TearDown() override
    {
        // The hook holds references to locals of the test body, which are gone by now, so it must
        // not outlive the test.
        g_OnFrame = nullptr;
        frametest::ResetFramework();
    }

    int Run() { return frame::Run(LoadIconW(nullptr, IDI_APPLICATION), LoadCursorW(nullptr, IDC_ARROW), 800.0f, 600.0f, Frame); }

    std::vector<std::string> m_Log;
};

TEST_F(FrameworkTest, RunsFramesUntilTheWindowClosesAndReturnsZero)
{
    // Both recorders write to one log, which makes the order of events between objects visible.
    Recorder canvas("canvas", m_Log);
    Recorder app("app", m_Log);
    frame::AddFrameObject(&canvas);
    frame::AddFrameObject(&app);
    bool deviceAtCreate = false;
    bool deviceGoneAtDestroy = false;
    // The globals are sampled inside the callbacks, because by the time Run returns the window and
    // device are gone and the moment can't be checked any more.
    app.OnEvent = [&](const std::string& event) {
        if (event == "OnCreate")
            deviceAtCreate = frame::Dev != nullptr && frame::g_Wnd != nullptr;
        if (event == "OnDestroy")
            deviceGoneAtDestroy = frame::Dev == nullptr;
    };
    int frames = 0;
    g_OnFrame = [&] {
        // The third frame asks for the close. No further frame may follow it, or the count checked
        // below would pass 3.
        if (++frames == 3)
            frame::Exit();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(deviceAtCreate);
    EXPECT_TRUE(deviceGoneAtDestroy);
    EXPECT_EQ(frame::g_Wnd, nullptr);
    EXPECT_EQ(frame::g_D3d, nullptr);
    EXPECT_EQ(frame::g_2DMode, frame::MODE_2D_FIXED_HEIGHT);

    // Only creation and destruction are compared, so other events in the log, such as activation,
    // don't matter here.
    std::vector<std::string> lifecycle;
    for (const std::string& event : m_Log)
        if (event.find("OnCreate") != std::string::npos || event.find("OnDestroy") != std::string::npos)
            lifecycle.push_back(event);
    // Objects are created in the order of registration and destroyed in reverse.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"canvas:OnCreate", "app:OnCreate", "app:OnDestroy",
                                                   "canvas:OnDestroy"}));
    EXPECT_TRUE(frametest::ReadErrorReport().empty());

    // The class went with the window: a second run in the same process works.
    m_Log.clear();
    // The hook is still installed and compares with exactly 3. Without this reset the count would
    // go on from 4 and the second run would not ask to close.
    frames = 0;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(frames, 3);
}

TEST_F(FrameworkTest, AFailedCreateIsReportedAndTearsDownWhatWasCreated)
{
    Recorder a("a", m_Log);
    Recorder b("b", m_Log);
    Recorder c("c", m_Log);
    for (Recorder* object : {&a, &b, &c})
        frame::AddFrameObject(object);
    // The middle object fails, so there is one object created before it and one that is not
    // reached.
    b.Throws = {"OnCreate"};
    EXPECT_EQ(Run(), -1);

    std::vector<std::string> lifecycle;
    for (const std::string& event : m_Log)
        if (event.find("OnCreate") != std::string::npos || event.find("OnDestroy") != std::string::npos)
            lifecycle.push_back(event);
    // The object whose OnCreate threw still gets its OnDestroy, so OnDestroy must cope with a
    // half-made object. The third got no OnCreate and gets no OnDestroy.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"a:OnCreate", "b:OnCreate", "b:OnDestroy", "a:OnDestroy"}));
    const std::vector<std::wstring> report = frametest::ReadErrorReport();
    // This has to be an ASSERT, as the lines below index into the report.
    ASSERT_GE(report.size(), 9u);
    EXPECT_NE(report[6].find(L"] Error in OnCreate"), std::wstring::npos);
    EXPECT_EQ(report[7], L"  [Test,1] b failed in OnCreate");
    EXPECT_EQ(frame::g_Wnd, nullptr);
    EXPECT_EQ(frame::Dev, nullptr);
}

TEST_F(FrameworkTest, StartErrorsBeforeTheWindowAreReported)
{
    frametest::SetMainConfig(frametest::DisplayConfigText({{L"SwapEffect", L"SWAP"}}));
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(frametest::ReportHas(L"] Cannot load display settings from main configuration."));
    EXPECT_TRUE(frametest::ReportHas(L"  Error in SwapEffect"));

    // The old report is removed before each new run, so that lines of the previous failure can't
    // satisfy the next checks.
    frametest::DeleteErrorReport();
    frametest::SetMainConfig(frametest::DisplayConfigText({{L"MultiSampleType", L"4_SAMPLES"}}));
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(frametest::ReportHas(L"] Cannot create Direct3D Device (AUTO mode)."));
    frametest::DeleteErrorReport();
    // The same refused sample type takes the other path when the vertex processing is named: one
    // fixed attempt instead of the automatic choice, with its own message.
    frametest::SetMainConfig(frametest::DisplayConfigText({{L"MultiSampleType", L"4_SAMPLES"},
                                                           {L"VertexProcessing", L"HARDWARE"}}));
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(frametest::ReportHas(L"] Cannot create Direct3D Device (fixed mode)."));
    EXPECT_EQ(frame::g_Wnd, nullptr);
}

TEST_F(FrameworkTest, AFrameErrorIsReportedAndEndsTheRunInOrder)
{
    Recorder app("app", m_Log);
    frame::AddFrameObject(&app);
    int frames = 0;
    g_OnFrame = [&] {
        if (++frames == 2)
            throw std::runtime_error("boom");
    };
    // An error in a frame ends in the normal close and gives 0, unlike a failed start, which gives
    // -1.
    EXPECT_EQ(Run(), 0) << "the window closes through the posted close message";
    EXPECT_EQ(frames, 2);
    const std::vector<std::wstring> report = frametest::ReadErrorReport();
    ASSERT_GE(report.size(), 9u);
    EXPECT_NE(report[6].find(L"] Error while processing a frame."), std::wstring::npos);
    EXPECT_NE(report[7].find(L"] (std-c++) boom"), std::wstring::npos);
    EXPECT_NE(std::find(m_Log.begin(), m_Log.end(), "app:OnDestroy"), m_Log.end());
}

} // namespace
