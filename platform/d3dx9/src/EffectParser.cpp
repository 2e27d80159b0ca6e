/*
 * Reads effect source just far enough to list its top-level variables, without evaluating types,
 * values or shader code. Lexer turns the text into tokens with their positions, and Parser holds
 * one token of lookahead and steps over what it does not need by matching brackets. Names gather
 * in m_Parameters as the declarators are read. An error at either level is thrown as a
 * PARSE_FAILURE, which ParseEffectParameters turns into the result's error text.
 */
#include "EffectParser.hpp"

#include <algorithm>
#include <cctype>

namespace d3dx {

namespace {

enum class TOKEN_KIND { END, IDENTIFIER, NUMBER, STRING, SYMBOL };

// The default is an END token with empty text. Next still fills in its position, so an unexpected
// end of file can be reported where the text ran out.
struct TOKEN {
    TOKEN_KIND kind = TOKEN_KIND::END;
    std::string text;
    int line = 1;
    int column = 1;
};

struct PARSE_FAILURE {
    std::string message;
};

// Keeps a view of the source, not a copy, so the text must outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view source) : m_Source(source) {}

    // Returns the next token and moves past it. At the end of the text it gives END however often
    // it is called.
    TOKEN Next()
    {
        SkipSpaceAndComments();
        TOKEN token;
        token.line = m_Line;
        token.column = m_Column;
        if (m_Pos >= m_Source.size())
            return token;
        const char c = m_Source[m_Pos];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.kind = TOKEN_KIND::IDENTIFIER;
            while (m_Pos < m_Source.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_Source[m_Pos])) || m_Source[m_Pos] == '_'))
                token.text += Advance();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && IsDigitAt(m_Pos + 1))) {
            token.kind = TOKEN_KIND::NUMBER;
            // A loose reading that is enough for values nobody evaluates: 1.0e-5f comes out as the
            // number 1.0e, the symbol - and the number 5f.
            while (m_Pos < m_Source.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_Source[m_Pos])) || m_Source[m_Pos] == '.'))
                token.text += Advance();
        } else if (c == '"') {
            token.kind = TOKEN_KIND::STRING;
            Advance();
            while (true) {
                if (m_Pos >= m_Source.size() || m_Source[m_Pos] == '\n')
                    throw Failure(token, "unterminated string");
                const char s = Advance();
                if (s == '"')
                    break;
                // Drops the character after a backslash, so that an escaped quote does not end the
                // string. The backslash itself stays in the text.
                if (s == '\\' && m_Pos < m_Source.size())
                    Advance();
                token.text += s;
            }
        } else {
            token.kind = TOKEN_KIND::SYMBOL;
            token.text = std::string(1, Advance());
        }
        return token;
    }

    PARSE_FAILURE Failure(const TOKEN& at, const std::string& what) const
    {
        return PARSE_FAILURE{"memory(" + std::to_string(at.line) + "," + std::to_string(at.column) +
                             "): error X3000: " + what};
    }

private:
    bool IsDigitAt(std::size_t pos) const
    {
        return pos < m_Source.size() && std::isdigit(static_cast<unsigned char>(m_Source[pos]));
    }

    // The one place where m_Pos moves, which keeps line and column in step with it. There is no
    // bounds check, so callers make sure a character is left.
    char Advance()
    {
        const char c = m_Source[m_Pos++];
        if (c == '\n') {
            ++m_Line;
            m_Column = 1;
        } else {
            ++m_Column;
        }
        return c;
    }

    // Looks back over blanks from the current position. A # counts as a directive only when
    // nothing else stands before it on its line.
    bool AtLineStart() const
    {
        for (std::size_t i = m_Pos; i > 0; --i) {
            const char c = m_Source[i - 1];
            if (c == '\n')
                return true;
            if (c != ' ' && c != '\t' && c != '\r')
                return false;
        }
        return true;
    }

    void SkipSpaceAndComments()
    {
        while (m_Pos < m_Source.size()) {
            const char c = m_Source[m_Pos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                Advance();
            } else if (m_Source.substr(m_Pos, 2) == "//") {
                while (m_Pos < m_Source.size() && m_Source[m_Pos] != '\n')
                    Advance();
            } else if (m_Source.substr(m_Pos, 2) == "/*") {
                // The opening position is kept because an unterminated comment is reported there,
                // not at the end of the text.
                TOKEN at;
                at.line = m_Line;
                at.column = m_Column;
                Advance();
                Advance();
                // At the end of the text substr gives an empty view, which differs from the
                // closing mark, so the loop is entered once more and the check inside throws.
                while (m_Source.substr(m_Pos, 2) != "*/") {
                    if (m_Pos >= m_Source.size())
                        throw Failure(at, "unterminated comment");
                    Advance();
                }
                Advance();
                Advance();
            } else if (c == '#' && AtLineStart()) {
                // A preprocessor line, with its continuations.
                while (m_Pos < m_Source.size() && m_Source[m_Pos] != '\n') {
                    // Steps over the backslash so that the Advance below takes the newline, and
                    // the loop goes on into the next line.
                    if (m_Source[m_Pos] == '\\' && m_Pos + 1 < m_Source.size() && m_Source[m_Pos + 1] == '\n')
                        Advance();
                    Advance();
                }
            } else {
                return;
            }
        }
    }

    std::string_view m_Source;
    std::size_t m_Pos = 0;
    int m_Line = 1;
    int m_Column = 1;
};

