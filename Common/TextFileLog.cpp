/*
 * Messages pass through a short-lived WCharWriter over the one stream the object owns, flushed
 * before the call returns, so no text waits between calls.
 */
#include "Common/TextFileLog.hpp"

#include "Common/Error.hpp"
#include "Common/Strings.hpp"
#include "Common/WCharWriter.hpp"

namespace common {

namespace {

constexpr int LINE_ENDING_CRLF = 1;
const unsigned char BYTE_ORDER_MARK[] = {0xFF, 0xFE};

} // namespace

TextFileLog::TextFileLog(const std::wstring& fileName, const std::wstring& header)
    : m_Stream(std::make_unique<FileStream>(fileName, FileStream::MODE_WRITE, false))
{
    // Goes straight to the stream as raw bytes, ahead of any text. Nothing is caught in this
    // constructor, so an Error here reaches the caller.
    m_Stream->Write(BYTE_ORDER_MARK, sizeof(BYTE_ORDER_MARK));
    if (!header.empty()) {
        WCharWriter writer(m_Stream.get());
        writer.Write(header);
        writer.WriteEol();
        writer.Flush();
    }
}

TextFileLog::~TextFileLog() = default;

void TextFileLog::Write(std::uint32_t, const std::wstring& line, const std::wstring& prefix, const std::wstring& text)
{
    try {
        WCharWriter writer(m_Stream.get());
        // The three parts are joined without a separator; "a\nb" becomes a, CR LF, b.
        writer.Write(ConvertLineEndings(line, LINE_ENDING_CRLF));
        writer.Write(ConvertLineEndings(prefix, LINE_ENDING_CRLF));
        writer.Write(ConvertLineEndings(text, LINE_ENDING_CRLF));
        writer.WriteEol();
        writer.Flush();
    } catch (const Error&) {
        // Logging is never worth failing for; the line is lost.
    }
}

} // namespace common
