// An environment variable changed for one test.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace win32test {

// Sets (or, with nullptr, removes) an environment variable until destroyed.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_Old ? m_Old->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const char* value)
    {
        if (value != nullptr)
            setenv(m_Name.c_str(), value, 1);
        else
            unsetenv(m_Name.c_str());
    }

    std::string m_Name;
    std::optional<std::string> m_Old;
};

} // namespace win32test
