#include "Common/Tokenizer.hpp"

#include <string>

#include "Common/Formatter.hpp"
#include "Common/MemoryStream.hpp"
#include "Common/Strings.hpp"
#include "Common/Utf16.hpp"
#include "Common/WCharReader.hpp"

namespace common {

namespace {

// The same for every tokenizer; quotes, plus, minus, slash and underscore begin
// other tokens.
const wchar_t SYMBOLS[] = L"!#$%&()*,.:;<=>?@[\\]^`{|}~";

const wchar_t* const KIND_NAMES[] = {
    L"End of data", L"End of line", L"Symbol",     L"Integer number", L"Float number",
    L"Character constant", L"Identifier", L"Keyword", L"String",
};

bool IsLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsHexDigit(wchar_t c)
{
    return IsDigit(c) || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

unsigned HexValue(wchar_t c)
{
    if (IsDigit(c))
        return c - L'0';
    return (c | 0x20) - L'a' + 10;
}

// wchar_t is 32-bit here, so a character beyond U+FFFF becomes a pair.
std::string ToUtf16Le(const std::wstring& text)
{
    std::string bytes;
    AppendUtf16Le(bytes, text.data(), text.size());
    return bytes;
}

// Picks the base by the C prefix and gives the digits behind it.
std::uint32_t SplitPrefix(const std::wstring& text, std::wstring& digits)
{
    if (text.size() < 2 || text[0] != L'0') {
        digits = text;
        return 10;
    }
    if (text[1] == L'x' || text[1] == L'X') {
        digits = text.substr(2);
        return 16;
    }
    digits = text.substr(1);
    return 8;
}

} // namespace

class Tokenizer_pimpl {
public:
    Tokenizer_pimpl(const std::wstring& text, unsigned flags);

    void Next();
    [[noreturn]] void Throw(const std::wstring& message) const { throw TokenizerError(m_Start, message); }

    TOKEN_KIND m_Kind = TOKEN_END_OF_DATA;
    std::wstring m_Text;
    TOKEN_POSITION m_Start;

private:
    bool m_Symbols[256] = {};
    bool m_EndOfLineTokens;
    bool m_LineBreaksInStrings;
    // The scanner works on UTF-16 code units, so the text is held as UTF-16LE.
    std::string m_Bytes;
    MemoryStream m_Stream;
    WCharReader m_Reader;
    TOKEN_POSITION m_Position;
    bool m_End = false;
    std::uint16_t m_Current = 0;

