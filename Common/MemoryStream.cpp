/*
 * Moves bytes to and from a fixed block at the current position. Write checks its range itself,
 * while both reads pass the block, size and position to shared helpers.
 */
#include "Common/MemoryStream.hpp"

#include <cstring>

#include "Common/StreamBlock.hpp"

namespace common {

namespace {

const wchar_t* const NAME = L"memory stream";

} // namespace

MemoryStream::MemoryStream(std::uint32_t size, void* data)
    : m_Data(data != nullptr ? static_cast<unsigned char*>(data) : new unsigned char[size]),
      m_Size(size),
      m_Owns(data == nullptr)
{
}

MemoryStream::~MemoryStream()
{
    // Only a block allocated by the constructor is freed; the caller's stays untouched.
    if (m_Owns)
        delete[] m_Data;
}

void MemoryStream::Write(const void* data, std::uint32_t bytes)
{
    if (!FitsBlock(m_Position, bytes, m_Size))
        ThrowWriteOutOfRange(bytes, m_Position, m_Size, NAME);
    // memcpy must not get a null pointer even for zero bytes, so an empty write skips it.
    if (bytes > 0)
        std::memcpy(m_Data + m_Position, data, bytes);
    AdvancePosition(m_Position, bytes);
}

std::uint32_t MemoryStream::Read(void* data, std::uint32_t bytes)
{
    return ReadFromBlock(m_Data, m_Size, m_Position, data, bytes, NAME);
}

void MemoryStream::MustRead(void* data, std::uint32_t bytes)
{
    MustReadFromBlock(m_Data, m_Size, m_Position, data, bytes, NAME);
}

} // namespace common
