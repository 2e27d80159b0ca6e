/*
 * Runs the process console from two sides. Callers write on their own thread under the output
 * lock, which also guards both colours, while a reader thread blocks on the keyboard and queues
 * lines under the input lock. With separate locks, neither side holds up the other. The reader
 * starts last in the constructor and is stopped first in the destructor, because it uses the
 * handles, the event and the queue in between.
 */
#include "game/frame/DebugConsole.hpp"

#include <deque>

#include <wincon.h>

#include "Common/Error.hpp"
#include "Common/Mutex.hpp"
#include "Common/MutexLock.hpp"
#include "Common/Strings.hpp"

DebugConsole* g_DebugConsole = nullptr;

namespace {

const wchar_t* const SOURCE = L"DebugConsole";

constexpr WORD LIGHT_GREY = 7;
constexpr DWORD READ_BUFFER_SIZE = 1024;

} // namespace

// The reader thread holds a plain pointer to this object, so it must neither move nor go away
// while that thread runs.
class DebugConsole_pimpl {
public:
    HANDLE Input = nullptr;
    HANDLE Output = nullptr;
    common::Mutex OutputLock{0};
    // Guards InputQueue only; Buffer belongs to the reader thread alone and needs no lock.
    common::Mutex InputLock{0};
    HANDLE InputEvent = nullptr;
    HANDLE Thread = nullptr;
    WORD NormalColor = LIGHT_GREY;
    WORD LineColor = LIGHT_GREY;
    wchar_t Buffer[READ_BUFFER_SIZE + 1] = {};
    std::deque<std::wstring> InputQueue;

    // The caller must hold OutputLock, as Write does.
    void WriteText(const std::wstring& text)
    {
        DWORD written = 0;
        WriteConsoleW(Output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    // The reader thread: one typed line at a time, until the console fails.
    // It is ended by termination, possibly while it waits in the read.
    static DWORD WINAPI InputThread(LPVOID parameter)
    {
        DebugConsole_pimpl& self = *static_cast<DebugConsole_pimpl*>(parameter);
        for (;;) {
            DWORD count = 0;
            // No lock is held during this wait, so GetInputLines can run while nobody types.
            if (!ReadConsoleW(self.Input, self.Buffer, READ_BUFFER_SIZE, &count, nullptr))
                return 0;
            // A line longer than the buffer comes in pieces; only the last ends in CR LF.
            std::wstring line(self.Buffer, count);
            if (line.ends_with(L"\r\n"))
                line.resize(line.size() - 2);
            common::MutexLock lock(self.InputLock);
            self.InputQueue.push_back(std::move(line));
            // Set after the push and still under the lock, so whoever wakes finds the line in the
            // queue.
            SetEvent(self.InputEvent);
        }
    }
};

DebugConsole::DebugConsole() : m_Pimpl(std::make_unique<DebugConsole_pimpl>())
{
    DebugConsole_pimpl& p = *m_Pimpl;
    AllocConsole();
    p.Input = GetStdHandle(STD_INPUT_HANDLE);
    p.Output = GetStdHandle(STD_OUTPUT_HANDLE);
    // Manual reset and unset at first: once signalled, it stays set until someone calls
    // ResetEvent.
    p.InputEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (p.InputEvent == nullptr)
        throw common::Win32Error(L"Cannot create the console input event.", SOURCE, __LINE__);
    SetNormalColor(LIGHT_GREY);
    SetLineColor(LIGHT_GREY);
    p.Thread = CreateThread(nullptr, 0, DebugConsole_pimpl::InputThread, &p, 0, nullptr);
    if (p.Thread == nullptr) {
        // The destructor does not run when a constructor throws, so the event and the console are
        // released here.
        CloseHandle(p.InputEvent);
        FreeConsole();
        throw common::Win32Error(L"Cannot start the console input thread.", SOURCE, __LINE__);
    }
}

DebugConsole::~DebugConsole()
{
    DebugConsole_pimpl& p = *m_Pimpl;
    TerminateThread(p.Thread, 0);
    // Its state goes with this object: it must have stopped using it.
    WaitForSingleObject(p.Thread, INFINITE);
    CloseHandle(p.Thread);
    CloseHandle(p.InputEvent);
    FreeConsole();
}

void DebugConsole::Write(const std::wstring& text)
{
    DebugConsole_pimpl& p = *m_Pimpl;
    const std::wstring converted = common::ConvertLineEndings(text, 1);
    // Held from the first colour change to the last, so lines of different threads cannot mix or
    // take each other's colour.
    common::MutexLock lock(p.OutputLock);
    SetConsoleTextAttribute(p.Output, p.LineColor);
    p.WriteText(converted);
    p.WriteText(L"\r\n");
    SetConsoleTextAttribute(p.Output, p.NormalColor);
}

void DebugConsole::SetTitle(const std::wstring& title)
{
    common::MutexLock lock(m_Pimpl->OutputLock);
    SetConsoleTitleW(title.c_str());
}

void DebugConsole::SetLineColor(WORD attribute)
{
    common::MutexLock lock(m_Pimpl->OutputLock);
    m_Pimpl->LineColor = attribute;
}

void DebugConsole::SetNormalColor(WORD attribute)
{
    common::MutexLock lock(m_Pimpl->OutputLock);
    m_Pimpl->NormalColor = attribute;
    SetConsoleTextAttribute(m_Pimpl->Output, attribute);
}

std::vector<std::wstring> DebugConsole::GetInputLines() const
{
    common::MutexLock lock(m_Pimpl->InputLock);
    // Copies without emptying the queue: a later call returns the same lines again, followed by
    // newer ones.
    return std::vector<std::wstring>(m_Pimpl->InputQueue.begin(), m_Pimpl->InputQueue.end());
}

HANDLE DebugConsole::GetInputEvent() const
{
    // The console keeps ownership and closes the handle in its destructor; callers only wait on
    // it.
    return m_Pimpl->InputEvent;
}
