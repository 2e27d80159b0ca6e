// The SDL video subsystem under the window part of the layer: started on first
// use, with the event watch that keeps the asynchronous input state.
#pragma once

#include <windows.h>

namespace win32 {

class WindowSystem {
public:
    // Starts SDL video once; false (and the last error set) when it cannot start.
    static bool Start();
    static bool IsStarted();

    // Frame sizes that AdjustWindowRectEx and GetSystemMetrics report.
    static constexpr int CaptionHeight = 23;
    static constexpr int MenuHeight = 20;
    static constexpr int SizingFrame = 8;
    static constexpr int FixedFrame = 3;
    static constexpr int Border = 1;
    static constexpr int ClientEdge = 2;
    static constexpr int DoubleClickWidth = 4;
    static constexpr int DoubleClickHeight = 4;
    static constexpr UINT DoubleClickTime = 500;
    static constexpr UINT WheelScrollLines = 3;
};

// The CPUs the calling thread may run on, as an affinity mask.
DWORD_PTR CurrentAffinity();

} // namespace win32
