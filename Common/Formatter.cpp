/*
 * Fills the '#' marks of a pattern from left to right. Each operator% turns its value into text,
 * hands it to Fill and returns a copy of the formatter. Copies point to one heap State with a
 * plain use count, so the temporaries of a chain edit the same text. The count is not atomic:
 * copies must not be used on several threads at once.
 */
#include "Common/Formatter.hpp"

#include "Common/Strings.hpp"

namespace common {

struct Formatter::State {
    std::wstring text;
    wchar_t placeholder = L'#';
    // Where the next search starts: behind the last inserted text, so a '#' inside a value is not
    // taken for a placeholder.
    std::size_t position = 0;
};

Formatter::Formatter(const std::wstring& pattern) : m_State(new State{pattern}), m_UseCount(nullptr)
{
    // If the counter cannot be allocated, the destructor will not run, so the state is freed here.
    try {
        m_UseCount = new int(1);
    } catch (...) {
        delete m_State;
        throw;
    }
}

Formatter::Formatter(const Formatter& other) : m_State(other.m_State), m_UseCount(other.m_UseCount)
{
    ++*m_UseCount;
}

Formatter& Formatter::operator=(const Formatter& other)
{
    if (this != &other) {
        // Counted up before Release, so that two formatters already sharing a state cannot bring
        // its count to zero in between.
        ++*other.m_UseCount;
        Release();
        m_State = other.m_State;
        m_UseCount = other.m_UseCount;
    }
    return *this;
}

Formatter::~Formatter()
{
    Release();
}

void Formatter::Release()
{
    if (--*m_UseCount == 0) {
        delete m_UseCount;
        delete m_State;
    }
}

std::wstring Formatter::str() const
{
    return m_State->text;
}

// Const although it changes the text, which lies behind a pointer; this lets operator% accept
// temporaries.
void Formatter::Fill(const std::wstring& text) const
{
    const std::size_t i = m_State->text.find(m_State->placeholder, m_State->position);
    if (i == std::wstring::npos)
        return;
    // Filling "#/#" with "12" gives "12/#" and position 2, so the next search finds the mark at
    // index 3.
    m_State->text.replace(i, 1, text);
    m_State->position = i + text.length();
}

Formatter operator%(const Formatter& f, const std::wstring& value)
{
    f.Fill(value);
    return f;
}

Formatter operator%(const Formatter& f, const wchar_t* value)
{
    f.Fill(value);
    return f;
}

Formatter operator%(const Formatter& f, std::uint32_t value)
{
    f.Fill(UIntToText(value));
    return f;
}

Formatter operator%(const Formatter& f, std::int32_t value)
{
    f.Fill(IntToText(value));
    return f;
}

Formatter operator%(const Formatter& f, unsigned char value)
{
    std::wstring text;
    ToString(text, value, 10);
    f.Fill(text);
    return f;
}

Formatter operator%(const Formatter& f, wchar_t value)
{
    f.Fill(std::wstring(1, value));
    return f;
}

Formatter operator%(const Formatter& f, bool value)
{
    f.Fill(value ? L"true" : L"false");
    return f;
}

Formatter operator%(const Formatter& f, float value)
{
    f.Fill(DoubleToText(static_cast<double>(value)));
    return f;
}

} // namespace common
