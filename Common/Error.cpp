/*
 * Builds an exception's text as a stack of lines that grows from the cause outwards. The two
 * derived constructors start from the empty protected Error, add the system's description without
 * file or line, then add the caller's message. Handlers can add further context on the way up, and
 * GetText prints the newest line first.
 */
#include "Common/Error.hpp"

#include <dxerr.h>

#include "Common/Strings.hpp"

namespace common {

Error::Error(const std::wstring& message, const std::wstring& file, int line)
{
    AddLine(message, file, line);
}

void Error::AddLine(const std::wstring& message, const std::wstring& file, int line)
{
    if (message.empty())
        return;
    const std::size_t slash = file.find_last_of(L"/\\");
    const std::wstring name = slash == std::wstring::npos ? file : file.substr(slash + 1);
    std::wstring text;
    if (name.empty()) {
        if (line != 0)
            text = L"[" + IntToText(line) + L"] ";
    } else if (line == 0) {
        text = L"[" + name + L"] ";
    } else {
        text = L"[" + name + L"," + IntToText(line) + L"] ";
    }
    m_Lines.push_back(text + message);
}

std::wstring Error::GetText(const std::wstring& prefix, const std::wstring& separator) const
{
    std::wstring result;
    for (auto it = m_Lines.rbegin(); it != m_Lines.rend(); ++it) {
        if (!result.empty())
            result += separator;
        result += prefix;
        result += *it;
    }
    return result;
}

Win32Error::Win32Error(const std::wstring& message, const std::wstring& file, int line)
{
    // Read before anything else here, since later system calls may replace the thread's last
    // error.
    const DWORD code = GetLastError();
    std::wstring systemText;
    LPWSTR buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the cast and the LocalFree below. When the code has no text, the line carries
    // just the number.
    if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr) != 0 &&
        buffer != nullptr)
        systemText = buffer;
    if (buffer != nullptr)
        LocalFree(buffer);
    AddLine(L"(Win32Error," + UIntToText(code) + L") " + systemText, std::wstring(), 0);
    AddLine(message, file, line);
}

DirectXError::DirectXError(HRESULT hr, const std::wstring& message, const std::wstring& file, int line)
{
    const WCHAR* name = DXGetErrorStringW(hr);
    const WCHAR* description = DXGetErrorDescriptionW(hr);
    // A null name or description becomes empty text, as a wstring must not be built from a null
    // pointer.
    AddLine(L"(DirectXError," + IntToText(hr) + L") " + std::wstring(name ? name : L"") + L" (" +
                std::wstring(description ? description : L"") + L")",
            std::wstring(), 0);
    AddLine(message, file, line);
}

} // namespace common
