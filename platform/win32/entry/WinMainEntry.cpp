// The process entry of a Windows program: the C runtime's main hands over to the
// program's WinMain with the command line as Windows gives it, the arguments
// after the program name in the ANSI code page, each quoted where the Windows
// splitting convention needs it so that it splits back to the same argument.
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Backslashes are literal except before a double quote, so those before a
// quote, and before the closing quote, are doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t ch : argument) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        if (ch == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += ch;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring FromUtf8(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

std::string ToAnsi(const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), length, nullptr, nullptr);
    ansi.resize(static_cast<std::size_t>(length) - 1);
    return ansi;
}

// What the instance handle points at: the program's own module.
HINSTANCE__ g_ProgramModule{};

} // namespace

int main(int argc, char** argv)
{
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += L' ';
        AppendQuoted(line, FromUtf8(argv[i]));
    }
    std::string ansi = ToAnsi(line);
    return WinMain(&g_ProgramModule, nullptr, ansi.data(), SW_SHOWDEFAULT);
}