// The lambda takes an unsigned char because tolower is undefined for negative values, which plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsQualifier(const std::string& word)
{
    static const char* const qualifiers[] = {"static", "uniform", "extern", "shared", "const", "volatile",
                                             "row_major", "column_major", "inline", "precise"};
    return std::find(std::begin(qualifiers), std::end(qualifiers), word) != std::end(qualifiers);
}

// Types written with a template argument list: matrix<float, 4, 4>.
bool TakesTemplateArguments(const std::string& type)
{
    // The prefix test covers the whole texture family, so Texture2D<float4> is accepted along with
    // plain texture.
    const std::string t = Lower(type);
    return t == "matrix" || t == "vector" || t.rfind("texture", 0) == 0 || t == "buffer";
}

// m_Token is always the next token not yet consumed. The skipping methods rely on this: each
// starts on the token it is to handle and leaves m_Token on the first one it did not take.
class Parser {
public:
    // Loads the first token, so construction can already throw, for example on an unterminated
    // comment at the start.
    explicit Parser(std::string_view source) : m_Lexer(source) { Read(); }

    std::vector<std::string> Run()
    {
        while (m_Token.kind != TOKEN_KIND::END)
            TopLevel();
        // Moves the list out, so a parser is good for one run.
        return std::move(m_Parameters);
    }

private:
    void Read() { m_Token = m_Lexer.Next(); }

    bool IsSymbol(const char* s) const { return m_Token.kind == TOKEN_KIND::SYMBOL && m_Token.text == s; }

    [[noreturn]] void Unexpected() const
    {
        if (m_Token.kind == TOKEN_KIND::END)
            throw m_Lexer.Failure(m_Token, "syntax error: unexpected end of file");
        throw m_Lexer.Failure(m_Token, "syntax error: unexpected token '" + m_Token.text + "'");
    }

    void Expect(const char* symbol)
    {
        if (!IsSymbol(symbol))
            Unexpected();
        Read();
    }

    std::string ExpectIdentifier()
    {
        if (m_Token.kind != TOKEN_KIND::IDENTIFIER)
            Unexpected();
        std::string name = m_Token.text;
        Read();
        return name;
    }

    // Skips from an opening bracket to past its partner, nesting included.
    void SkipGroup(const char* open, const char* close)
    {
        // Brackets are compared as symbols, so one inside a string literal does not change the
        // depth. Only this one pair is counted: for ( a ( b ) c ) the depth goes 1, 2, 1, 0.
        Expect(open);
        int depth = 1;
        while (depth > 0) {
            if (m_Token.kind == TOKEN_KIND::END)
                Unexpected();
            if (IsSymbol(open))
                ++depth;
            else if (IsSymbol(close))
                --depth;
            Read();
        }
    }

    // Stops on either symbol outside all brackets and leaves it unread for the caller. A closing
    // bracket met here has no partner and is an error.
    void SkipBracketsUntil(const char* stop1, const char* stop2)
    {
        while (!IsSymbol(stop1) && !IsSymbol(stop2)) {
            if (m_Token.kind == TOKEN_KIND::END)
                Unexpected();
            if (IsSymbol("("))
                SkipGroup("(", ")");
            else if (IsSymbol("{"))
                SkipGroup("{", "}");
            else if (IsSymbol("["))
                SkipGroup("[", "]");
            else if (IsSymbol(")") || IsSymbol("}") || IsSymbol("]"))
                Unexpected();
            else
                Read();
        }
    }

