/*
 * Fans each message out to the registered targets and holds the process-wide logger pointer, which
 * stays null until InitLog. Write compares the level with each target's mask, fills one LOG_ENTRY
 * and passes it to the target's LogFormat, which lays out the line and calls the target's own
 * Write. The state sits in Log_pimpl, so Close can drop it at once and the other methods test that
 * pointer first.
 */
#include "Common/Log.hpp"

#include <ctime>
#include <utility>
#include <vector>

#include "Common/Formatter.hpp"
#include "Common/MutexLock.hpp"
#include "Common/Strings.hpp"

common::Log* g_Log = nullptr;

namespace common {

namespace {

// Critical-section kind: the console thread and the main thread log at once.
constexpr unsigned LOCK_FLAGS = 1;
constexpr std::uint32_t ALL_LEVELS = 0xFFFFFFFF;

void FillDateTime(LOG_ENTRY& entry)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: the values 100 and 0 mean January 2000.
    entry.Date = (Formatter(L"#-#-#") % static_cast<std::uint32_t>(local.tm_year + 1900) %
                  ToStringTwoDigits(static_cast<std::uint32_t>(local.tm_mon + 1)) %
                  ToStringTwoDigits(static_cast<std::uint32_t>(local.tm_mday)))
                     .str();
    entry.Time = (Formatter(L"#:#:#") % ToStringTwoDigits(static_cast<std::uint32_t>(local.tm_hour)) %
                  ToStringTwoDigits(static_cast<std::uint32_t>(local.tm_min)) %
                  ToStringTwoDigits(static_cast<std::uint32_t>(local.tm_sec)))
                     .str();
}

} // namespace

class Log_pimpl {
public:
    Mutex Lock{LOCK_FLAGS};
    // The level mask comes first, then the target. AddLog registers with all bits set, so just a
    // message of level 0 would reach nobody.
    std::vector<std::pair<std::uint32_t, ILog*>> Targets;
    std::wstring Params[3];
};

Log::Log() : m_Pimpl(std::make_unique<Log_pimpl>()) {}

// Defined here, where Log_pimpl is complete, because the unique_ptr must be able to delete it.
Log::~Log() = default;

void Log::AddLog(ILog* target)
{
    if (m_Pimpl)
        m_Pimpl->Targets.emplace_back(ALL_LEVELS, target);
}

void Log::SetFormat(const std::wstring& pattern)
{
    if (!m_Pimpl)
        return;
    for (auto& target : m_Pimpl->Targets)
        target.second->SetFormat(pattern);
}

void Log::SetLevelPrefix(std::uint32_t mask, const std::wstring& prefix)
{
    if (!m_Pimpl)
        return;
    for (auto& target : m_Pimpl->Targets)
        target.second->AddLevelPrefix(mask, prefix);
}

void Log::SetParam(const std::wstring& text)
{
    if (!m_Pimpl)
        return;
    MutexLock lock(m_Pimpl->Lock);
    m_Pimpl->Params[0] = text;
}

void Log::Write(std::uint32_t level, const std::wstring& text)
{
    if (!m_Pimpl)
        return;
    // Held until the last target returns, so messages of two threads do not mix and Params cannot
    // change midway.
    MutexLock lock(m_Pimpl->Lock);
    LOG_ENTRY entry;
    bool built = false;
    for (auto& [mask, target] : m_Pimpl->Targets) {
        if ((mask & level) == 0)
            continue;
        // Built at the first matching target and reused: all targets show the same time, and a
        // message nobody takes costs no formatting.
        if (!built) {
            FillDateTime(entry);
            for (int i = 0; i < 3; ++i)
                entry.Params[i] = m_Pimpl->Params[i];
            built = true;
        }
        target->GetFormat().Output(level, entry, text);
    }
}

void Log::Close()
{
    // This destroys the lock too, so Close must not overlap a call from another thread.
    m_Pimpl.reset();
}

void InitLog()
{
    // A second call keeps the existing logger with its targets.
    if (g_Log == nullptr)
        g_Log = new Log();
}

} // namespace common

void LogError(const common::Error& error)
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, L"ERROR:\r\n" + error.GetText(L"- ", L"\r\n"));
}
