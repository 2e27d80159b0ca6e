/*
 * Keeps bytes in an owned block with a size, a capacity and one position shared by reading and
 * writing. Write tests its range, grows the block if needed, copies and then advances, so a
 * refused write changes nothing. Every later change of capacity goes through Reallocate.
 */
#include "Common/VectorStream.hpp"

#include <algorithm>
#include <cstring>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/StreamBlock.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Stream";
const wchar_t* const NAME = L"VectorStream stream";
const std::uint32_t INITIAL_CAPACITY = 8;

} // namespace

VectorStream::VectorStream() : m_Data(new unsigned char[INITIAL_CAPACITY]), m_Capacity(INITIAL_CAPACITY)
{
}

VectorStream::~VectorStream()
{
    delete[] m_Data;
}

void VectorStream::Reallocate(std::uint32_t capacity)
{
    // The new block is allocated before the old one is freed, so a failed allocation leaves the
    // stream as it was.
    unsigned char* data = new unsigned char[capacity];
    std::memcpy(data, m_Data, std::min(m_Size, capacity));
    delete[] m_Data;
    m_Data = data;
    m_Capacity = capacity;
}

std::uint32_t VectorStream::GrownCapacity(std::uint64_t needed) const
{
    // At capacity 8, a need of 9 bytes gives 10 and a need of 100 gives 100. The 64-bit sum cannot
    // wrap before it is limited to 32 bits.
    const std::uint64_t grown = static_cast<std::uint64_t>(m_Capacity) + m_Capacity / 4;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::max(grown, needed), UINT32_MAX));
}

// A write below position 0 or beyond 4 GB fails like the memory stream's.
void VectorStream::Write(const void* data, std::uint32_t bytes)
{
    // A position set above 0x7FFFFFFF is held as a negative number and fails the test below; the
    // 64-bit end cannot wrap.
    const std::uint64_t end = static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_Position)) + bytes;
    if (m_Position < 0 || end > UINT32_MAX)
        ThrowWriteOutOfRange(bytes, m_Position, m_Size, NAME);
    if (end > m_Capacity)
        Reallocate(GrownCapacity(end));
    // With size 10 and position 4, writing 3 bytes keeps the size at 10 and writing 8 makes it 12.
    m_Size = std::max(m_Size, static_cast<std::uint32_t>(end));
    // memcpy needs valid pointers even for no bytes, so an empty write skips it.
    if (bytes > 0)
        std::memcpy(m_Data + m_Position, data, bytes);
    AdvancePosition(m_Position, bytes);
}

std::uint32_t VectorStream::Read(void* data, std::uint32_t bytes)
{
    return ReadFromBlock(m_Data, m_Size, m_Position, data, bytes, NAME);
}

void VectorStream::MustRead(void* data, std::uint32_t bytes)
{
    MustReadFromBlock(m_Data, m_Size, m_Position, data, bytes, NAME);
}

void VectorStream::SetSize(std::uint32_t size)
{
    if (size < m_Size) {
        m_Size = size;
        // Memory is given back only when at most half of the block stays in use: a capacity of 100
        // is kept at size 60 and cut to 40 at size 40. The cut stops at 8 bytes.
        if (m_Capacity >= 2 * static_cast<std::uint64_t>(size)) {
            const std::uint32_t capacity = std::max(size, INITIAL_CAPACITY);
            if (capacity != m_Capacity)
                Reallocate(capacity);
        }
    } else if (size > m_Size) {
        if (size > m_Capacity)
            Reallocate(GrownCapacity(size));
        m_Size = size;
    }
}

void VectorStream::Reserve(std::uint32_t capacity)
{
    if (capacity < m_Size || capacity == 0)
        throw Error((Formatter(L"Cannot change capacity of VectorStream stream (size: #, desired capacity: #).") %
                     m_Size % capacity).str(),
                    SOURCE, __LINE__);
    if (capacity != m_Capacity)
        Reallocate(capacity);
}

} // namespace common
