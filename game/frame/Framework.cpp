/*
 * Starts the program, pumps its messages and takes everything down again. Run loads the settings
 * before it creates the window, whose size and style come from them, and objects hear OnCreate
 * only after CreateDevice has returned. MessageLoop then alternates between messages and
 * ProcessFrame. Errors that reach Run go through ShutDown before they are reported. The state
 * shared with the other frame sources is defined here too.
 */
#include "game/frame/Framework.hpp"

#include <commctrl.h>

#include "Common/Error.hpp"
#include "Common/Timer.hpp"
#include "game/app/ErrorReport.hpp"
#include "game/app/GameConstants.hpp"
#include "game/frame/CaughtError.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameObjects.hpp"

std::wstring g_WindowTitle = L"No title";

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

constexpr UINT DEFAULT_WHEEL_SCROLL_LINES = 3;

} // namespace

HWND g_Wnd = nullptr;
HICON g_Icon = nullptr;
HCURSOR g_Cursor = nullptr;
std::wstring g_ClassName;

float g_VirtualWidth = 800.0f;
float g_VirtualHeight = 600.0f;
Mode2D g_2DMode = MODE_2D_FIXED_HEIGHT;
float g_AspectRatio = 4.0f / 3.0f;
float g_2DScaleX = 1.0f;
float g_2DScaleY = 1.0f;
float g_2DInvScaleX = 1.0f;
float g_2DInvScaleY = 1.0f;
D3DMATRIX g_2DMatrix{};

std::int32_t g_ActiveCount = 0;
bool g_Activated = false;
std::int32_t g_PauseCount = 0;
bool g_Minimized = false;
bool g_Maximized = false;
bool g_ActiveRendering = true;
bool g_RelativeMouse = false;
POINT g_SavedCursorPos{0, 0};
POINT g_CursorCenter{0, 0};
bool g_SkipMouseMove = false;
bool g_D3dCursor = false;
UINT g_WheelScrollLines = DEFAULT_WHEEL_SCROLL_LINES;

FrameCallback g_FrameCallback = nullptr;

float g_LastFrameTime = 0.0f;
bool g_FrameClockStarted = false;
float g_SmoothedDelta = 0.0f;

std::uint32_t g_FpsFrames = 0;
float g_FpsTime = 0.0f;
float g_Fps = 0.0f;
std::uint32_t g_FrameNumber = 0;
std::uint32_t g_DrawCalls = 0;
std::uint32_t g_Triangles = 0;
std::uint32_t g_LastDrawCalls = 0;
std::uint32_t g_LastTriangles = 0;

int Run(HICON icon, HCURSOR cursor, float virtualWidth, float virtualHeight, FrameCallback frameCallback)
{
    try {
        // The layer answers without pinning: llvmpipe would size its drawing
        // threads from the pinned affinity.
        SetThreadAffinityMask(GetCurrentThread(), 1);
        g_ClassName = ClassName;
        g_VirtualWidth = virtualWidth;
        g_VirtualHeight = virtualHeight;
        g_Icon = icon;
        g_Cursor = cursor;
        g_2DMode = MODE_2D_FIXED_HEIGHT;
        g_FrameCallback = frameCallback;

        LoadDisplaySettings();
        Setup2DProjection();
        InitCommonControls();
        CreateDirect3D();
        CreateMainWindow();

        UINT lines = 0;
        // The default of 3 lines applies only when the system query fails.
        g_WheelScrollLines = SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0) ? lines
                                                                                          : DEFAULT_WHEEL_SCROLL_LINES;
        CreateDevice();
        Broadcast(&IFrameObject::OnCreate, L"Error in OnCreate", CreatedFlag::Create);
        PrepareDevice();
        const int exitCode = MessageLoop();
        UnregisterClassW(g_ClassName.c_str(), nullptr);
        return exitCode;
    } catch (...) {
        // The error is held as a value while ShutDown runs, so the report is written after the
        // device and the window have gone.
        const common::Error error = CaughtError(__LINE__);
        ShutDown();
        // Follows ShutDown because Windows refuses to unregister a class while one of its windows
        // exists.
        UnregisterClassW(g_ClassName.c_str(), nullptr);
        WriteErrorReport(error);
        return -1;
    }
}

