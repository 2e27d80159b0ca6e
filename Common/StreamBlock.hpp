// Reading from a memory block at a signed position, shared by the memory and
// vector streams. Every range test is made in 64 bits, so no position or count
// can carry a copy outside the block. The name of the stream ("memory stream")
// goes into the messages.
#pragma once

#include <cstdint>

namespace common {

// Copies the smaller of bytes and size - position, advances and gives it.
std::uint32_t ReadFromBlock(const unsigned char* block, std::uint32_t size, std::int32_t& position, void* data,
                            std::uint32_t bytes, const wchar_t* name);
// Copies exactly bytes or throws without copying.
void MustReadFromBlock(const unsigned char* block, std::uint32_t size, std::int32_t& position, void* data,
                       std::uint32_t bytes, const wchar_t* name);
[[noreturn]] void ThrowWriteOutOfRange(std::uint32_t bytes, std::int32_t position, std::uint32_t size,
                                       const wchar_t* name);

// True when bytes from position stay within size.
inline bool FitsBlock(std::int32_t position, std::uint32_t bytes, std::uint32_t size)
{
    return position >= 0 && static_cast<std::uint64_t>(position) + bytes <= size;
}

// Moves a position on by bytes; the sum wraps around 32 bits like every cursor
// move, so it is defined beyond 2 GB too.
inline void AdvancePosition(std::int32_t& position, std::uint32_t bytes)
{
    position = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) + bytes);
}

} // namespace common
