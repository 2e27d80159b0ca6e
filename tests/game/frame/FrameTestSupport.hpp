// The framework's state set back between tests, objects that record the
// events they receive, display settings as the main configuration holds them,
// and the error report read back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Strings.hpp"
#include "game/app/MainConfig.hpp"
#include "game/app/Paths.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"

namespace frametest {

// Everything the framework starts a program with.
inline void ResetFramework()
{
    using namespace frame;
    // The lists hold plain pointers to objects owned by the tests, so they are emptied and nothing
    // is deleted. Only variables are set in this function; no device is released and the main
    // configuration is left alone. A new framework global needs a line here too, or its value
    // carries over from one test to the next.
    g_FrameObjects.clear();
    g_InputObjects.clear();
    // A fresh timer stands still until it is resumed once, so a test that needs running clocks
    // must call Resume.
    g_GlobalTimer = FrameTimer();
    g_GameTimer = FrameTimer();
    g_VirtualWidth = 800.0f;
    g_VirtualHeight = 600.0f;
    g_2DMode = MODE_2D_FIXED_HEIGHT;
    g_ActiveCount = 0;
    g_Activated = false;
    g_PauseCount = 0;
    g_Minimized = false;
    g_Maximized = false;
    g_ActiveRendering = true;
    g_RelativeMouse = false;
    g_SavedCursorPos = POINT{0, 0};
    g_CursorCenter = POINT{0, 0};
    g_SkipMouseMove = false;
    g_D3dCursor = false;
    g_FrameCallback = nullptr;
    g_LastFrameTime = 0.0f;
    // Makes the next clock step measure from itself, giving 0 instead of the time since an earlier
    // test.
    g_FrameClockStarted = false;
    g_SmoothedDelta = 0.0f;
    g_FpsFrames = 0;
    g_FpsTime = 0.0f;
    g_Fps = 0.0f;
    g_FrameNumber = 0;
    g_DrawCalls = g_Triangles = g_LastDrawCalls = g_LastTriangles = 0;
    // These three are loaded from the Display section but live outside the DisplaySettings record,
    // so resetting the records does not cover them.
    g_Adapter = D3DADAPTER_DEFAULT;
    g_DeviceType = D3DDEVTYPE_HAL;
    g_VertexProcessing = 0;
    g_CurrentDisplaySettings = DisplaySettings();
    g_PendingDisplaySettings = DisplaySettings();
    g_DisplaySettingsPending = false;
    g_DeviceLost = false;
    g_FlushSurfaceIndex = 0;
}

// The display keys of a windowed 800 x 600 configuration; each entry of
// changes replaces a key's text, an empty text leaves the key out.
inline std::wstring DisplayConfigText(const std::map<std::wstring, std::wstring>& changes = {})
{
    std::map<std::wstring, std::wstring> keys = {
        {L"BackBufferWidth", L"800"},
        {L"BackBufferHeight", L"600"},
        {L"RefreshRate", L"60"},
        {L"BackBufferFormat", L"X8R8G8B8"},
        {L"BackBufferCount", L"1"},
        {L"MultiSampleType", L"NONE"},
        {L"MultiSampleQuality", L"0"},
        {L"SwapEffect", L"DISCARD"},
        {L"FullScreen", L"false"},
        {L"EnableAutoDepthStencil", L"true"},
        {L"AutoDepthStencilFormat", L"D24S8"},
        {L"DiscardDepthStencil", L"false"},
        {L"LockableBackBuffer", L"false"},
        {L"PresentationInverval", L"IMMEDIATE"},
        {L"FlushMode", L"None"},
        {L"Adapter", L"DEFAULT"},
        {L"DeviceType", L"HAL"},
        {L"VertexProcessing", L"AUTO"},
        {L"D3dCursorImmediateUpdate", L"false"},
    };
    // A key that is not in the list above is added, so a misspelt key in a test changes nothing
    // and leaves the default in place.
    for (const auto& [key, text] : changes)
        keys[key] = text;
    std::wstring config = L"Display {\n";
    // Texts go between quotes as they are, without escaping. A change of BackBufferWidth to 1024
    // becomes the line BackBufferWidth = "1024".
    for (const auto& [key, text] : keys)
        if (!text.empty())
            config += L"  " + key + L" = \"" + text + L"\"\n";
    return config + L"}\n";
}

inline void SetMainConfig(const std::wstring& text)
{
    // The configuration is shared by the whole program and ResetFramework does not restore it, so
    // a test that depends on it sets its own text first.
    MainConfig::Instance().GetConfig().ReadFromString(text);
}

// A frame object and input object that writes every event it receives into a
// shared list, as "name:event", and throws from the events it is told to.
class Recorder : public frame::IFrameObject, public frame::IInputObject {
public:
    // The log is kept by reference and must outlive the recorder. The name tells several recorders
    // apart in one log.
    Recorder(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}

