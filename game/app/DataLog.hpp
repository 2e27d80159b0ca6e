// The log lines of the player's data (high scores, profiles): written only when
// the logger exists, so the data services work without one.
#pragma once

#include <string>

namespace common {
class Error;
} // namespace common

// At the data level.
void LogData(const std::wstring& text);
// At the error level: the message, then the error's lines, each after "- ".
void LogDataError(const std::wstring& message, const common::Error& error);
