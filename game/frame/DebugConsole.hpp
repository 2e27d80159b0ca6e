// The text console of the "Debug" option: the log lines appear in it coloured
// by category, and a reader thread collects the lines typed into it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class DebugConsole_pimpl;

class DebugConsole {
public:
    // Takes the process console, starts the reader thread.
    DebugConsole();
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // One line in the line colour, its line breaks as CR LF; the console returns
    // to the normal colour afterwards.
    void Write(const std::wstring& text);

    void SetTitle(const std::wstring& title);
    // The attribute of the next lines written.
    void SetLineColor(WORD attribute);
    // The attribute between lines and of typed input; applied at once.
    void SetNormalColor(WORD attribute);

    // The lines typed so far, oldest first, without their line ends.
    std::vector<std::wstring> GetInputLines() const;
    // Set once a typed line has arrived.
    HANDLE GetInputEvent() const;

private:
    std::unique_ptr<DebugConsole_pimpl> m_Pimpl;
};

// Exists only with the "Debug" option.
extern DebugConsole* g_DebugConsole;