    // Takes one complete top-level item, always consuming at least one token or throwing, so the
    // loop in Run ends.
    void TopLevel()
    {
        if (IsSymbol(";")) {
            Read();
            return;
        }
        if (m_Token.kind != TOKEN_KIND::IDENTIFIER)
            Unexpected();
        // Lowered for the keyword tests only, which accept Technique as well as technique. Names
        // and qualifiers keep their case.
        const std::string keyword = Lower(m_Token.text);
        if (keyword == "technique" || keyword == "technique9" || keyword == "technique10" ||
            keyword == "technique11") {
            Read();
            if (m_Token.kind == TOKEN_KIND::IDENTIFIER)
                Read();
            // The name and the annotation block are both optional, the body is not.
            if (IsSymbol("<"))
                SkipGroup("<", ">");
            SkipGroup("{", "}");
            return;
        }
        if (keyword == "struct") {
            Read();
            ExpectIdentifier();
            SkipGroup("{", "}");
            Expect(";");
            return;
        }
        if (keyword == "typedef") {
            // A typedef has a single stop symbol, so it is passed twice. Braces are skipped as
            // groups, which keeps semicolons inside them from ending it early.
            SkipBracketsUntil(";", ";");
            Read();
            return;
        }
        Declaration();
    }

    // Qualifiers and type, then one or more declarators; or a function.
    void Declaration()
    {
        std::vector<std::string> qualifiers;
        while (m_Token.kind == TOKEN_KIND::IDENTIFIER && IsQualifier(m_Token.text)) {
            qualifiers.push_back(m_Token.text);
            Read();
        }
        const std::string type = ExpectIdentifier();
        // The template list or the second word of a type such as unsigned int has to be passed
        // here, or it would be taken for the variable's name.
        if (IsSymbol("<") && TakesTemplateArguments(type))
            SkipGroup("<", ">");
        else if (type == "unsigned" && m_Token.kind == TOKEN_KIND::IDENTIFIER)
            Read();
        std::string name = ExpectIdentifier();
        // The qualifier covers the whole list: static float a, b; declares no parameters.
        const bool isStatic = std::find(qualifiers.begin(), qualifiers.end(), "static") != qualifiers.end();
        // A parenthesis after the name marks a function. It ends in a semicolon if it is a
        // prototype, otherwise in a body.
        if (IsSymbol("(")) {
            SkipGroup("(", ")");
            Semantics();
            if (IsSymbol(";"))
                Read();
            else
                SkipGroup("{", "}");
            return;
        }
        while (true) {
            Declarator(name, isStatic);
            if (IsSymbol(";")) {
                Read();
                return;
            }
            Expect(",");
            name = ExpectIdentifier();
        }
    }

    // Takes any number of colon clauses, each with an optional argument list, such as : COLOR0 or
    // : register(c0).
    void Semantics()
    {
        while (IsSymbol(":")) {
            Read();
            ExpectIdentifier();
            if (IsSymbol("("))
                SkipGroup("(", ")");
        }
    }

    // The parts are tried in a fixed order: array sizes, semantics, annotation, then initialiser
    // or state block. The name is recorded only once all of them have been read.
    void Declarator(const std::string& name, bool isStatic)
    {
        while (IsSymbol("["))
            SkipGroup("[", "]");
        Semantics();
        if (IsSymbol("<"))
            SkipGroup("<", ">");
        if (IsSymbol("=")) {
            Read();
            // A comma inside braces belongs to the value: in float2 a = {1, 2}, b; the scan stops
            // at the comma before b.
            SkipBracketsUntil(";", ",");
        } else if (IsSymbol("{")) {
            SkipGroup("{", "}");
        }
        if (!isStatic && std::find(m_Parameters.begin(), m_Parameters.end(), name) == m_Parameters.end())
            m_Parameters.push_back(name);
    }

    Lexer m_Lexer;
    TOKEN m_Token;
    std::vector<std::string> m_Parameters;
};

} // namespace

EFFECT_PARSE ParseEffectParameters(std::string_view source)
{
    EFFECT_PARSE result;
    try {
        // Construction and run both sit inside the try because either can throw. On failure the
        // assignment never happens, so parameters stays empty beside the error.
        result.parameters = Parser(source).Run();
    } catch (const PARSE_FAILURE& failure) {
        result.error = failure.message;
    }
    return result;
}

} // namespace d3dx
