// The display settings in the main configuration: loading with its errors,
// saving the pending or current record, and the comparison that decides
// between no change, a flush-mode change and a device reset.
#include "tests/game/frame/FrameTestSupport.hpp"

namespace {

using frametest::DisplayConfigText;
using frametest::SetMainConfig;

// Drives loading, saving, comparing and applying display settings through the framework's globals.
// A test puts configuration text in place, loads it into frame::g_CurrentDisplaySettings, and
// checks that record or the text a save writes back. The adapter, device type and vertex
// processing sit in globals of their own beside the record. A changed record waits in
// g_PendingDisplaySettings while g_DisplaySettingsPending is set. Because these globals outlive a
// test, the framework is reset both before and after each one.
class DisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { frametest::ResetFramework(); }
    void TearDown() override { frametest::ResetFramework(); }

    static std::wstring Saved(const std::wstring& key)
    {
        // Reads the text stored under Display/ after a save, so a test sees the exact spelling
        // written and not just a value that would load again.
        return MainConfig::Instance().GetConfig().MustGetValue(L"Display/" + key);
    }

    // The lines of the error a load with the given key texts raises.
    static std::vector<std::wstring> LoadError(const std::map<std::wstring, std::wstring>& changes)
    {
        // The configuration is rebuilt from the defaults on each call, so changes from an earlier
        // call do not add up.
        SetMainConfig(DisplayConfigText(changes));
        try {
            frame::LoadDisplaySettings();
        } catch (const common::Error& e) {
            return e.GetLines();
        }
        // A load that succeeds gives an empty list, so the callers' checks on the number of lines
        // fail instead of passing unnoticed.
        return {};
    }
};

