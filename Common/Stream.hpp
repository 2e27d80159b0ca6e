// The byte stream interface through which every read and write of the program
// goes, with the wire forms of strings in our binary files.
#pragma once

#include <cstdint>
#include <string>

namespace common {

class Stream {
public:
    virtual ~Stream() = default;

    virtual void Write(const void* data, std::uint32_t bytes);
    virtual void Flush();
    // Gives the bytes read: fewer than asked only at the end of the data, 0 there.
    virtual std::uint32_t Read(void* data, std::uint32_t bytes);
    // Reads exactly the bytes asked or throws.
    virtual void MustRead(void* data, std::uint32_t bytes);
    virtual bool End();
    // Gives the bytes skipped.
    virtual std::uint32_t Skip(std::uint32_t bytes);

    // A count byte of UTF-16 code units (at most 255), then the text as UTF-16LE.
    void WriteWideString(const wchar_t* text, std::uint32_t count);
    void WriteWideString(const std::wstring& text);
    std::wstring ReadWideString();
    // A count byte, then that many 8-bit characters.
    std::string ReadString();
    // The rest of the stream as bytes.
    std::string ReadAll();
    // The rest of the stream read as UTF-16LE.
    std::wstring ReadAllText();
};

// Copies the rest of the source to the destination.
void CopyStream(Stream& destination, Stream& source);

} // namespace common
