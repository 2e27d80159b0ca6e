/*
 * Gives the stream operations their defaults and builds strings, skipping and copying on the
 * virtual Read, Write and MustRead. Write, Read and End throw until a derived class overrides
 * them, while Flush does nothing. The loops that read to the end take a block shorter than asked
 * as the end of the data, so an override of Read must not give short blocks earlier. Wide text is
 * read as UTF-16 code units first and its surrogate pairs are joined afterwards.
 */
#include "Common/Stream.hpp"

#include <algorithm>
#include <vector>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Utf16.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Stream";

// Whole-stream operations move data through one buffer of this size.
const std::uint32_t BLOCK_SIZE = 4096;
const std::uint32_t TEXT_BLOCK_SIZE = 8192;
const std::uint32_t MAX_WIRE_STRING = 255;

// Byte 0 is kept free for the count, so count and text go out in one Write; a text that is too
// long throws before anything is written.
void WriteWire(Stream& stream, const wchar_t* text, std::size_t count)
{
    std::string bytes(1, '\0');
    AppendUtf16Le(bytes, text, count);
    // The limit counts code units after conversion: where wchar_t has 32 bits, a character beyond
    // 0xFFFF takes two of the 255.
    const std::size_t units = (bytes.size() - 1) / 2;
    if (units > MAX_WIRE_STRING)
        throw Error((Formatter(L"Cannot write Unicode string to stream - longer than # characters.") %
                     MAX_WIRE_STRING).str(),
                    SOURCE, __LINE__);
    bytes[0] = static_cast<char>(units);
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

} // namespace

void Stream::Write(const void*, std::uint32_t)
{
    throw Error(L"Stream class doesn't support write.", SOURCE, __LINE__);
}

void Stream::Flush()
{
}

std::uint32_t Stream::Read(void*, std::uint32_t)
{
    throw Error(L"Stream class doesn't support read.", SOURCE, __LINE__);
}

void Stream::MustRead(void* data, std::uint32_t bytes)
{
    // A request for nothing returns before Read, so it succeeds even at the end of the data.
    if (bytes == 0)
        return;
    const std::uint32_t got = Read(data, bytes);
    if (got < bytes)
        throw Error((Formatter(L"Stream read error: #/# bytes read.") % got % bytes).str(), SOURCE, __LINE__);
}

bool Stream::End()
{
    throw Error(L"Stream class doesn't support testing for end.", SOURCE, __LINE__);
}

std::uint32_t Stream::Skip(std::uint32_t bytes)
{
    std::vector<unsigned char> buffer(std::min(bytes, BLOCK_SIZE));
    std::uint32_t skipped = 0;
    while (skipped < bytes) {
        const std::uint32_t block = std::min(bytes - skipped, BLOCK_SIZE);
        const std::uint32_t got = Read(buffer.data(), block);
        skipped += got;
        if (got < block)
            break;
    }
    return skipped;
}

void Stream::WriteWideString(const wchar_t* text, std::uint32_t count)
{
    WriteWire(*this, text, count);
}

void Stream::WriteWideString(const std::wstring& text)
{
    WriteWire(*this, text.data(), text.size());
}

std::wstring Stream::ReadWideString()
{
    unsigned char count;
    MustRead(&count, 1);
    unsigned char bytes[2 * MAX_WIRE_STRING];
    MustRead(bytes, 2u * count);
    std::wstring text;
    AppendUtf16LeUnits(text, bytes, count);
    JoinSurrogatePairs(text);
    return text;
}

std::string Stream::ReadString()
{
    unsigned char count;
    MustRead(&count, 1);
    std::string text(count, '\0');
    MustRead(text.data(), count);
    return text;
}

std::string Stream::ReadAll()
{
    std::string result;
    char buffer[BLOCK_SIZE];
    for (;;) {
        const std::uint32_t got = Read(buffer, BLOCK_SIZE);
        result.append(buffer, got);
        if (got < BLOCK_SIZE)
            return result;
    }
}

std::wstring Stream::ReadAllText()
{
    std::wstring text;
    unsigned char buffer[TEXT_BLOCK_SIZE];
    for (;;) {
        const std::uint32_t got = Read(buffer, TEXT_BLOCK_SIZE);
        // The block size is even, so an odd count comes from a short last block that stops inside
        // a code unit.
        if (got % 2 != 0)
            throw Error(L"End of data inside an Unicode character.", SOURCE, __LINE__);
        AppendUtf16LeUnits(text, buffer, got / 2);
        if (got < TEXT_BLOCK_SIZE)
            break;
    }
    // A surrogate pair may straddle two blocks, so joining waits until the whole text is there.
    JoinSurrogatePairs(text);
    return text;
}

void CopyStream(Stream& destination, Stream& source)
{
    unsigned char buffer[BLOCK_SIZE];
    for (;;) {
        const std::uint32_t got = source.Read(buffer, BLOCK_SIZE);
        if (got > 0)
            destination.Write(buffer, got);
        if (got < BLOCK_SIZE)
            return;
    }
}

} // namespace common
