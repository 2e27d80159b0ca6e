// Splits a Windows-style command line into arguments and reads them as registered
// options: long ones by name (--Name, /Name, with =value or the next argument as
// the value) and short ones by letter (-x, /x, grouped as -abc).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace common {

class CommandLineParser {
public:
    // Results of Next.
    enum : int {
        RESULT_OPTION = 0,    // GetId and GetValue describe the option
        RESULT_ARGUMENT = 1,  // a plain argument, in GetValue
        RESULT_END = 2,
        RESULT_ERROR = 3,     // unknown option, missing or unexpected value
    };

    struct SHORT_OPTION {
        int id;
        wchar_t letter;
        bool takesValue;
    };

    struct LONG_OPTION {
        int id;
        std::wstring name;
        bool takesValue;
    };

    // The text is not copied: it must outlive the parser.
    static std::unique_ptr<CommandLineParser> Create(const wchar_t* text);

    void AddOption(const std::wstring& name, int id, bool takesValue);
    void AddShortOption(wchar_t letter, int id, bool takesValue);

    int Next();
    int GetId() const { return m_Id; }
    const std::wstring& GetValue() const { return m_Value; }

    // The next raw argument by the Windows quoting rules; false at the end.
    bool NextArgument(std::wstring& out);

    const SHORT_OPTION* FindShortOption(wchar_t letter) const;
    const LONG_OPTION* FindLongOption(const std::wstring& name) const;

private:
    explicit CommandLineParser(const wchar_t* text);

    void SkipSpace();
    int Option(int id, const std::wstring& value);
    int Error();
    int ValueFromNextArgument(int id);
    int LongOption(const LONG_OPTION* option);
    int LongOptionWithValue(const std::wstring& name, std::size_t valueStart);
    int StartGroup();
    int NextInGroup();

    const wchar_t* m_Text;
    std::size_t m_Length;
    std::size_t m_Pos = 0;
    std::vector<SHORT_OPTION> m_ShortOptions;
    std::vector<LONG_OPTION> m_LongOptions;
    std::wstring m_Argument;
    bool m_InGroup = false;
    std::size_t m_GroupIndex = 0;
    int m_Id = 0;
    std::wstring m_Value;
};

// The command line of a program started with these arguments (argv[1] on, UTF-8),
// quoted so that CommandLineParser::NextArgument gives them back unchanged.
std::wstring BuildCommandLine(int argc, char** argv);
// The same from wide arguments: joined with blanks, each quoted where needed.
std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments);

} // namespace common
