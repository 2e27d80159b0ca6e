// The log target of the debug console: each line in the colour of its category.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <windows.h>

#include "Common/ILog.hpp"

class AsyncConsoleLog : public common::ILog {
public:
    // Writes through g_DebugConsole; nothing while it does not exist.
    void Write(std::uint32_t level, const std::wstring& line, const std::wstring& prefix,
               const std::wstring& text) override;

    // The first pair added whose mask shares a bit with a line's level gives its
    // console attribute; light grey when none does.
    void AddColor(std::uint32_t mask, WORD attribute);

private:
    std::vector<std::pair<std::uint32_t, WORD>> m_Colors;
};