TEST_F(DisplaySettingsTest, LoadsEveryKey)
{
    // The values differ from those DisplayConfigText supplies by default, so a key that is skipped
    // or mixed up with another shows. The back buffer format carries its D3DFMT_ prefix while the
    // depth format is a bare D16; both spellings must load.
    SetMainConfig(DisplayConfigText({{L"BackBufferWidth", L"1024"},
                                     {L"BackBufferHeight", L"768"},
                                     {L"RefreshRate", L"75"},
                                     {L"BackBufferFormat", L"D3DFMT_A8R8G8B8"},
                                     {L"BackBufferCount", L"2"},
                                     {L"MultiSampleType", L"4_SAMPLES"},
                                     {L"MultiSampleQuality", L"3"},
                                     {L"SwapEffect", L"COPY"},
                                     {L"FullScreen", L"true"},
                                     {L"EnableAutoDepthStencil", L"false"},
                                     {L"AutoDepthStencilFormat", L"D16"},
                                     {L"DiscardDepthStencil", L"true"},
                                     {L"LockableBackBuffer", L"true"},
                                     {L"PresentationInverval", L"ONE"},
                                     {L"FlushMode", L"LOCK"},
                                     {L"Adapter", L"1"},
                                     {L"DeviceType", L"REF"},
                                     {L"VertexProcessing", L"SOFTWARE"},
                                     {L"D3dCursorImmediateUpdate", L"true"}}));
    frame::LoadDisplaySettings();
    // A reference, not a copy: the change to the global further down is seen through s as well.
    const DisplaySettings& s = frame::g_CurrentDisplaySettings;
    EXPECT_EQ(s.BackBufferWidth, 1024u);
    EXPECT_EQ(s.BackBufferHeight, 768u);
    EXPECT_EQ(s.RefreshRate, 75u);
    EXPECT_EQ(s.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(s.BackBufferCount, 2u);
    EXPECT_EQ(s.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    EXPECT_EQ(s.MultiSampleQuality, 3u);
    EXPECT_EQ(s.SwapEffect, D3DSWAPEFFECT_COPY);
    EXPECT_TRUE(s.FullScreen);
    EXPECT_FALSE(s.EnableAutoDepthStencil);
    EXPECT_EQ(s.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_TRUE(s.DiscardDepthStencil);
    EXPECT_TRUE(s.LockableBackBuffer);
    EXPECT_EQ(s.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_ONE));
    EXPECT_EQ(s.Flush, FLUSH_LOCK);
    EXPECT_TRUE(s.CursorImmediateUpdate);
    EXPECT_EQ(frame::g_Adapter, 1u);
    EXPECT_EQ(frame::g_DeviceType, D3DDEVTYPE_REF);
    EXPECT_EQ(frame::g_VertexProcessing, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));

    // The window handle is only a recognisable number. It is compared with the field it should
    // land in and never used as a window.
    const D3DPRESENT_PARAMETERS pp = frame::GetPresentParameters(s, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(pp.Windowed, FALSE);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 75u);
    // Two separate booleans of the record end up as bits of one Flags value, so the exact
    // comparison also catches a stray third bit.
    EXPECT_EQ(pp.Flags, static_cast<DWORD>(D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL | D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
    EXPECT_EQ(pp.hDeviceWindow, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(pp.BackBufferCount, 2u);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D16);
    // Direct3D 9 requires a refresh rate of 0 for a windowed device, so the 75 still held in the
    // record must not reach the present parameters.
    frame::g_CurrentDisplaySettings.FullScreen = false;
    EXPECT_EQ(frame::GetPresentParameters(s, nullptr).FullScreen_RefreshRateInHz, 0u) << "a window has no rate";
}

TEST_F(DisplaySettingsTest, SavingWritesNamesAndReadsBackTheSame)
{
    // Mixes spellings that load but are not the ones saved: LOCK comes back as Lock, and the
    // number 2 as 2_SAMPLES. DEFAULT loads as adapter 0 and is saved as DEFAULT again, not as 0.
    SetMainConfig(DisplayConfigText({{L"FlushMode", L"LOCK"}, {L"MultiSampleType", L"2"}, {L"Adapter", L"DEFAULT"}}));
    frame::LoadDisplaySettings();
    EXPECT_EQ(frame::g_Adapter, 0u);
    frame::SaveDisplaySettings();
    EXPECT_EQ(Saved(L"FlushMode"), L"Lock");
    EXPECT_EQ(Saved(L"Adapter"), L"DEFAULT");
    EXPECT_EQ(Saved(L"MultiSampleType"), L"2_SAMPLES");
    EXPECT_EQ(Saved(L"BackBufferFormat"), L"X8R8G8B8");
    EXPECT_EQ(Saved(L"PresentationInverval"), L"IMMEDIATE");
    EXPECT_EQ(Saved(L"FullScreen"), L"false");
    EXPECT_EQ(Saved(L"VertexProcessing"), L"AUTO");
    EXPECT_EQ(Saved(L"DeviceType"), L"HAL");
    EXPECT_EQ(Saved(L"BackBufferWidth"), L"800");

    // The adapter is not part of the record, so it is set directly and is saved from its global
    // even while a pending record supplies the rest.
    frame::g_Adapter = 1;
    frame::g_PendingDisplaySettings = frame::g_CurrentDisplaySettings;
    frame::g_PendingDisplaySettings.BackBufferWidth = 1280;
    frame::g_PendingDisplaySettings.Flush = FLUSH_EVENT;
    frame::g_DisplaySettingsPending = true;
    frame::SaveDisplaySettings();
    EXPECT_EQ(Saved(L"BackBufferWidth"), L"1280") << "a pending change is what is saved";
    EXPECT_EQ(Saved(L"FlushMode"), L"Event");
    EXPECT_EQ(Saved(L"Adapter"), L"1");

    // Cleared by hand, since nothing in this test applies the pending record. The record itself
    // keeps its values for the comparison at the end.
    frame::g_DisplaySettingsPending = false;
    frame::LoadDisplaySettings();
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 1280u);
    EXPECT_EQ(frame::g_Adapter, 1u);
    // The pending record still holds width 1280 and FLUSH_EVENT, so a result of 0 means the text
    // written by the save loaded back to equal settings. The refresh rate is outside this check
    // because the request is windowed.
    EXPECT_EQ(frame::CompareDisplaySettings(frame::g_PendingDisplaySettings, frame::g_CurrentDisplaySettings), 0);
}

TEST_F(DisplaySettingsTest, FlushModeTextInAnyCase)
{
    // std::pair deduces its types by value, so literals of different lengths all become const
    // wchar_t* and can share one braced list.
    for (const auto& [text, mode] : {std::pair{L"none", FLUSH_NONE}, std::pair{L"EVENT", FLUSH_EVENT},
                                     std::pair{L"lOcK", FLUSH_LOCK}}) {
        SetMainConfig(DisplayConfigText({{L"FlushMode", text}}));
        frame::LoadDisplaySettings();
        EXPECT_EQ(frame::g_CurrentDisplaySettings.Flush, mode);
    }
}

TEST_F(DisplaySettingsTest, LoadErrorsNameTheFieldAndLeaveTheSettingsAsTheyWere)
{
    // The innermost member is the first line of the error, the one closest to the failing key. The
    // line added by the load itself comes after it.
    struct CASE {
        const wchar_t* key;
        const wchar_t* text;
        const wchar_t* innermost;
    };
    // Each text is close to a valid one where possible. The names none and auto fail although NONE
    // and AUTO load, so unlike the flush mode these names depend on case. A bare D3DFMT_ prefix
    // names no format. The last two cases fail in the conversion to a number or a boolean and so
    // report the whole path instead of a field name.
    const CASE cases[] = {
        {L"BackBufferFormat", L"RGB", L"Error in BackBufferFormat"},
        {L"MultiSampleType", L"none", L"Error in MultiSampleType"},
        {L"SwapEffect", L"-1", L"Error in SwapEffect"},
        {L"AutoDepthStencilFormat", L"D3DFMT_", L"Error in AutoDepthStencilFormat"},
        {L"PresentationInverval", L"EVERY", L"Error in PresentationInverval"},
        {L"Adapter", L"first", L"Error in Adapter"},
        {L"DeviceType", L"GPU", L"Error in DeviceType"},
        {L"VertexProcessing", L"auto", L"Error in VertexProcessing"},
        {L"BackBufferWidth", L"wide",
         L"Cannot read configuration data from path: \"Display/BackBufferWidth\". Conversion error."},
        {L"FullScreen", L"maybe",
         L"Cannot read configuration data from path: \"Display/FullScreen\". Conversion error."},
    };
    // The configurations below say 800 or an unreadable width, so 640 can only remain if a failed
    // load leaves the current record alone.
    frame::g_CurrentDisplaySettings.BackBufferWidth = 640;
    for (const CASE& c : cases) {
        // The key is narrowed character by character for the trace message, which works because
        // the keys are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.key, c.key + wcslen(c.key)));
        // The height of 480 is valid in every case. It would show up in the current record if a
        // load stored fields one at a time before meeting the bad key.
        const std::vector<std::wstring> lines = LoadError({{c.key, c.text}, {L"BackBufferHeight", L"480"}});
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.innermost) << "no source position";
        EXPECT_NE(lines[1].find(L"] Cannot load display settings from main configuration."), std::wstring::npos);
        EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 640u);
        EXPECT_NE(frame::g_CurrentDisplaySettings.BackBufferHeight, 480u);
    }

    // The flush mode has its own message, looked for as a part of the line and not compared whole
    // as in the cases above.
    const std::vector<std::wstring> flush = LoadError({{L"FlushMode", L"fast"}});
    ASSERT_EQ(flush.size(), 2u);
    EXPECT_NE(flush[0].find(L"Invalid value: Display/FlushMode."), std::wstring::npos);
}