void Exit()
{
    if (g_Wnd == nullptr)
        throw common::Error(L"Cannot exit the application - window doesn't exist.", SOURCE, __LINE__);
    // Posting returns at once and leaves the message in the queue, so the caller can finish its
    // frame before the window closes.
    PostMessageW(g_Wnd, WM_CLOSE, 0, 0);
}

bool IsKeyDown(int virtualKey)
{
    // The bit 0x8000 means the key is down at this moment. GetAsyncKeyState also sees keys pressed
    // for other programs, hence the test for an active window.
    return g_ActiveCount > 0 && (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void Invalidate()
{
    // With active rendering on, the loop draws without being asked, so the request is dropped.
    if (g_Wnd != nullptr && !g_ActiveRendering)
        InvalidateRect(g_Wnd, nullptr, FALSE);
}

void ResetLastFrameTime()
{
    g_LastFrameTime = common::GetTimeSeconds();
}

DWORD GetWindowStyle(const DisplaySettings& settings)
{
    if (settings.FullScreen)
        return WS_POPUP | WS_VISIBLE | WS_SYSMENU;
    return WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

void CreateMainWindow()
{
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hIcon = g_Icon;
    wc.hCursor = g_Cursor;
    wc.lpszClassName = g_ClassName.c_str();
    if (RegisterClassW(&wc) == 0)
        throw common::Win32Error(L"Cannot register window class.", SOURCE, __LINE__);

    const DWORD style = GetWindowStyle(g_CurrentDisplaySettings);
    RECT rect{0, 0, static_cast<LONG>(g_CurrentDisplaySettings.BackBufferWidth),
              static_cast<LONG>(g_CurrentDisplaySettings.BackBufferHeight)};
    // Makes the client area, not the outer window, match the back buffer. Left and top become
    // negative: with borders of 3, a width of 800 gives -3 to 803, so the window is 806 wide.
    AdjustWindowRect(&rect, style, FALSE);
    // Windows sends messages to WindowProc before this call returns, while g_Wnd is still null.
    g_Wnd = CreateWindowExW(0, g_ClassName.c_str(), g_WindowTitle.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    if (g_Wnd == nullptr)
        throw common::Win32Error(L"Cannot create window.", SOURCE, __LINE__);
}

void ShutDown()
{
    ReleaseDeviceObjects();
    if (Dev != nullptr) {
        Dev->Release();
        Dev = nullptr;
    }
    // Swallows exceptions, so the releases below still run; the Created marks keep a second
    // ShutDown from destroying an object twice.
    BroadcastReverse(&IFrameObject::OnDestroy, CreatedFlag::Destroy);
    if (g_D3d != nullptr) {
        g_D3d->Release();
        g_D3d = nullptr;
    }
    if (g_Wnd != nullptr) {
        // Cleared first because DestroyWindow calls WindowProc before it returns, and code reached
        // from there must already find no window.
        const HWND wnd = g_Wnd;
        g_Wnd = nullptr;
        DestroyWindow(wnd);
    }
}

int MessageLoop()
{
    MSG msg{};
    for (;;) {
        // A frame runs only when the queue is empty, so waiting messages go first. Without active
        // rendering, GetMessageW blocks until one arrives.
        if (g_ActiveRendering) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ProcessFrame();
                continue;
            }
            // PeekMessageW hands out WM_QUIT like any other message, while GetMessageW signals it
            // by returning 0 and a failure by -1.
            if (msg.message == WM_QUIT)
                break;
        } else if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void PauseFramework()
{
    // Objects are told while the count is still 0. With two nested pauses it goes 1, 2, and only
    // the first is announced.
    if (g_PauseCount == 0)
        BroadcastReverse(&IFrameObject::OnPause);
    ++g_PauseCount;
}

void ResumeFramework()
{
    // Lowered before the broadcast, so the count is already back at 0 if an OnResume throws.
    if (--g_PauseCount == 0)
        Broadcast(&IFrameObject::OnResume, L"Error in OnResume");
}

} // namespace frame
