/*
 * Next drives the parsing: it takes one unquoted argument from the text into m_Argument, tells by
 * its prefix whether it is a long option, a group of letters or a plain argument, and leaves the
 * outcome in m_Id and m_Value. A group spans several calls, so m_InGroup and m_GroupIndex keep the
 * place inside m_Argument between them. An option has to be registered before the Next call that
 * meets it. JoinCommandLine and BuildCommandLine go the other way and quote arguments so that
 * NextArgument splits them again.
 */
#include "Common/CommandLineParser.hpp"

#include <cstring>
#include <cwctype>

#include <windows.h>

namespace common {

namespace {

bool IsSpace(wchar_t c)
{
    return std::iswspace(static_cast<std::wint_t>(c)) != 0;
}

// The argument as NextArgument reads it back: quoted when it is empty or holds
// white space or a quote; inside quotes, backslashes are doubled where a quote
// (the closing one included) follows them.
std::wstring QuoteArgument(const std::wstring& argument)
{
    // Written bare, an empty argument would vanish among the separating blanks.
    bool needsQuotes = argument.empty();
    for (wchar_t c : argument)
        needsQuotes = needsQuotes || c == L'"' || IsSpace(c);
    if (!needsQuotes)
        return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 2 * 1 + 1 = 3; NextArgument halves them to one and
        // takes the odd one as the escape of the quote. Before any other character the run is
        // copied as it is.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // An argument ending in one backslash gets two here, an even count, so the quote after them
    // still closes the argument.
    out.append(2 * backslashes, L'\\');
    out += L'"';
    return out;
}

// Returns an empty string when the conversion fails, because the measuring call then gives 0.
std::wstring Utf8ToWide(const char* text)
{
    const int length = static_cast<int>(std::strlen(text));
    // MultiByteToWideChar treats a length of 0 as an error, so empty text never reaches it.
    if (length == 0)
        return std::wstring();
    const int count = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(count), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, length, out.data(), count);
    return out;
}

} // namespace

std::unique_ptr<CommandLineParser> CommandLineParser::Create(const wchar_t* text)
{
    return std::unique_ptr<CommandLineParser>(new CommandLineParser(text));
}

// The text must be non-null and end in a zero, as its length is measured here once. Skipping
// leading space puts m_Pos on an argument or at the end; otherwise NextArgument would report an
// empty argument first.
CommandLineParser::CommandLineParser(const wchar_t* text) : m_Text(text), m_Length(std::wcslen(text))
{
    SkipSpace();
}

// The name is registered without its dashes or slash. Lookups return the first match, so
// registering a name again has no effect.
void CommandLineParser::AddOption(const std::wstring& name, int id, bool takesValue)
{
    m_LongOptions.push_back({id, name, takesValue});
}

void CommandLineParser::AddShortOption(wchar_t letter, int id, bool takesValue)
{
    m_ShortOptions.push_back({id, letter, takesValue});
}

// The pointer leads into the vector and is valid only until the next AddShortOption.
const CommandLineParser::SHORT_OPTION* CommandLineParser::FindShortOption(wchar_t letter) const
{
    for (const SHORT_OPTION& option : m_ShortOptions)
        if (option.letter == letter)
            return &option;
    return nullptr;
}