TEST_F(DisplaySettingsTest, EveryKeyIsRequiredTheLastOneToo)
{
    for (const wchar_t* key : {L"BackBufferWidth", L"PresentationInverval", L"FlushMode", L"Adapter",
                               L"D3dCursorImmediateUpdate"}) {
        // An empty text makes DisplayConfigText leave the key out, so the load meets a missing key
        // and not an empty value.
        const std::vector<std::wstring> lines = LoadError({{key, L""}});
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines.back().find(L"Cannot load display settings from main configuration."), std::wstring::npos);
    }
}

TEST_F(DisplaySettingsTest, SavingIntoAConfigurationWithoutDisplayFails)
{
    SetMainConfig(L"Other { x = 1 }");
    try {
        frame::SaveDisplaySettings();
        FAIL() << "no error";
    } catch (const common::Error& e) {
        // Context lines are added at the end, so the outermost message is the last line whatever
        // the inner ones say.
        EXPECT_NE(e.GetLines().back().find(L"Cannot save current display settings."), std::wstring::npos);
    }
}

TEST_F(DisplaySettingsTest, ComparisonDecidesResetFlushChangeOrNothing)
{
    // The two numbers are the expected results with both records windowed and with both full
    // screen: 0 for no change, 1 for a change that needs no reset, 2 for a device reset. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    struct CASE {
        const char* name;
        void (*change)(DisplaySettings&);
        int windowed;
        int fullScreen;
    };
    // Only the refresh rate depends on the mode: 85 gives 0 in a window and 2 in full screen. The
    // last case changes both the flush mode and the width and must give 2, since a reset outranks
    // the lesser change.
    const CASE cases[] = {
        {"nothing", [](DisplaySettings&) {}, 0, 0},
        {"width", [](DisplaySettings& s) { s.BackBufferWidth = 1024; }, 2, 2},
        {"height", [](DisplaySettings& s) { s.BackBufferHeight = 768; }, 2, 2},
        {"format", [](DisplaySettings& s) { s.BackBufferFormat = D3DFMT_R5G6B5; }, 2, 2},
        {"count", [](DisplaySettings& s) { s.BackBufferCount = 2; }, 2, 2},
        {"multisample", [](DisplaySettings& s) { s.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES; }, 2, 2},
        {"quality", [](DisplaySettings& s) { s.MultiSampleQuality = 1; }, 2, 2},
        {"swap", [](DisplaySettings& s) { s.SwapEffect = D3DSWAPEFFECT_FLIP; }, 2, 2},
        {"depth", [](DisplaySettings& s) { s.EnableAutoDepthStencil = false; }, 2, 2},
        {"depth format", [](DisplaySettings& s) { s.AutoDepthStencilFormat = D3DFMT_D16; }, 2, 2},
        {"discard", [](DisplaySettings& s) { s.DiscardDepthStencil = true; }, 2, 2},
        {"lockable", [](DisplaySettings& s) { s.LockableBackBuffer = true; }, 2, 2},
        {"interval", [](DisplaySettings& s) { s.PresentationInterval = D3DPRESENT_INTERVAL_ONE; }, 2, 2},
        {"refresh rate", [](DisplaySettings& s) { s.RefreshRate = 85; }, 0, 2},
        {"flush", [](DisplaySettings& s) { s.Flush = FLUSH_EVENT; }, 1, 1},
        {"cursor", [](DisplaySettings& s) { s.CursorImmediateUpdate = true; }, 1, 1},
        {"flush and width", [](DisplaySettings& s) { s.Flush = FLUSH_LOCK; s.BackBufferWidth = 640; }, 2, 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool fullScreen : {false, true}) {
            DisplaySettings current;
            current.FullScreen = fullScreen;
            DisplaySettings requested = current;
            c.change(requested);
            EXPECT_EQ(frame::CompareDisplaySettings(requested, current), fullScreen ? c.fullScreen : c.windowed)
                << (fullScreen ? "full screen" : "windowed");
        }
    }
    // First the mode itself changes, which needs a reset. Then both records are windowed with
    // rates 85 and 60, and the difference no longer counts.
    DisplaySettings windowed;
    DisplaySettings fullScreen = windowed;
    fullScreen.FullScreen = true;
    fullScreen.RefreshRate = 85;
    EXPECT_EQ(frame::CompareDisplaySettings(fullScreen, windowed), 2);
    windowed.RefreshRate = 60;
    fullScreen.FullScreen = false;
    EXPECT_EQ(frame::CompareDisplaySettings(fullScreen, windowed), 0) << "the requested record decides";
}

