// A console handle over one of the process's standard streams.
#pragma once

#include <mutex>
#include <string>

#include "KernelObject.hpp"

namespace win32 {

class ConsoleStream : public KernelObject {
public:
    explicit ConsoleStream(int fd);

    int Fd() const { return m_Fd; }
    bool IsTerminal() const { return m_Terminal; }

    bool Write(std::wstring_view text);
    // Up to max characters of the current line, CR LF included; waits for a
    // whole line (and for good at the end of the input).
    DWORD Read(WCHAR* buffer, DWORD max);
    bool SetAttribute(WORD attribute);

private:
    bool WriteBytes(const std::string& bytes);

    int m_Fd;
    bool m_Terminal;
    std::mutex m_Lock;
    std::wstring m_Pending;
};

} // namespace win32
