// How one log target lays out a message: a line pattern with placeholders and
// the prefixes of the level bits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace common {

class ILog;

// What the logger fills the placeholders with for one message.
struct LOG_ENTRY {
    std::wstring Date;
    std::wstring Time;
    std::wstring Params[3];
};

class LogFormat {
public:
    explicit LogFormat(ILog& owner) : m_Owner(owner) {}
    LogFormat(const LogFormat&) = delete;
    LogFormat& operator=(const LogFormat&) = delete;

    // Placeholders: %D date, %T time, %1 to %3 the logger's parameters, %% a '%'.
    void SetPattern(const std::wstring& pattern) { m_Pattern = pattern; }
    const std::wstring& GetPattern() const { return m_Pattern; }
    // The first added pair whose mask shares a bit with a message's level gives its prefix.
    void AddLevelPrefix(std::uint32_t mask, const std::wstring& prefix) { m_Prefixes.emplace_back(mask, prefix); }

    // Expands the pattern, picks the prefix and hands both to the owner's Write.
    void Output(std::uint32_t level, const LOG_ENTRY& entry, const std::wstring& text);

private:
    ILog& m_Owner;
    std::wstring m_Pattern;
    std::vector<std::pair<std::uint32_t, std::wstring>> m_Prefixes;
};

} // namespace common
