// A target of the logger: receives each message with its expanded line pattern
// and level prefix, laid out by the format it owns.
#pragma once

#include <cstdint>
#include <string>

#include "Common/LogFormat.hpp"

namespace common {

class ILog {
public:
    ILog() : m_Format(*this) {}
    ILog(const ILog&) = delete;
    ILog& operator=(const ILog&) = delete;

    virtual void Write(std::uint32_t level, const std::wstring& line, const std::wstring& prefix,
                       const std::wstring& text) = 0;
    virtual ~ILog() = default;

    LogFormat& GetFormat() { return m_Format; }
    void SetFormat(const std::wstring& pattern) { m_Format.SetPattern(pattern); }
    void AddLevelPrefix(std::uint32_t mask, const std::wstring& prefix) { m_Format.AddLevelPrefix(mask, prefix); }

private:
    LogFormat m_Format;
};

} // namespace common