TEST_F(DisplaySettingsTest, WithoutADeviceNewSettingsAreTakenAtOnce)
{
    DisplaySettings wide = frame::g_CurrentDisplaySettings;
    wide.BackBufferWidth = 1280;
    wide.BackBufferHeight = 720;
    frame::SetDisplaySettings(wide);
    EXPECT_FALSE(frame::g_DisplaySettingsPending) << "the device takes them when it is made";
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 1280u);
    // The 2D space keeps its height of 600 and follows the back buffer's shape: 1280 x 720 is
    // 16:9, so the width becomes about 1066.67.
    EXPECT_FLOAT_EQ(frame::Get2DWidth(), 600 * 16.0f / 9);

    // Not rendering changes nothing about it: there is no device to reset.
    frame::g_ActiveRendering = false;
    wide.BackBufferWidth = 960;
    frame::SetDisplaySettings(wide);
    EXPECT_FALSE(frame::g_DisplaySettingsPending);
    EXPECT_EQ(frame::g_CurrentDisplaySettings.BackBufferWidth, 960u);
}

TEST_F(DisplaySettingsTest, APendingRequestThatNoLongerDiffersIsDropped)
{
    // Pending and current are equal here, so applying has nothing to do except clear the flag. The
    // pause count checked below must also end at 0, or the clocks would be held by a request that
    // changed nothing.
    frame::g_PendingDisplaySettings = frame::g_CurrentDisplaySettings;
    frame::g_DisplaySettingsPending = true;
    frame::ApplyDisplaySettings();
    EXPECT_FALSE(frame::g_DisplaySettingsPending) << "else every frame would apply it again";
    EXPECT_EQ(frame::g_PauseCount, 0);
}

} // namespace
