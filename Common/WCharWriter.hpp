// Writes wide text to a stream as UTF-16LE through a buffer of 4096 code units;
// a character beyond U+FFFF takes two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {

class Stream;

class WCharWriter {
public:
    // The stream is not owned.
    explicit WCharWriter(Stream* stream);
    // Writes what is still buffered; an error here is lost, so a writer whose
    // errors matter calls Flush first.
    ~WCharWriter();
    WCharWriter(const WCharWriter&) = delete;
    WCharWriter& operator=(const WCharWriter&) = delete;

    void Put(wchar_t c);
    void Write(const std::wstring& text);
    // CR LF.
    void WriteEol();
    // Writes the buffered units to the stream and empties the buffer.
    void Flush();

private:
    Stream* m_Stream;
    std::vector<unsigned char> m_Buffer;
    std::uint32_t m_Count = 0;

    void PutUnit(std::uint16_t unit);
};

} // namespace common
