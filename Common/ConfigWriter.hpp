// Writes a configuration tree in its text format: each level's entries in name
// order, nested levels indented by tabs, every value as a quoted string.
#pragma once

#include <string>

#include "Common/Config.hpp"
#include "Common/Stream.hpp"
#include "Common/WCharWriter.hpp"

namespace common {

class ConfigWriter {
public:
    // The stream is not owned; the text is complete in it after Flush.
    explicit ConfigWriter(Stream* stream) : m_Writer(stream) {}

    void Write(const Config& config, unsigned depth = 0);
    void Flush() { m_Writer.Flush(); }

    static std::wstring WriteToString(const Config& config);

private:
    WCharWriter m_Writer;

    // The body of a string constant that reads back as the text.
    static std::wstring QuotedBody(const std::wstring& text);

    void WriteIndent(unsigned depth);
    void WriteQuoted(const std::wstring& text);
};

} // namespace common
