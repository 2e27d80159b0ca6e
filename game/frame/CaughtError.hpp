// The outermost handlers of the framework (run, frame step, window message,
// client size) report every exception as a common::Error.
#pragma once

#include "Common/Error.hpp"

namespace frame {

// Inside a catch block: the caught common::Error itself; a standard exception
// as "(std-c++) " and its text; anything else as an unknown error.
common::Error CaughtError(int line);

// Asks the window to close and writes the error report.
void ExitWithReport(const common::Error& error);

} // namespace frame
