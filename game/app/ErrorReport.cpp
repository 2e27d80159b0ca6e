/*
 * Builds a text report of a fatal error, writes it to a file in the user's folder and has the
 * shell open it. WriteErrorReport drives the rest: it collects the environment, turns it and the
 * error into lines, and converts each line to single bytes just before writing it.
 */
#include "game/app/ErrorReport.hpp"

#include <memory>

#include <lmcons.h>
#include <shellapi.h>

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/Strings.hpp"
#include "game/app/Paths.hpp"

namespace frame {

namespace {

const wchar_t* const REPORT_FILE_NAME = L"Errors.log";

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The report is single-byte text: a character up to U+00FF is its own byte, any
// other (a surrogate pair counting as one) becomes '?'.
std::string ToReportBytes(const std::wstring& line)
{
    std::string bytes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        if (static_cast<std::uint32_t>(c) <= 0xFF) {
            bytes += static_cast<char>(static_cast<unsigned char>(c));
            continue;
        }
        // Stepping over the low half makes a pair count once; a lone surrogate also gives one '?'.
        // The length test must come before line[i + 1] is read.
        if (IsHighSurrogate(c) && i + 1 < line.size() && IsLowSurrogate(line[i + 1]))
            ++i;
        bytes += '?';
    }
    return bytes;
}

std::wstring FormatTime(const SYSTEMTIME& time)
{
    WCHAR text[64];
    // The precisions pad with zeros, so month 3 prints as 03 and every time has the same width.
    wsprintfW(text, L"%.4u-%.2u-%.2u %.2u:%.2u:%.2u", time.wYear, time.wMonth, time.wDay, time.wHour,
              time.wMinute, time.wSecond);
    return text;
}

} // namespace

ERROR_REPORT_ENVIRONMENT GetErrorReportEnvironment()
{
    ERROR_REPORT_ENVIRONMENT environment{};
    GetLocalTime(&environment.Time);

    WCHAR computer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(computer, &size))
        environment.Computer = computer;

    WCHAR user[UNLEN + 1];
    // GetComputerNameW has overwritten size, so it must be set again to the capacity of the second
    // buffer.
    size = UNLEN + 1;
    if (GetUserNameW(user, &size))
        environment.User = user;

    WCHAR file[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, file, MAX_PATH);
    // A path too long for the buffer makes the call return MAX_PATH; the text is then cut to
    // MAX_PATH - 1 characters, which leaves out the place of the terminator. A return of 0 gives
    // an empty path.
    environment.File.assign(file, length < MAX_PATH ? length : MAX_PATH - 1);
    return environment;
}

std::vector<std::wstring> GetErrorReportLines(const ERROR_REPORT_ENVIRONMENT& environment,
                                              const common::Error& error)
{
    std::vector<std::wstring> lines;
    lines.push_back(L"Environment");
    lines.push_back(L"  Time     : " + FormatTime(environment.Time));
    if (environment.Computer)
        lines.push_back(L"  Computer : " + *environment.Computer);
    if (environment.User)
        lines.push_back(L"  User     : " + *environment.User);
    lines.push_back(L"  File     : " + environment.File);
    lines.push_back(L"Error");
    // Outermost context first; a message with line breaks of its own keeps them
    // as report lines.
    const std::wstring text = common::ConvertLineEndings(error.GetText(L"  ", L"\n"), 2);
    std::size_t position = 0;
    std::wstring line;
    while (common::NextToken(text, L"\n", line, position))
        lines.push_back(line);
    lines.push_back(std::wstring());
    return lines;
}

void WriteErrorReport(const common::Error& error, HWND owner)
{
    // Declared outside the try block because the shell call at the end still needs it.
    std::wstring path;
    try {
        path = g_Paths.GetUserFile(REPORT_FILE_NAME);
        std::vector<std::wstring> lines = GetErrorReportLines(GetErrorReportEnvironment(), error);
        // The stream goes out of scope at the end of the outer try block, before the shell is
        // asked to open the file.
        common::FileStream file(path, common::FileStream::MODE_WRITE, false);
        try {
            for (const std::wstring& line : lines) {
                const std::string bytes = ToReportBytes(line) + "\r\n";
                file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                // Flushed line by line, so that a failure on a later line does not cost the
                // earlier ones.
                file.Flush();
            }
        } catch (...) {
            // What was written is still worth showing.
        }
    } catch (...) {
        return;
    }
    // The default verb: whatever the desktop shows a log file with.
    ShellExecuteW(owner, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace frame
