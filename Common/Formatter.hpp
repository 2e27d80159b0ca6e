// The '#' message formatter: each operator% fills the next '#' of the template.
// Copies share one state, so a chain of % fills a single text.
#pragma once

#include <cstdint>
#include <string>

namespace common {

class Formatter {
public:
    explicit Formatter(const std::wstring& pattern);
    Formatter(const Formatter& other);
    Formatter& operator=(const Formatter& other);
    ~Formatter();

    std::wstring str() const;

    // Puts text in place of the next placeholder; dropped when there is none.
    void Fill(const std::wstring& text) const;

private:
    struct State;
    State* m_State;
    int* m_UseCount;

    void Release();
};

Formatter operator%(const Formatter& f, const std::wstring& value);
Formatter operator%(const Formatter& f, const wchar_t* value);
Formatter operator%(const Formatter& f, std::uint32_t value);
Formatter operator%(const Formatter& f, std::int32_t value);
Formatter operator%(const Formatter& f, unsigned char value);
Formatter operator%(const Formatter& f, wchar_t value);
Formatter operator%(const Formatter& f, bool value);
Formatter operator%(const Formatter& f, float value);

} // namespace common
