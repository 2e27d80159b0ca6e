// The messages of a common::Error as the game's tests compare them: without the
// "[source,line] " position the throwers put before each one.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Error.hpp"

namespace gametest {

inline std::wstring MessageOf(const std::wstring& line)
{
    if (line.empty() || line[0] != L'[')
        return line;
    const std::size_t end = line.find(L"] ");
    return end == std::wstring::npos ? line : line.substr(end + 2);
}

// Innermost first.
inline std::vector<std::wstring> MessagesOf(const common::Error& error)
{
    std::vector<std::wstring> messages;
    for (const std::wstring& line : error.GetLines())
        messages.push_back(MessageOf(line));
    return messages;
}

// Runs the call, which must throw a common::Error, and gives its messages.
template <class F>
std::vector<std::wstring> ErrorMessages(F call)
{
    try {
        call();
    } catch (const common::Error& error) {
        return MessagesOf(error);
    }
    ADD_FAILURE() << "no common::Error thrown";
    return {};
}

} // namespace gametest
