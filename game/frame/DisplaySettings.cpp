/*
 * Moves the display settings between the "Display/" entries of the main configuration, the
 * settings structure and the parameters Direct3D takes. Loading has to come before device
 * creation, which reads the current settings and the three creation globals filled here. Saving
 * writes the same keys that loading reads, in a form the matching readers accept for named values
 * and plain numbers. The comparison grades a change, and Device.cpp decides by that grade whether
 * to do nothing, renew the flush objects or reset the device.
 */
#include "game/frame/DisplaySettings.hpp"

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Strings.hpp"
#include "game/app/ConfigReaders.hpp"
#include "game/app/MainConfig.hpp"
#include "game/frame/D3dNames.hpp"
#include "game/frame/Device.hpp"

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

// The one table serves both directions, so a new flush mode needs a row here to be readable by
// name.
struct FLUSH_MODE_NAME {
    FlushMode Mode;
    const wchar_t* Name;
};
const FLUSH_MODE_NAME FLUSH_MODE_NAMES[] = {{FLUSH_NONE, L"None"}, {FLUSH_EVENT, L"Event"}, {FLUSH_LOCK, L"Lock"}};

// Enumerations that do not convert name only the field, without a place.
template <class Value, class Converter>
void ReadEnum(const common::Config& config, const wchar_t* field, Converter convert, Value& out)
{
    // The converter gets the text and the field to fill; false turns into an error naming the
    // field, so an unknown swap effect gives "Error in SwapEffect".
    if (!convert(config.MustGetValue(std::wstring(L"Display/") + field), out))
        throw common::Error(std::wstring(L"Error in ") + field, std::wstring(), 0);
}

// The device-creation settings are stored by their converters themselves.
template <class Converter>
void ReadCreationSetting(const common::Config& config, const wchar_t* field, Converter convert)
{
    if (!convert(config.MustGetValue(std::wstring(L"Display/") + field)))
        throw common::Error(std::wstring(L"Error in ") + field, std::wstring(), 0);
}

FlushMode ReadFlushMode(const common::Config& config)
{
    std::wstring text = config.MustGetValue(L"Display/FlushMode");
    // Case does not matter here, so "event" is read as FLUSH_EVENT, unlike the Direct3D names,
    // which must match exactly. A number is not accepted.
    for (const FLUSH_MODE_NAME& name : FLUSH_MODE_NAMES)
        if (common::EqualsNoCase(text, name.Name))
            return name.Mode;
    throw common::Error(L"Invalid value: Display/FlushMode.", SOURCE, __LINE__);
}

std::wstring FlushModeToText(FlushMode mode)
{
    for (const FLUSH_MODE_NAME& name : FLUSH_MODE_NAMES)
        if (name.Mode == mode)
            return name.Name;
    return common::UIntToText(mode);
}

std::wstring BoolToText(bool value)
{
    return value ? L"true" : L"false";
}

} // namespace

// Returns 2 when the device must be reset, 1 when only the flush mode or cursor option differs and
// 0 when nothing relevant does. Going from 1024 x 768 to 1280 x 1024 gives 2; going from
// FLUSH_EVENT to FLUSH_LOCK alone gives 1. A field added to DisplaySettings must be compared here
// as well, or SetDisplaySettings will drop a request that changes nothing else.
int CompareDisplaySettings(const DisplaySettings& requested, const DisplaySettings& current)
{
    const DisplaySettings& a = requested;
    const DisplaySettings& b = current;
    // The refresh rate counts only in full screen: 60 against 75 gives 2 there but 0 in a window,
    // where the rate is not used. Testing one side's FullScreen is enough, since a difference in
    // that flag has already decided the result.
    if (a.BackBufferWidth != b.BackBufferWidth || a.BackBufferHeight != b.BackBufferHeight ||
        a.BackBufferFormat != b.BackBufferFormat || a.BackBufferCount != b.BackBufferCount ||
        a.MultiSampleType != b.MultiSampleType || a.MultiSampleQuality != b.MultiSampleQuality ||
        a.SwapEffect != b.SwapEffect || a.FullScreen != b.FullScreen ||
        a.EnableAutoDepthStencil != b.EnableAutoDepthStencil ||
        a.AutoDepthStencilFormat != b.AutoDepthStencilFormat || a.DiscardDepthStencil != b.DiscardDepthStencil ||
        a.LockableBackBuffer != b.LockableBackBuffer || a.PresentationInterval != b.PresentationInterval ||
        (a.FullScreen && a.RefreshRate != b.RefreshRate))
        return 2;
    // Tested second because grade 2 includes it: the reset path renews the flush objects as well.
    if (a.Flush != b.Flush || a.CursorImmediateUpdate != b.CursorImmediateUpdate)
        return 1;
    return 0;
}

