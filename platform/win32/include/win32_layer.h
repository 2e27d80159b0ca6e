// Calls of the layer's own that Windows does not have: control over the layer
// for tests. A test may also drive a whole child process through the
// environment variable WIN32LAYER_DRIVER (input and clock per frame over two
// pipes; see the layer's TestDriver).
#pragma once

#include "windef.h"

// While enabled, QueryPerformanceCounter returns the given counter instead of the
// real clock, and GetTickCount/GetTickCount64 follow it, so tests can step time
// exactly. The counter runs at the rate QueryPerformanceFrequency reports.
void Win32Layer_SetTestPerformanceCounter(bool enabled, LONGLONG counter);
// Moves the test counter on by the given number of counter ticks.
void Win32Layer_AdvanceTestPerformanceCounter(LONGLONG ticks);
// How many times MessageBeep has been called since the start, and the sound
// type of the last call (0xFFFFFFFF before the first).
unsigned Win32Layer_GetMessageBeepCount();
UINT Win32Layer_GetLastMessageBeepType();
// The next FlushFileBuffers of a handle open for writing fails with this error
// (0: none), as it fails when the disk cannot take the data.
void Win32Layer_FailNextFlush(DWORD error);
