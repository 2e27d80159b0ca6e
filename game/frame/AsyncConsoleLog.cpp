/*
 * Splits a log line into two console calls, colour first, because the console keeps the line
 * colour as state for its next write.
 */
#include "game/frame/AsyncConsoleLog.hpp"

#include "game/frame/DebugConsole.hpp"

namespace {

constexpr WORD LIGHT_GREY = 7;

} // namespace

void AsyncConsoleLog::Write(std::uint32_t level, const std::wstring& line, const std::wstring& prefix,
                            const std::wstring& text)
{
    if (g_DebugConsole == nullptr)
        return;
    WORD attribute = LIGHT_GREY;
    for (const auto& [mask, color] : m_Colors) {
        if ((mask & level) != 0) {
            attribute = color;
            // Earlier pairs win: with masks 1 and then 3 added, level 1 takes the first colour and
            // level 2 the second.
            break;
        }
    }
    g_DebugConsole->SetLineColor(attribute);
    g_DebugConsole->Write(line + prefix + text);
}

void AsyncConsoleLog::AddColor(std::uint32_t mask, WORD attribute)
{
    m_Colors.emplace_back(mask, attribute);
}
