// Our own stand-in for <windows.h>: the subset of the Windows API the game calls,
// with the real names, types and values, implemented over POSIX, the C++ library
// and SDL2.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "winuser.h"
