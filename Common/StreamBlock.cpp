/*
 * Copies bytes out of a memory block at a cursor the caller owns, and raises the range errors.
 * ReadFromBlock shortens a request that runs past the end, while MustReadFromBlock refuses it
 * whole. In both, the range test comes before the copy and the position moves after it, so a throw
 * leaves cursor and destination untouched.
 */
#include "Common/StreamBlock.hpp"

#include <algorithm>
#include <cstring>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Stream";

[[noreturn]] void ThrowOutOfRange(const wchar_t* pattern, std::uint32_t bytes, std::int32_t position,
                                  std::uint32_t size, const wchar_t* name, int line)
{
    // The pattern must name the byte count, stream name, position and size in this order.
    throw Error((Formatter(pattern) % bytes % name % position % size).str(), SOURCE, line);
}

} // namespace

std::uint32_t ReadFromBlock(const unsigned char* block, std::uint32_t size, std::int32_t& position, void* data,
                            std::uint32_t bytes, const wchar_t* name)
{
    if (position < 0 || static_cast<std::uint32_t>(position) > size)
        ThrowOutOfRange(L"Cannot read # bytes from # - position out of range (pos: #, size: #)", bytes, position,
                        size, name, __LINE__);
    // With size 10 and position 8, a request for 5 bytes gives 2; at position 10 it gives 0.
    const std::uint32_t n = std::min(bytes, size - static_cast<std::uint32_t>(position));
    if (n > 0)
        std::memcpy(data, block + position, n);
    AdvancePosition(position, n);
    return n;
}

void MustReadFromBlock(const unsigned char* block, std::uint32_t size, std::int32_t& position, void* data,
                       std::uint32_t bytes, const wchar_t* name)
{
    if (!FitsBlock(position, bytes, size))
        ThrowOutOfRange(L"Cannot read (2) # bytes from # - position out of range (pos: #, size: #)", bytes, position,
                        size, name, __LINE__);
    if (bytes > 0)
        std::memcpy(data, block + position, bytes);
    AdvancePosition(position, bytes);
}

void ThrowWriteOutOfRange(std::uint32_t bytes, std::int32_t position, std::uint32_t size, const wchar_t* name)
{
    ThrowOutOfRange(L"Cannot write # bytes to # - position out of range (pos: #, size: #)", bytes, position, size,
                    name, __LINE__);
}

} // namespace common