    void Count(std::uint16_t c);
    void ReadRaw();
    void Read();
    wchar_t ReadEscaped();
    wchar_t JoinPair(wchar_t first);
    void ScanCharacter();
    void ScanString();
    bool SkipComment();
    void ScanIdentifier();
    void ScanNumber();
};

Tokenizer_pimpl::Tokenizer_pimpl(const std::wstring& text, unsigned flags)
    : m_EndOfLineTokens((flags & Tokenizer::FLAG_END_OF_LINE) != 0),
      m_LineBreaksInStrings((flags & Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS) != 0),
      m_Bytes(ToUtf16Le(text)),
      m_Stream(static_cast<std::uint32_t>(m_Bytes.size()), m_Bytes.data()),
      m_Reader(&m_Stream)
{
    for (const wchar_t* s = SYMBOLS; *s != 0; ++s)
        m_Symbols[*s] = true;
    Read();
}

void Tokenizer_pimpl::Count(std::uint16_t c)
{
    ++m_Position.CharIndex;
    if (c == L'\n') {
        ++m_Position.Row;
        m_Position.Column = 0;
    } else {
        ++m_Position.Column;
    }
}

void Tokenizer_pimpl::ReadRaw()
{
    std::uint16_t c;
    if (!m_Reader.Get(c)) {
        m_End = true;
        return;
    }
    Count(c);
    m_Current = c;
}

// A backslash before CR LF or LF joins the two lines: all three vanish, and so
// do any continuations right behind. A CR behind a backslash is dropped anyway.
void Tokenizer_pimpl::Read()
{
    ReadRaw();
    while (!m_End && m_Current == L'\\') {
        std::uint16_t next;
        if (!m_Reader.Peek(next) || (next != L'\r' && next != L'\n'))
            return;
        if (next == L'\r') {
            m_Reader.Advance();
            ++m_Position.CharIndex;
            if (!m_Reader.Peek(next) || next != L'\n')
                return;
        }
        m_Reader.Advance();
        Count(L'\n');
        ReadRaw();
    }
}

// The character after an escape's backslash is read without line continuation:
// an escaped backslash at the end of a line stays a backslash followed by the
// line break, so every text that EscapeString writes reads back unchanged.
wchar_t Tokenizer_pimpl::ReadEscaped()
{
    if (m_Current != L'\\') {
        const wchar_t c = m_Current;
        Read();
        return c;
    }
    const wchar_t* const endMessage = L"Unexpected and of data inside escape sequence.";
    ReadRaw();
    if (m_End)
        Throw(endMessage);
    wchar_t produced;
    switch (m_Current) {
    case L'x': {
        Read();
        if (m_End)
            Throw(endMessage);
        const wchar_t high = m_Current;
        Read();
        if (m_End)
            Throw(endMessage);
        const wchar_t low = m_Current;
        if (!IsHexDigit(high) || !IsHexDigit(low))
            Throw(L"Invalid hexadecimal escape sequence.");
        produced = static_cast<wchar_t>(HexValue(high) * 16 + HexValue(low));
        break;
    }
    case L'n': produced = L'\n'; break;
    case L't': produced = L'\t'; break;
    case L'v': produced = L'\v'; break;
    case L'b': produced = L'\b'; break;
    case L'r': produced = L'\r'; break;
    case L'f': produced = L'\f'; break;
    case L'a': produced = L'\a'; break;
    case L'0': produced = L'\0'; break;
    case L'"':
    case L'\'':
    case L'?':
    case L'\\': produced = m_Current; break;
    default: Throw(L"Unknown escape sequence: \\" + CharToString(m_Current));
    }
    Read();
    return produced;
}

// A character beyond U+FFFF comes as two code units; the token text holds it
// as the one wchar_t it was.
wchar_t Tokenizer_pimpl::JoinPair(wchar_t first)
{
    if (!IsHighSurrogate(first) || m_End || !IsLowSurrogate(m_Current))
        return first;
    const wchar_t joined = JoinSurrogates(first, m_Current);
    Read();
    return joined;
}

void Tokenizer_pimpl::Next()
{
    m_Text.clear();
    for (;;) {
        m_Start = m_Position;
        if (m_End) {
            m_Kind = TOKEN_END_OF_DATA;
            return;
        }
        const wchar_t c = m_Current;
        if (c < 256 && m_Symbols[c]) {
            m_Text = c;
            m_Kind = TOKEN_SYMBOL;
            Read();
            return;
        }
        switch (c) {
        case L' ':
        case L'\t':
        case L'\r':
        case L'\v':
        case 0xFFFE:
            Read();
            continue;
        case L'\n':
            Read();
            if (!m_EndOfLineTokens)
                continue;
            m_Text = L'\n';
            m_Kind = TOKEN_END_OF_LINE;
            return;
        case L'\'':
            ScanCharacter();
            return;
        case L'"':
            ScanString();
            return;
        case L'/':
            if (SkipComment())
                continue;
            m_Text = L'/';
            m_Kind = TOKEN_SYMBOL;
            return;
        default:
            break;
        }
        if (IsLetter(c) || c == L'_') {
            ScanIdentifier();
            return;
        }
        if (IsDigit(c) || c == L'+' || c == L'-') {
            ScanNumber();
            return;
        }
        Throw((Formatter(L"Unrecognized character (code=0x#): '#'.") % UIntToText(c, 16) % c).str());
    }
}

void Tokenizer_pimpl::ScanCharacter()
{
    const wchar_t* const endMessage = L"Unexpected end of data inside character constant.";
    Read();
    if (m_End)
        Throw(endMessage);
    m_Text = JoinPair(ReadEscaped());
    if (m_End)
        Throw(endMessage);
    if (m_Current != L'\'')
        Throw(L"End of character constant expected: '");
    Read();
    m_Kind = TOKEN_CHARACTER;
}

void Tokenizer_pimpl::ScanString()
{
    const wchar_t* const endMessage = L"Unexpected end of data inside string constant.";
    Read();
    for (;;) {
        if (m_End)
            Throw(endMessage);
        if (m_Current == L'"')
            break;
        if ((m_Current == L'\r' || m_Current == L'\n') && !m_LineBreaksInStrings)
            Throw(endMessage);
        m_Text += JoinPair(ReadEscaped());
    }
    Read();
    m_Kind = TOKEN_STRING;
}

// Stands on a slash. Gives true after a whole comment; false when the slash is
// a symbol, leaving the character behind it current.
bool Tokenizer_pimpl::SkipComment()
{
    Read();
    if (m_End || (m_Current != L'/' && m_Current != L'*'))
        return false;
    if (m_Current == L'/') {
        do
            Read();
        while (!m_End && m_Current != L'\n');
        return true;
    }
    Read();
    for (;;) {
        if (m_End)
            Throw(L"Unfinished comment /* */");
        if (m_Current == L'*') {
            Read();
            if (!m_End && m_Current == L'/') {
                Read();
                return true;
            }
        } else {
            Read();
        }
    }
}

void Tokenizer_pimpl::ScanIdentifier()
{
    do {
        m_Text += static_cast<wchar_t>(m_Current);
        Read();
    } while (!m_End && (IsLetter(m_Current) || IsDigit(m_Current) || m_Current == L'_'));
    m_Kind = TOKEN_IDENTIFIER;
}

void Tokenizer_pimpl::ScanNumber()
{
    bool isFloat = false;
    do {
        const wchar_t c = m_Current;
        if (c == L'.' || c == L'd' || c == L'D' || c == L'e' || c == L'E')
            isFloat = true;
        m_Text += c;
        Read();
    } while (!m_End && (IsDigit(m_Current) || IsLetter(m_Current) || m_Current == L'+' || m_Current == L'-' ||
                        m_Current == L'.'));
    if (m_Text.size() >= 2 && m_Text[0] == L'0' && (m_Text[1] == L'x' || m_Text[1] == L'X'))
        isFloat = false;
    m_Kind = isFloat ? TOKEN_FLOAT : TOKEN_INTEGER;
}

Tokenizer::Tokenizer(const std::wstring& text, unsigned flags) : m_Pimpl(std::make_unique<Tokenizer_pimpl>(text, flags))
{
}

Tokenizer::~Tokenizer() = default;

void Tokenizer::Next()
{
    m_Pimpl->Next();
}

TOKEN_KIND Tokenizer::GetKind() const
{
    return m_Pimpl->m_Kind;
}

const std::wstring& Tokenizer::GetString() const
{
    return m_Pimpl->m_Text;
}

void Tokenizer::Expect(TOKEN_KIND kind) const
{
    if (m_Pimpl->m_Kind != kind)
        ThrowError(std::wstring(L"Expected: ") + GetKindName(kind));
}

void Tokenizer::ExpectEither(TOKEN_KIND first, TOKEN_KIND second) const
{
    if (m_Pimpl->m_Kind != first && m_Pimpl->m_Kind != second)
        ThrowError(std::wstring(L"Expected: ") + GetKindName(first) + L" or " + GetKindName(second));
}

bool Tokenizer::IsSymbol(wchar_t symbol) const
{
    return m_Pimpl->m_Kind == TOKEN_SYMBOL && m_Pimpl->m_Text.size() == 1 && m_Pimpl->m_Text[0] == symbol;
}

void Tokenizer::ExpectSymbol(wchar_t symbol) const
{
    if (!IsSymbol(symbol))
        ThrowError(L"Expected symbol: " + CharToString(symbol));
}

void Tokenizer::ExpectIdentifier(const std::wstring& name) const
{
    if (m_Pimpl->m_Kind != TOKEN_IDENTIFIER || m_Pimpl->m_Text != name)
        ThrowError(L"Expected identifier: " + name);
}

float Tokenizer::GetFloat() const
{
    ExpectEither(TOKEN_INTEGER, TOKEN_FLOAT);
    double value;
    if (ParseDouble(m_Pimpl->m_Text, value) != 0)
        ThrowError(L"Cannot convert tstring to float number.");
    return static_cast<float>(value);
}

unsigned char Tokenizer::GetByte() const
{
    unsigned char value;
    if (ParseCByte(value, m_Pimpl->m_Text) != 0)
        ThrowError(L"Cannot convert tstring to unsigned integer number.");
    return value;
}

std::uint32_t Tokenizer::GetUnsigned() const
{
    std::uint32_t value;
    if (ParseCUnsigned(value, m_Pimpl->m_Text) != 0)
        ThrowError(L"Cannot convert tstring to unsigned integer number.");
    return value;
}

std::int32_t Tokenizer::GetInt() const
{
    std::int32_t value;
    if (ParseCInt(value, m_Pimpl->m_Text) != 0)
        ThrowError(L"Cannot convert tstring to signed integer number.");
    return value;
}

void Tokenizer::ThrowError(const std::wstring& message) const
{
    m_Pimpl->Throw(message);
}

void Tokenizer::ThrowUnknownError() const
{
    m_Pimpl->Throw(L"Unknown error");
}

const wchar_t* Tokenizer::GetKindName(unsigned kind)
{
    return kind < std::size(KIND_NAMES) ? KIND_NAMES[kind] : L"Unknown";
}

int ParseCUnsigned(std::uint32_t& out, const std::wstring& text)
{
    std::wstring digits;
    const std::uint32_t radix = SplitPrefix(text, digits);
    return ParseUnsigned(out, digits, radix);
}

int ParseCByte(unsigned char& out, const std::wstring& text)
{
    std::wstring digits;
    const std::uint32_t radix = SplitPrefix(text, digits);
    return ParseByte(out, digits, radix);
}

int ParseCInt(std::int32_t& out, const std::wstring& text)
{
    const bool hasSign = !text.empty() && (text[0] == L'+' || text[0] == L'-');
    std::wstring digits;
    const std::uint32_t radix = SplitPrefix(hasSign ? text.substr(1) : text, digits);
    // The sign stands before the prefix only, so 0x-5 and +-5 are refused.
    if (!digits.empty() && (digits[0] == L'+' || digits[0] == L'-'))
        return -1;
    return ParseInt(out, hasSign && text[0] == L'-' ? L"-" + digits : digits, radix);
}

std::wstring EscapeString(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
        case L'\\':
        case L'\'':
        case L'"':
            result += L'\\';
            result += c;
            break;
        case L'\0': result += L"\\0"; break;
        case L'\v': result += L"\\v"; break;
        case L'\b': result += L"\\b"; break;
        case L'\f': result += L"\\f"; break;
        case L'\a': result += L"\\a"; break;
        default: result += c; break;
        }
    }
    return result;
}

} // namespace common
