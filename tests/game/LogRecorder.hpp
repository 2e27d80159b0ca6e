// A logger the game's tests install as g_Log to read back what was logged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/ILog.hpp"
#include "Common/Log.hpp"

namespace gametest {

struct LOGGED {
    std::uint32_t Level;
    std::wstring Text;
};

// Stands in for the program's logger as g_Log while it lives and keeps every message.
class LogRecorder : public common::ILog {
public:
    LogRecorder() : m_Previous(g_Log)
    {
        m_Log.AddLog(this);
        g_Log = &m_Log;
    }
    ~LogRecorder() override { g_Log = m_Previous; }

    void Write(std::uint32_t level, const std::wstring&, const std::wstring&, const std::wstring& text) override
    {
        Messages.push_back({level, text});
    }

    // True when a message at that level holds the text.
    bool Has(std::uint32_t level, const std::wstring& part) const
    {
        for (const LOGGED& m : Messages) {
            if (m.Level == level && m.Text.find(part) != std::wstring::npos)
                return true;
        }
        return false;
    }

    std::wstring All() const
    {
        std::wstring text;
        for (const LOGGED& m : Messages)
            text += std::to_wstring(m.Level) + L": " + m.Text + L"\n";
        return text;
    }

    std::vector<LOGGED> Messages;

private:
    common::Log m_Log;
    common::Log* m_Previous;
};

} // namespace gametest
