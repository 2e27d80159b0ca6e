/*
 * Write walks the tree depth first and sends it through m_Writer, one line for a value or list and
 * an indented block for a nested Config. WriteToString runs this over a memory stream and reads
 * the text back. The output has to follow the grammar and escapes that ConfigReader accepts, so a
 * change here needs its counterpart there.
 */
#include "Common/ConfigWriter.hpp"

#include "Common/ConfigList.hpp"
#include "Common/ConfigValue.hpp"
#include "Common/Tokenizer.hpp"
#include "Common/VectorStream.hpp"

namespace common {

void ConfigWriter::Write(const Config& config, unsigned depth)
{
    for (const auto& [name, item] : config.GetItems()) {
        WriteIndent(depth);
        // The name goes out bare because the reader expects an identifier token at this place.
        m_Writer.Write(name);
        m_Writer.Put(L' ');
        if (const auto* sub = dynamic_cast<const Config*>(item.get())) {
            m_Writer.Put(L'{');
            m_Writer.WriteEol();
            Write(*sub, depth + 1);
            WriteIndent(depth);
            m_Writer.Put(L'}');
        } else if (const auto* value = dynamic_cast<const Value*>(item.get())) {
            m_Writer.Write(L"= ");
            WriteQuoted(value->GetText());
        } else if (const auto* list = dynamic_cast<const List*>(item.get())) {
            // Values a and b give { "a", "b" }, and an empty list gives { }. The comma is left out
            // after the last value.
            m_Writer.Write(L"= { ");
            const auto& values = list->GetValues();
            for (std::size_t i = 0; i < values.size(); ++i) {
                WriteQuoted(values[i]);
                if (i + 1 < values.size())
                    m_Writer.Put(L',');
                m_Writer.Put(L' ');
            }
            m_Writer.Put(L'}');
        }
        m_Writer.WriteEol();
    }
}

std::wstring ConfigWriter::WriteToString(const Config& config)
{
    VectorStream stream;
    ConfigWriter writer(&stream);
    writer.Write(config);
    // The text is complete in the stream only after the flush, and the rewind makes reading start
    // at its beginning.
    writer.Flush();
    stream.Rewind();
    return stream.ReadAllText();
}

std::wstring ConfigWriter::QuotedBody(const std::wstring& text)
{
    // The tokenizer joins lines at a backslash followed by a line break, even
    // inside strings. An escaped backslash still ends in one, so a break right
    // behind it is written as its escape.
    const std::wstring escaped = EscapeString(text);
    std::wstring body;
    body.reserve(escaped.size());
    for (const wchar_t c : escaped) {
        // With a carriage return and line feed behind a backslash, only the first is escaped: the
        // body then ends in the letter r, so the line feed is copied.
        if ((c == L'\r' || c == L'\n') && !body.empty() && body.back() == L'\\')
            body += c == L'\r' ? L"\\r" : L"\\n";
        else
            body += c;
    }
    return body;
}

void ConfigWriter::WriteIndent(unsigned depth)
{
    for (unsigned i = 0; i < depth; ++i)
        m_Writer.Put(L'\t');
}

void ConfigWriter::WriteQuoted(const std::wstring& text)
{
    // Quoting keeps blanks, commas and braces inside one token; the reader accepts a string
    // wherever it accepts a number or identifier.
    m_Writer.Put(L'"');
    m_Writer.Write(QuotedBody(text));
    m_Writer.Put(L'"');
}

} // namespace common