const CommandLineParser::LONG_OPTION* CommandLineParser::FindLongOption(const std::wstring& name) const
{
    for (const LONG_OPTION& option : m_LongOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

void CommandLineParser::SkipSpace()
{
    while (m_Pos < m_Length && IsSpace(m_Text[m_Pos]))
        ++m_Pos;
}

bool CommandLineParser::NextArgument(std::wstring& out)
{
    if (m_Pos >= m_Length)
        return false;
    out.clear();
    // Quotes only switch this state and are not copied, so a"b c"d is the single argument ab cd. A
    // quote left open runs to the end of the text.
    bool quoted = false;
    while (m_Pos < m_Length) {
        const wchar_t c = m_Text[m_Pos];
        if (c == L'\\') {
            // The whole run is counted first because its meaning depends on whether a quote
            // follows.
            std::size_t backslashes = 0;
            while (m_Pos < m_Length && m_Text[m_Pos] == L'\\') {
                ++backslashes;
                ++m_Pos;
            }
            if (m_Pos < m_Length && m_Text[m_Pos] == L'"') {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and a quote that switches the quoted state.
                out.append(backslashes / 2, L'\\');
                if (backslashes % 2 != 0)
                    out += L'"';
                else
                    quoted = !quoted;
                ++m_Pos;
            } else {
                out.append(backslashes, L'\\');
            }
        } else if (c == L'"') {
            quoted = !quoted;
            ++m_Pos;
        } else if (!quoted && IsSpace(c)) {
            ++m_Pos;
            break;
        } else {
            out += c;
            ++m_Pos;
        }
    }
    // Moving on to the next argument now lets the test at the top mean "no more arguments";
    // trailing blanks would otherwise yield an extra empty one.
    SkipSpace();
    return true;
}

int CommandLineParser::Option(int id, const std::wstring& value)
{
    m_Id = id;
    m_Value = value;
    return RESULT_OPTION;
}

// Clears the results so that no earlier option shows through. The offending argument is already
// consumed, so a further Next goes on behind it.
int CommandLineParser::Error()
{
    m_Id = 0;
    m_Value.clear();
    return RESULT_ERROR;
}

// Takes the next argument whatever it looks like, so even -b becomes a value. Only the end of the
// text counts as a missing value; a quoted empty argument is a valid one.
int CommandLineParser::ValueFromNextArgument(int id)
{
    std::wstring value;
    if (!NextArgument(value))
        return Error();
    return Option(id, value);
}

// Takes the lookup's result directly: null stands for an unknown name.
int CommandLineParser::LongOption(const LONG_OPTION* option)
{
    if (option == nullptr)
        return Error();
    if (option->takesValue)
        return ValueFromNextArgument(option->id);
    return Option(option->id, std::wstring());
}

// For --Name= valueStart equals the argument's size, which substr accepts, so the value is empty.
int CommandLineParser::LongOptionWithValue(const std::wstring& name, std::size_t valueStart)
{
    const LONG_OPTION* option = FindLongOption(name);
    if (option == nullptr || !option->takesValue)
        return Error();
    return Option(option->id, m_Argument.substr(valueStart));
}

// The letter at the group index of the current argument; -abc walks a, b and c in
// turn, and a letter that takes a value ends the group with the rest of the
// argument (one '=' skipped) or, as the last letter, with the next argument.
int CommandLineParser::NextInGroup()
{
    // The index is in range here: a group starts only with at least one letter, and m_InGroup is
    // cleared once the last one is read.
    const SHORT_OPTION* option = FindShortOption(m_Argument[m_GroupIndex]);
    if (option == nullptr) {
        m_InGroup = false;
        return Error();
    }
    const std::size_t rest = m_GroupIndex + 1;
    const bool last = rest == m_Argument.size();
    if (!option->takesValue) {
        // For -abc the size is 4: after a, rest is 2 and the group stays open; after c, rest is 4
        // and the following Next reads a new argument.
        m_InGroup = !last;
        m_GroupIndex = rest;
        return Option(option->id, std::wstring());
    }
    m_InGroup = false;
    if (last)
        return ValueFromNextArgument(option->id);
    // Both -ofile and -o=file give "file".
    const std::size_t valueStart = m_Argument[rest] == L'=' ? rest + 1 : rest;
    return Option(option->id, m_Argument.substr(valueStart));
}

int CommandLineParser::StartGroup()
{
    m_InGroup = true;
    m_GroupIndex = 1;
    return NextInGroup();
}

int CommandLineParser::Next()
{
    // An open group comes first, since reading a new argument would overwrite the letters still
    // waiting in m_Argument.
    if (m_InGroup)
        return NextInGroup();
    if (!NextArgument(m_Argument)) {
        m_Id = 0;
        m_Value.clear();
        return RESULT_END;
    }
    const std::wstring& argument = m_Argument;
    // Has to precede the single dash test, which would take the second dash for a letter. Quotes
    // are gone by now, so a quoted "--Name" is an option too.
    if (argument.starts_with(L"--")) {
        // The first '=' splits, so a value may contain more: in --Size=a=b it is at 6, the name
        // has 6 - 2 = 4 characters and the value is "a=b".
        const std::size_t equals = argument.find(L'=', 2);
        if (equals == std::wstring::npos)
            return LongOption(FindLongOption(argument.substr(2)));
        return LongOptionWithValue(argument.substr(2, equals - 2), equals + 1);
    }
    if (argument.starts_with(L'-')) {
        if (argument.size() == 1)
            return Error();
        return StartGroup();
    }
    if (argument.starts_with(L'/')) {
        const std::size_t equals = argument.find(L'=');
        if (equals == std::wstring::npos) {
            // A slash does not group letters: /abc is looked up as the long option abc, and only a
            // single registered letter is read as a short one.
            if (argument.size() == 2 && FindShortOption(argument[1]) != nullptr)
                return StartGroup();
            return LongOption(FindLongOption(argument.substr(1)));
        }
        // /x=VALUE names a short option when x is one; otherwise a long option named x.
        if (equals == 2) {
            if (const SHORT_OPTION* option = FindShortOption(argument[1])) {
                if (!option->takesValue)
                    return Error();
                return Option(option->id, argument.substr(3));
            }
        }
        return LongOptionWithValue(argument.substr(1, equals - 1), equals + 1);
    }
    m_Id = 0;
    m_Value = argument;
    return RESULT_ARGUMENT;
}

std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments)
{
    std::wstring out;
    for (const std::wstring& argument : arguments) {
        // Testing the output works even when the first argument is empty, because that one is
        // written as two quotes.
        if (!out.empty())
            out += L' ';
        out += QuoteArgument(argument);
    }
    return out;
}

std::wstring BuildCommandLine(int argc, char** argv)
{
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(Utf8ToWide(argv[i]));
    return JoinCommandLine(arguments);
}

} // namespace common