D3DPRESENT_PARAMETERS GetPresentParameters(const DisplaySettings& settings, HWND window)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = settings.BackBufferWidth;
    pp.BackBufferHeight = settings.BackBufferHeight;
    pp.BackBufferFormat = settings.BackBufferFormat;
    pp.BackBufferCount = settings.BackBufferCount;
    pp.MultiSampleType = settings.MultiSampleType;
    pp.MultiSampleQuality = settings.MultiSampleQuality;
    pp.SwapEffect = settings.SwapEffect;
    pp.hDeviceWindow = window;
    // Direct3D asks the opposite question, so the flag is turned round.
    pp.Windowed = settings.FullScreen ? FALSE : TRUE;
    pp.EnableAutoDepthStencil = settings.EnableAutoDepthStencil ? TRUE : FALSE;
    pp.AutoDepthStencilFormat = settings.AutoDepthStencilFormat;
    // Two separate options share one flag word; with both off it is 0.
    pp.Flags = (settings.DiscardDepthStencil ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : 0) |
               (settings.LockableBackBuffer ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0);
    // Direct3D requires 0 for a windowed device, so the configured rate is held back until full
    // screen is used.
    pp.FullScreen_RefreshRateInHz = settings.FullScreen ? settings.RefreshRate : 0;
    pp.PresentationInterval = settings.PresentationInterval;
    return pp;
}

// Fills a local structure entry by entry and assigns it at the end, so an error half way leaves
// g_CurrentDisplaySettings as it was.
void LoadDisplaySettings()
{
    try {
        const common::Config& config = MainConfig::Instance().GetConfig();
        // Read whole before it replaces the current settings.
        DisplaySettings s;
        ReadConfigUnsigned(config, L"Display/BackBufferWidth", s.BackBufferWidth);
        ReadConfigUnsigned(config, L"Display/BackBufferHeight", s.BackBufferHeight);
        ReadConfigUnsigned(config, L"Display/RefreshRate", s.RefreshRate);
        ReadEnum(config, L"BackBufferFormat", TextToD3dFormat, s.BackBufferFormat);
        ReadConfigUnsigned(config, L"Display/BackBufferCount", s.BackBufferCount);
        ReadEnum(config, L"MultiSampleType", TextToMultiSampleType, s.MultiSampleType);
        ReadConfigUnsigned(config, L"Display/MultiSampleQuality", s.MultiSampleQuality);
        ReadEnum(config, L"SwapEffect", TextToSwapEffect, s.SwapEffect);
        ReadConfigBool(config, L"Display/FullScreen", s.FullScreen);
        ReadConfigBool(config, L"Display/EnableAutoDepthStencil", s.EnableAutoDepthStencil);
        ReadEnum(config, L"AutoDepthStencilFormat", TextToD3dFormat, s.AutoDepthStencilFormat);
        ReadConfigBool(config, L"Display/DiscardDepthStencil", s.DiscardDepthStencil);
        ReadConfigBool(config, L"Display/LockableBackBuffer", s.LockableBackBuffer);
        // The spelling of this key is part of the configuration format. SaveDisplaySettings uses
        // the same one, and both must change together with existing files.
        ReadEnum(config, L"PresentationInverval", TextToPresentInterval, s.PresentationInterval);
        s.Flush = ReadFlushMode(config);
        // These three are not part of s: their converters store them in g_Adapter, g_DeviceType
        // and g_VertexProcessing as soon as each is read.
        ReadCreationSetting(config, L"Adapter", TextToAdapter);
        ReadCreationSetting(config, L"DeviceType", TextToDevType);
        ReadCreationSetting(config, L"VertexProcessing", TextToVertexProcessing);
        ReadConfigBool(config, L"Display/D3dCursorImmediateUpdate", s.CursorImmediateUpdate);
        g_CurrentDisplaySettings = s;
    } catch (common::Error& e) {
        // The error is caught by reference and rethrown as the same object, so the caller sees the
        // original cause together with this line.
        e.AddLine(L"Cannot load display settings from main configuration.", SOURCE, __LINE__);
        throw;
    }
}

