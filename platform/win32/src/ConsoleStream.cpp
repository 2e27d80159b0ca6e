/*
 * Carries UTF-16-style console calls over a byte descriptor: text goes out as UTF-8, colours as
 * ANSI escape sequences, and input comes back as whole lines. Both output paths end in WriteBytes,
 * which expects the caller to hold m_Lock. Read takes the same lock and keeps the part of a line
 * that did not fit in m_Pending for the next call.
 */
#include "ConsoleStream.hpp"

#include <unistd.h>

#include <cerrno>

#include "UnicodeText.hpp"

namespace win32 {
namespace {

// Console colour bits (blue 1, green 2, red 4) to the ANSI colour number
// (red 1, green 2, blue 4).
int AnsiColour(WORD bits)
{
    // Red and blue swap places and green stays: 1 (blue) becomes 4, 6 (red and green) becomes 3,
    // which is ANSI yellow.
    return ((bits & 4) ? 1 : 0) | ((bits & 2) ? 2 : 0) | ((bits & 1) ? 4 : 0);
}

} // namespace

ConsoleStream::ConsoleStream(int fd) : m_Fd(fd), m_Terminal(isatty(fd) == 1)
{
}

bool ConsoleStream::WriteBytes(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so each round goes on from what is already done.
        const ssize_t n = ::write(m_Fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ConsoleStream::Write(std::wstring_view text)
{
    std::string bytes;
    EncodeUtf8(text, bytes);
    // Held for the whole text, so that pieces from two threads on this stream don't mix.
    std::lock_guard lock(m_Lock);
    return WriteBytes(bytes);
}

bool ConsoleStream::SetAttribute(WORD attribute)
{
    if (!m_Terminal)
        return true;
    // Bit 3 selects the bright range. 0x1F gives 90 + 7 = 97, bright white, on 40 + 4 = 44, blue.
    const int fg = ((attribute & 0x08) ? 90 : 30) + AnsiColour(attribute & 0x07);
    const WORD back = static_cast<WORD>((attribute >> 4) & 0x0F);
    // Background bits 0 keep the terminal's own background.
    const int bg = back == 0 ? 49 : ((back & 0x08) ? 100 : 40) + AnsiColour(back & 0x07);
    const std::string sequence = "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
    std::lock_guard lock(m_Lock);
    return WriteBytes(sequence);
}

DWORD ConsoleStream::Read(WCHAR* buffer, DWORD max)
{
    std::lock_guard lock(m_Lock);
    if (m_Pending.empty()) {
        std::string line;
        for (;;) {
            char ch = 0;
            // One byte at a time, so nothing after the line break is taken from the descriptor.
            const ssize_t n = ::read(m_Fd, &ch, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // No more input will come; a console read never returns empty-handed.
                for (;;)
                    pause();
            }
            if (ch == '\n')
                break;
            if (ch != '\r')
                line.push_back(ch);
        }
        m_Pending = Utf8ToWide(line) + L"\r\n";
    }
    // With "abc" typed, m_Pending holds 5 characters; a max of 2 returns "ab" and the next call
    // starts at "c" without reading the descriptor.
    const DWORD n = std::min<DWORD>(max, static_cast<DWORD>(m_Pending.size()));
    m_Pending.copy(buffer, n);
    m_Pending.erase(0, n);
    return n;
}

} // namespace win32
