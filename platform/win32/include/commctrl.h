// Common controls: only their initialisation, which has nothing to do here.
#pragma once

#include "windows.h"

void InitCommonControls();
