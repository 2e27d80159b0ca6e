// A window and a frame loop as a game has them: prints the keyboard, text and
// mouse messages its window gets and, for every frame, the performance
// counter. 'H' hides the cursor, Escape closes the window. With "--frames N"
// it ends after N frames by itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>
#include <windowsx.h>

namespace {

LRESULT CALLBACK ProbeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        std::printf("keydown %u\n", static_cast<unsigned>(wParam));
        if (wParam == 'H')
            ShowCursor(FALSE);
        if (wParam == VK_ESCAPE)
            DestroyWindow(hWnd);
        return 0;
    case WM_KEYUP: std::printf("keyup %u\n", static_cast<unsigned>(wParam)); return 0;
    case WM_CHAR: std::printf("char %u\n", static_cast<unsigned>(wParam)); return 0;
    case WM_MOUSEMOVE: std::printf("move %d %d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDOWN: std::printf("ldown %d %d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: std::printf("lup %d %d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_RBUTTONDOWN: std::printf("rdown %d %d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hWnd, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const long frames = std::strncmp(lpCmdLine, "--frames ", 9) == 0 ? std::atol(lpCmdLine + 9) : -1;
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = L"DriverProbe";
    RegisterClassW(&wc);
    if (!CreateWindowExW(0, L"DriverProbe", L"Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                         nullptr, nullptr, nullptr))
        return 9;
    long frame = 0;
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                std::printf("quit\n");
                return static_cast<int>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        std::printf("frame %lld\n", static_cast<long long>(counter.QuadPart));
        if (++frame == frames)
            return 0;
    }
}