    void OnCreate() override { Note("OnCreate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnLostDevice() override { Note("OnLostDevice"); }
    void OnResetDevice() override { Note("OnResetDevice"); }
    void OnRestore() override { Note("OnRestore"); }
    void OnMinimize() override { Note("OnMinimize"); }
    void OnActivate() override { Note("OnActivate"); }
    void OnDeactivate() override { Note("OnDeactivate"); }
    void OnResume() override { Note("OnResume"); }
    void OnPause() override { Note("OnPause"); }
    void OnTimer(std::uint32_t id) override { Note("OnTimer " + std::to_string(id)); }

    bool OnKeyDown(std::uint32_t key) override { return Input("KeyDown " + std::to_string(key)); }
    bool OnKeyUp(std::uint32_t key) override { return Input("KeyUp " + std::to_string(key)); }
    bool OnChar(wchar_t ch) override { return Input("Char " + std::to_string(static_cast<unsigned>(ch))); }
    bool OnMouseMove(const common::VEC2& pos) override { return Input("Move " + Point(pos)); }
    bool OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action) override
    {
        // The button and action are written as their enumerator numbers, followed by the position,
        // so expected texts depend on the order of those enumerations.
        return Input("Button " + std::to_string(static_cast<unsigned>(button)) + " " +
                     std::to_string(static_cast<unsigned>(action)) + " " + Point(pos));
    }
    bool OnMouseWheel(const common::VEC2& pos, float lines) override
    {
        return Input("Wheel " + Number(lines) + " " + Point(pos));
    }

    // Events that throw: a common::Error "<name> failed in <event>" unless set otherwise.
    std::vector<std::string> Throws;
    // Runs in place of the default error when set, which lets a test throw any type. If it returns
    // without throwing, the common::Error follows after all.
    std::function<void()> Thrower;
    // One answer for every kind of input event.
    bool HandlesInput = false;
    // Called after an event has been noted, for objects that act on events.
    std::function<void(const std::string&)> OnEvent;

private:
    static std::string Number(float value)
    {
        char text[32];
        // The %g format drops trailing zeros and keeps six significant digits, so 10.0f is written
        // as 10 and 0.5f as 0.5.
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        return text;
    }
    static std::string Point(const common::VEC2& pos) { return Number(pos.x) + "," + Number(pos.y); }

    void Note(const std::string& event)
    {
        // Noted before anything else, so an event that throws, or whose OnEvent callback causes
        // further events, still appears first in the log.
        m_Log.push_back(m_Name + ":" + event);
        if (OnEvent)
            OnEvent(event);
        for (const std::string& name : Throws) {
            // The whole text has to match, including any number: "OnTimer 3" throws for that timer
            // only. Input events are named without On, as in "KeyDown 65".
            if (event != name)
                continue;
            if (Thrower)
                Thrower();
            throw common::Error(common::AnsiToWide((m_Name + " failed in " + event).c_str()), L"Test", 1);
        }
    }

    bool Input(const std::string& event)
    {
        // An input event can throw here as well, in which case no answer is returned.
        Note(event);
        return HandlesInput;
    }

    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// The lines of "Errors.log" in the per-user folder, empty when there is none.
inline std::vector<std::wstring> ReadErrorReport()
{
    const std::wstring path = g_Paths.GetUserFile(L"Errors.log");
    // Other readers are allowed but writers are not. If the report is still open for writing
    // elsewhere, the open fails and the result is empty, just as for a missing file.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with 0 bytes, so both the result and the count have
    // to be checked.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    std::vector<std::wstring> lines;
    std::wstring line;
    for (const char ch : bytes) {
        // A line is stored when its line feed arrives and carriage returns are skipped, so
        // "a\r\nb\r\n" gives a and b. Text after the last line feed is not returned.
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            // Each byte becomes one character without decoding. Going through unsigned char keeps
            // bytes above 0x7F from turning into large values by sign extension: 0xE9 becomes
            // 0x00E9.
            line.push_back(static_cast<unsigned char>(ch));
        }
    }
    return lines;
}

inline void DeleteErrorReport()
{
    // The result is ignored, so it does not matter whether there was a report to delete.
    DeleteFileW(g_Paths.GetUserFile(L"Errors.log").c_str());
}

inline bool ReportHas(const std::wstring& part)
{
    // The file is read again on each call, so the answer is current. The part must lie within one
    // line, and an absent report gives false.
    for (const std::wstring& line : ReadErrorReport())
        if (line.find(part) != std::wstring::npos)
            return true;
    return false;
}

} // namespace frametest
