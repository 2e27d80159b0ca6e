// The one logger: takes every message with its level and hands it to the
// registered targets whose mask shares a bit with that level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Common/Error.hpp"
#include "Common/ILog.hpp"

namespace common {

// Level bits; a message carries one of them.
constexpr std::uint32_t LOG_CONFIG = 0x1;
constexpr std::uint32_t LOG_APP = 0x2;
constexpr std::uint32_t LOG_ENGINE = 0x4;
constexpr std::uint32_t LOG_RESMNGR = 0x8;
constexpr std::uint32_t LOG_GAME = 0x10;
constexpr std::uint32_t LOG_ERROR = 0x100;
constexpr std::uint32_t LOG_DATA = 0x400;
constexpr std::uint32_t LOG_LOADING = 0xF000;

class Log_pimpl;

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The logger does not own its targets. AddLog, SetFormat and SetLevelPrefix
    // take no lock: they are for start-up, before a second thread exists, and
    // reach only the targets added so far.
    void AddLog(ILog* target);
    void SetFormat(const std::wstring& pattern);
    void SetLevelPrefix(std::uint32_t mask, const std::wstring& prefix);
    // Parameter %1 of the line patterns; %2 and %3 stay empty.
    void SetParam(const std::wstring& text);

    // Delivers the message to every matching target on the calling thread.
    void Write(std::uint32_t level, const std::wstring& text);
    // Drops the targets and the state; later calls do nothing.
    void Close();

private:
    std::unique_ptr<Log_pimpl> m_Pimpl;
};

// Creates g_Log unless it exists.
void InitLog();

} // namespace common

extern common::Log* g_Log;

// For handlers that report an error and go on: "ERROR:" and the error's lines,
// at the error level, when the logger exists.
void LogError(const common::Error& error);