void SaveDisplaySettings()
{
    try {
        common::Config& config = MainConfig::Instance().GetConfig();
        // A request still waiting for the next frame step is what the user chose last, so it is
        // saved in place of the settings in force.
        const DisplaySettings& s = g_DisplaySettingsPending ? g_PendingDisplaySettings : g_CurrentDisplaySettings;
        config.MustSetValue(L"Display/BackBufferWidth", common::UIntToText(s.BackBufferWidth));
        config.MustSetValue(L"Display/BackBufferHeight", common::UIntToText(s.BackBufferHeight));
        config.MustSetValue(L"Display/RefreshRate", common::UIntToText(s.RefreshRate));
        // A format without a name is written as its number, which TextToD3dFormat reads back.
        config.MustSetValue(L"Display/BackBufferFormat", D3dFormatToText(s.BackBufferFormat));
        config.MustSetValue(L"Display/BackBufferCount", common::UIntToText(s.BackBufferCount));
        config.MustSetValue(L"Display/MultiSampleType", MultiSampleTypeToText(s.MultiSampleType));
        config.MustSetValue(L"Display/MultiSampleQuality", common::UIntToText(s.MultiSampleQuality));
        config.MustSetValue(L"Display/SwapEffect", SwapEffectToText(s.SwapEffect));
        config.MustSetValue(L"Display/FullScreen", BoolToText(s.FullScreen));
        config.MustSetValue(L"Display/EnableAutoDepthStencil", BoolToText(s.EnableAutoDepthStencil));
        config.MustSetValue(L"Display/AutoDepthStencilFormat", D3dFormatToText(s.AutoDepthStencilFormat));
        config.MustSetValue(L"Display/DiscardDepthStencil", BoolToText(s.DiscardDepthStencil));
        config.MustSetValue(L"Display/LockableBackBuffer", BoolToText(s.LockableBackBuffer));
        config.MustSetValue(L"Display/PresentationInverval", PresentIntervalToText(s.PresentationInterval));
        config.MustSetValue(L"Display/FlushMode", FlushModeToText(s.Flush));
        // The default adapter is written by name and any other by number; TextToAdapter reads both
        // forms.
        config.MustSetValue(L"Display/Adapter",
                            g_Adapter == D3DADAPTER_DEFAULT ? L"DEFAULT" : common::UIntToText(g_Adapter));
        // Device type and vertex processing come from the globals, not from s, so a pending
        // request has no influence on them.
        config.MustSetValue(L"Display/DeviceType", DevTypeToText());
        config.MustSetValue(L"Display/VertexProcessing", VertexProcessingToText());
        config.MustSetValue(L"Display/D3dCursorImmediateUpdate", BoolToText(s.CursorImmediateUpdate));
    } catch (common::Error& e) {
        e.AddLine(L"Cannot save current display settings.", SOURCE, __LINE__);
        throw;
    }
}

} // namespace frame
