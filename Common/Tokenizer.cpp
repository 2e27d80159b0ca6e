#include "Common/Tokenizer.hpp"

#include <string>
#include <utility>

#include "Common/Formatter.hpp"
#include "Common/Strings.hpp"
#include "Common/Utf16.hpp"

namespace common {

namespace {

// The same for every tokenizer; quotes, plus, minus, slash and underscore begin
// other tokens.
constexpr wchar_t SYMBOLS[] = L"!#$%&()*,.:;<=>?@[\\]^`{|}~";

struct SYMBOL_TABLE {
    bool IsSymbol[128] = {};

    constexpr SYMBOL_TABLE()
    {
        for (const wchar_t* s = SYMBOLS; *s != 0; ++s)
            IsSymbol[*s] = true;
    }
};

constexpr SYMBOL_TABLE g_SymbolTable;

bool IsSymbol(wchar_t c)
{
    return static_cast<std::uint32_t>(c) < 128 && g_SymbolTable.IsSymbol[c];
}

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

// Blanks between tokens; a line feed may be a token.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == 0xFFFE;
}

bool IsIdentifierCharacter(wchar_t c)
{
    return IsLetter(c) || IsDigit(c) || c == L'_';
}

bool IsNumberCharacter(wchar_t c)
{
    return IsLetter(c) || IsDigit(c) || c == L'+' || c == L'-' || c == L'.';
}

// One code unit that needs no care inside a string: no quote, escape, line
// break or surrogate.
bool IsPlainStringCharacter(wchar_t c)
{
    const auto value = static_cast<std::uint32_t>(c);
    return value <= 0xFFFF && (value < 0xD800 || value > 0xDFFF) && c != L'"' && c != L'\\' && c != L'\r' &&
           c != L'\n';
}

// Inside a line comment: anything up to a line feed or a possible continuation.
bool IsPlainLineCommentCharacter(wchar_t c)
{
    return static_cast<std::uint32_t>(c) <= 0xFFFF && c != L'\n' && c != L'\\';
}

bool IsPlainBlockCommentCharacter(wchar_t c)
{
    return IsPlainLineCommentCharacter(c) && c != L'*';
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
    Tokenizer_pimpl(std::wstring&& text, unsigned flags);

    void Next();
    [[noreturn]] void Throw(const std::wstring& message) const { throw TokenizerError(m_Start, message); }

    TOKEN_KIND m_Kind = TOKEN_END_OF_DATA;
    std::wstring m_Text;
    TOKEN_POSITION m_Start;

private:
    bool m_EndOfLineTokens;
    bool m_LineBreaksInStrings;
    // A text handed over as a temporary is kept here; any other is read in place.
    std::wstring m_Owned;
    // The scanner works on UTF-16 code units: a character beyond U+FFFF is read
    // as its high surrogate, and its low surrogate waits in m_Low.
    const wchar_t* m_Next;
    const wchar_t* m_Last;
    std::uint16_t m_Low = 0;
    bool m_HasLow = false;
    // The position of the current character. Kept in another order than
    // TOKEN_POSITION's, so that taking a token's start copies each counter on
    // its own: one wide copy right behind the narrow updates stalls.
    std::uint32_t m_CharIndex = 0;
    std::uint32_t m_Column = 0;
    std::uint32_t m_Row = 1;
    bool m_End = false;
    std::uint16_t m_Current = 0;

    void Count(std::uint16_t c)
    {
        ++m_CharIndex;
        if (c == L'\n') {
            ++m_Row;
            m_Column = 0;
        } else {
            ++m_Column;
        }
    }

    void ReadRaw()
    {
        if (!m_HasLow && m_Next != m_Last && static_cast<std::uint32_t>(*m_Next) <= 0xFFFF) {
            m_Current = static_cast<std::uint16_t>(*m_Next++);
            Count(m_Current);
            return;
        }
        ReadUnit();
    }

    void Read()
    {
        ReadRaw();
        if (!m_End && m_Current == L'\\')
            JoinLines();
    }

    // The number of characters from m_Next on that pass the test; 0 while a low
    // surrogate waits. The test must refuse line feeds, backslashes and
    // characters beyond U+FFFF, so that each counts as one column.
    template <typename Test>
    std::size_t CountRun(Test test) const
    {
        if (m_HasLow)
            return 0;
        const wchar_t* end = m_Next;
        while (end != m_Last && test(*end))
            ++end;
        return static_cast<std::size_t>(end - m_Next);
    }

    // Reads the characters that CountRun counted, as many Reads would.
    void SkipRun(std::size_t count)
    {
        m_CharIndex += static_cast<std::uint32_t>(count);
        m_Column += static_cast<std::uint32_t>(count);
        m_Next += count;
        m_Current = static_cast<std::uint16_t>(m_Next[-1]);
    }

    // Appends the current character, which passes the test, and the run behind
    // it in one piece, then reads the character after them.
    template <typename Test>
    void TakeRun(Test test)
    {
        const wchar_t* const from = m_Next - 1;
        // A character beyond U+10FFFF was read as U+FFFD and is taken as that.
        if (static_cast<std::uint32_t>(*from) == m_Current) {
            const std::size_t run = CountRun(test);
            m_Text.append(from, run + 1);
            if (run > 0)
                SkipRun(run);
        } else {
            m_Text += static_cast<wchar_t>(m_Current);
        }
        Read();
    }

    void ReadUnit();
    void JoinLines();
    void SkipSpace();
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
      m_Next(text.data()),
      m_Last(text.data() + text.size())
{
    Read();
}

Tokenizer_pimpl::Tokenizer_pimpl(std::wstring&& text, unsigned flags)
    : m_EndOfLineTokens((flags & Tokenizer::FLAG_END_OF_LINE) != 0),
      m_LineBreaksInStrings((flags & Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS) != 0),
      m_Owned(std::move(text)),
      m_Next(m_Owned.data()),
      m_Last(m_Owned.data() + m_Owned.size())
{
    Read();
}

// The slow half of ReadRaw: the end of the text, a waiting low surrogate or a
// character that needs two units.
void Tokenizer_pimpl::ReadUnit()
{
    if (m_HasLow) {
        m_HasLow = false;
        m_Current = m_Low;
    } else if (m_Next == m_Last) {
        m_End = true;
        return;
    } else {
        std::uint16_t units[2];
        if (EncodeUtf16(*m_Next++, units) == 2) {
            m_Low = units[1];
            m_HasLow = true;
        }
        m_Current = units[0];
    }
    Count(m_Current);
}

// Stands on a backslash. One before CR LF or LF joins the two lines: all three
// vanish, and so do any continuations right behind. A CR behind a backslash is
// dropped anyway. A backslash is one unit, so no low surrogate waits here.
void Tokenizer_pimpl::JoinLines()
{
    while (!m_End && m_Current == L'\\') {
        if (m_Next == m_Last || (*m_Next != L'\r' && *m_Next != L'\n'))
            return;
        if (*m_Next == L'\r') {
            ++m_Next;
            ++m_CharIndex;
            if (m_Next == m_Last || *m_Next != L'\n')
                return;
        }
        ++m_Next;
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
        m_Start.CharIndex = m_CharIndex;
        m_Start.Row = m_Row;
        m_Start.Column = m_Column;
        if (m_End) {
            m_Kind = TOKEN_END_OF_DATA;
            return;
        }
        const wchar_t c = m_Current;
        if (IsSymbol(c)) {
            m_Text.push_back(c);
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
            SkipSpace();
            continue;
        case L'\n':
            if (!m_EndOfLineTokens) {
                SkipSpace();
                continue;
            }
            Read();
            m_Text.push_back(L'\n');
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
            m_Text.push_back(L'/');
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

// Stands on a blank, or on a line feed that is no token. Reads past the whole
// stretch of them as many Reads would.
void Tokenizer_pimpl::SkipSpace()
{
    const bool lineFeeds = !m_EndOfLineTokens;
    std::uint32_t row = m_Row;
    std::uint32_t column = m_Column;
    const wchar_t* at = m_Next;
    while (at != m_Last) {
        const wchar_t c = *at;
        if (IsBlank(c)) {
            ++column;
        } else if (c == L'\n' && lineFeeds) {
            ++row;
            column = 0;
        } else {
            break;
        }
        ++at;
    }
    if (at != m_Next) {
        m_CharIndex += static_cast<std::uint32_t>(at - m_Next);
        m_Row = row;
        m_Column = column;
        m_Next = at;
        m_Current = static_cast<std::uint16_t>(at[-1]);
    }
    Read();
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
        if (IsPlainStringCharacter(m_Current)) {
            TakeRun(IsPlainStringCharacter);
        } else {
            m_Text += JoinPair(ReadEscaped());
        }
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
        for (;;) {
            Read();
            if (m_End || m_Current == L'\n')
                return true;
            if (const std::size_t run = CountRun(IsPlainLineCommentCharacter))
                SkipRun(run);
        }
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
            if (const std::size_t run = CountRun(IsPlainBlockCommentCharacter))
                SkipRun(run);
            Read();
        }
    }
}

// Only a line continuation can break a run of identifier or number characters,
// so the text grows a run at a time.
void Tokenizer_pimpl::ScanIdentifier()
{
    do
        TakeRun(IsIdentifierCharacter);
    while (!m_End && IsIdentifierCharacter(m_Current));
    m_Kind = TOKEN_IDENTIFIER;
}

void Tokenizer_pimpl::ScanNumber()
{
    do
        TakeRun(IsNumberCharacter);
    while (!m_End && IsNumberCharacter(m_Current));
    bool isFloat = false;
    if (m_Text.size() < 2 || m_Text[0] != L'0' || (m_Text[1] != L'x' && m_Text[1] != L'X')) {
        for (const wchar_t c : m_Text)
            isFloat |= c == L'.' || c == L'd' || c == L'D' || c == L'e' || c == L'E';
    }
    m_Kind = isFloat ? TOKEN_FLOAT : TOKEN_INTEGER;
}

Tokenizer::Tokenizer(const std::wstring& text, unsigned flags) : m_Pimpl(std::make_unique<Tokenizer_pimpl>(text, flags))
{
}

Tokenizer::Tokenizer(std::wstring&& text, unsigned flags)
    : m_Pimpl(std::make_unique<Tokenizer_pimpl>(std::move(text), flags))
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
