// Scratch folders, the environment and error texts for the tests of the game's
// data services.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Error.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/platform/win32/ScratchFolder.hpp"

namespace apptest {

// A fresh folder below TIDEWICK_TEST_TMP for the running test, removed after it.
class Scratch : public win32test::ScratchFolder {
public:
    using ScratchFolder::Host;
    std::filesystem::path Host(const std::string& name) const { return Host() / name; }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    win32test::WriteHostFile(path, bytes);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    return win32test::ReadHostFile(path);
}

// Sets an environment variable for the scope of a test and restores it after.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable()
    {
        if (m_Old)
            setenv(m_Name.c_str(), m_Old->c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

// A text as the bytes of a UTF-16LE file with the byte-order mark.
inline std::string Utf16File(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

// The error's lines, outermost first, one per line.
inline std::wstring TextOf(const common::Error& error)
{
    return error.GetText(L"", L"\n");
}

using gametest::MessageOf;
using gametest::MessagesOf;

} // namespace apptest
