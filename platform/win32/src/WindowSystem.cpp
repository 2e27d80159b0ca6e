/*
 * Starts SDL video on demand and answers the system queries that go with it. Display metrics call
 * Start() first and give 0 if it fails, while the frame, icon and mouse metrics are constants that
 * need no video. Start() does its work once: g_Started is set only after success, so a failed
 * start is tried again on the next call.
 */
#include "WindowSystem.hpp"

#include <pthread.h>
#include <sched.h>

#include <SDL.h>

#include "HandleTable.hpp"
#include "InputState.hpp"

namespace win32 {
namespace {

bool g_Started = false;

// SDL calls a watch as an event is added to its queue, before the program polls it, which lets the
// input state run ahead of message handling. SDL ignores a watch's return value.
int SDLCALL WatchEvent(void*, SDL_Event* event)
{
    InputState::Watch(*event);
    return 1;
}

} // namespace

// Bit n stands for CPU n: CPUs 0, 1 and 3 give 0xB. CPUs beyond the width of DWORD_PTR are left
// out, and a failed query reports CPU 0 alone.
DWORD_PTR CurrentAffinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(pthread_self(), sizeof(set), &set) != 0)
        return 1;
    DWORD_PTR mask = 0;
    for (int cpu = 0; cpu < static_cast<int>(sizeof(DWORD_PTR) * 8); ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= DWORD_PTR{1} << cpu;
    return mask;
}

bool WindowSystem::Start()
{
    if (g_Started)
        return true;
    // A closed last window is the game's business (WM_CLOSE), not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    // Reached only on the first successful start, so the watch is never added twice.
    SDL_AddEventWatch(WatchEvent, nullptr);
    g_Started = true;
    return true;
}

bool WindowSystem::IsStarted()
{
    return g_Started;
}

} // namespace win32

int GetSystemMetrics(int nIndex)
{
    using win32::WindowSystem;
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN: {
        SDL_DisplayMode mode;
        if (!WindowSystem::Start() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return 0;
        return (nIndex == SM_CXSCREEN || nIndex == SM_CXFULLSCREEN) ? mode.w : mode.h;
    }
    case SM_CXVIRTUALSCREEN:
    case SM_CYVIRTUALSCREEN: {
        if (!WindowSystem::Start())
            return 0;
        // SDL_UnionRect treats an empty rectangle as absent, so the first display replaces it.
        // Displays of 1920 x 1080 at 0, 0 and 1280 x 1024 at 1920, 0 give 3200 x 1080.
        SDL_Rect all{0, 0, 0, 0};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0)
                SDL_UnionRect(&all, &bounds, &all);
        }
        return nIndex == SM_CXVIRTUALSCREEN ? all.w : all.h;
    }
    case SM_CMONITORS:
        return WindowSystem::Start() ? SDL_GetNumVideoDisplays() : 0;
    case SM_CYCAPTION: return WindowSystem::CaptionHeight;
    case SM_CYMENU: return WindowSystem::MenuHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return WindowSystem::Border;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return WindowSystem::FixedFrame;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME: return WindowSystem::SizingFrame;
    case SM_CXDOUBLECLK: return WindowSystem::DoubleClickWidth;
    case SM_CYDOUBLECLK: return WindowSystem::DoubleClickHeight;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
    }
}

BOOL SystemParametersInfoW(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    switch (uiAction) {
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS:
        // A null output pointer leaves the switch and ends in the same error as an unknown action.
        if (!pvParam)
            break;
        *static_cast<UINT*>(pvParam) = win32::WindowSystem::WheelScrollLines;
        return TRUE;
    case SPI_GETSCREENSAVEACTIVE:
        if (!pvParam)
            break;
        *static_cast<BOOL*>(pvParam) = FALSE;
        return TRUE;
    case SPI_SETSCREENSAVEACTIVE:
        return TRUE;
    default:
        break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

DWORD_PTR SetThreadAffinityMask(HANDLE hThread, DWORD_PTR dwThreadAffinityMask)
{
    // The mask the program believes it set; the real affinity is never changed.
    thread_local DWORD_PTR t_Mask = 0;
    if (hThread != win32::CurrentThreadPseudoHandle && !win32::HandleTable::Find(hThread)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const DWORD_PTR available = win32::CurrentAffinity();
    // Zero means nothing is stored yet, so the first call reports the real affinity as the
    // previous mask. Zero requests are refused below and can never be stored.
    if (!t_Mask)
        t_Mask = available;
    // Each requested CPU must be available: with 0xF available, 0x3 is accepted and 0x10 is
    // refused.
    if (!dwThreadAffinityMask || (dwThreadAffinityMask & ~available)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD_PTR previous = t_Mask;
    t_Mask = dwThreadAffinityMask;
    return previous;
}

void InitCommonControls()
{
}
