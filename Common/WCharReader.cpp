/*
 * Hands out code units from a buffer that Fill reloads with one stream read once m_Next has caught
 * up with m_Count. Get is a Peek and a step.
 */
#include "Common/WCharReader.hpp"

#include "Common/Error.hpp"
#include "Common/Stream.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Stream";
const std::uint32_t BUFFER_UNITS = 4096;

} // namespace

WCharReader::WCharReader(Stream* stream) : m_Stream(stream), m_Buffer(BUFFER_UNITS)
{
}

bool WCharReader::Fill()
{
    // The bytes land in the unit buffer itself and are decoded in place; unit i is made from its
    // own two bytes, so units still to be decoded stay intact.
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(m_Buffer.data());
    const std::uint32_t got = m_Stream->Read(bytes, 2 * BUFFER_UNITS);
    // Five bytes would be two units and a half, so an odd count is an error.
    if (got % 2 != 0)
        throw Error(L"WCharReader: End of stream inside Unicode character.", SOURCE, __LINE__);
    m_Count = got / 2;
    m_Next = 0;
    // Low byte first, whatever the byte order of the machine.
    for (std::uint32_t i = 0; i < m_Count; ++i) {
        const unsigned char low = bytes[2 * i];
        const unsigned char high = bytes[2 * i + 1];
        m_Buffer[i] = static_cast<std::uint16_t>(low | (high << 8));
    }
    return m_Count > 0;
}

bool WCharReader::Get(std::uint16_t& c)
{
    if (!Peek(c))
        return false;
    ++m_Next;
    return true;
}

bool WCharReader::Peek(std::uint16_t& c)
{
    // Both counters are equal before the first read and again at the end of the data, so a call
    // there asks the stream once more.
    if (m_Next == m_Count && !Fill())
        return false;
    c = m_Buffer[m_Next];
    return true;
}

void WCharReader::Advance()
{
    if (m_Next < m_Count || Fill())
        ++m_Next;
}

} // namespace common
