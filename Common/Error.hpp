// The one exception type and the kinds that first add the failing subsystem's
// own text. Line 0 is the innermost detail; the last line the outermost context.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace common {

class Error {
public:
    Error(const std::wstring& message, const std::wstring& file, int line);

    // Appends one line "[name,line] message"; an empty message adds nothing.
    void AddLine(const std::wstring& message, const std::wstring& file, int line);
    // Lines from the last added to the first, each after the prefix.
    std::wstring GetText(const std::wstring& prefix, const std::wstring& separator) const;
    const std::vector<std::wstring>& GetLines() const { return m_Lines; }

protected:
    Error() = default;

private:
    std::vector<std::wstring> m_Lines;
};

// Adds the text of the thread's last Windows error before the caller's line.
class Win32Error : public Error {
public:
    Win32Error(const std::wstring& message, const std::wstring& file, int line);
};

// Adds the name and description of a Direct3D result code before the caller's line.
class DirectXError : public Error {
public:
    DirectXError(HRESULT hr, const std::wstring& message, const std::wstring& file, int line);
};

} // namespace common
