/*
 * Gathers code units as byte pairs and passes them to the stream in one write when the buffer is
 * full, on Flush or at destruction. All output goes through PutUnit, which flushes at the limit,
 * so there is room for the next unit.
 */
#include "Common/WCharWriter.hpp"

#include "Common/Stream.hpp"
#include "Common/Utf16.hpp"

namespace common {

namespace {

const std::uint32_t BUFFER_UNITS = 4096;

} // namespace

WCharWriter::WCharWriter(Stream* stream) : m_Stream(stream), m_Buffer(2 * BUFFER_UNITS)
{
}

WCharWriter::~WCharWriter()
{
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; writers whose errors matter call Flush first.
    }
}

void WCharWriter::Flush()
{
    if (m_Count == 0)
        return;
    const std::uint32_t bytes = 2 * m_Count;
    // Cleared before the write: if that throws, these units are dropped and the destructor does
    // not send them again.
    m_Count = 0;
    m_Stream->Write(m_Buffer.data(), bytes);
}

void WCharWriter::PutUnit(std::uint16_t unit)
{
    m_Buffer[2 * m_Count] = static_cast<unsigned char>(unit & 0xFF);
    m_Buffer[2 * m_Count + 1] = static_cast<unsigned char>(unit >> 8);
    if (++m_Count == BUFFER_UNITS)
        Flush();
}

void WCharWriter::Put(wchar_t c)
{
    std::uint16_t units[2];
    const unsigned n = EncodeUtf16(c, units);
    // A surrogate pair may fall on both sides of a flush; its units still reach the stream in
    // order.
    for (unsigned i = 0; i < n; ++i)
        PutUnit(units[i]);
}

void WCharWriter::Write(const std::wstring& text)
{
    for (wchar_t c : text)
        Put(c);
}

void WCharWriter::WriteEol()
{
    PutUnit(L'\r');
    PutUnit(L'\n');
}

} // namespace common
