// The report of an error that ends the program: "Errors.log" in the per-user
// folder, naming the environment and the error's lines, outermost context first,
// opened afterwards with the shell's viewer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace common {
class Error;
} // namespace common

namespace frame {

struct ERROR_REPORT_ENVIRONMENT {
    SYSTEMTIME Time;
    // Left out of the report when the system cannot tell them.
    std::optional<std::wstring> Computer;
    std::optional<std::wstring> User;
    std::wstring File;
};

// The local time, the computer and user names and the executable's path.
ERROR_REPORT_ENVIRONMENT GetErrorReportEnvironment();

// The report's lines without their line ends, the last one empty.
std::vector<std::wstring> GetErrorReportLines(const ERROR_REPORT_ENVIRONMENT& environment,
                                              const common::Error& error);

// Writes the report, replacing an older one, and asks the shell to show it. Never
// throws: when the file cannot be written nothing is shown either.
void WriteErrorReport(const common::Error& error, HWND owner = nullptr);

} // namespace frame
