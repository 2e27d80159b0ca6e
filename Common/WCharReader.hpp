// Reads UTF-16LE code units from a stream through a buffer of 4096 units.
// Surrogate pairs come as their two units; positions count code units.
#pragma once

#include <cstdint>
#include <vector>

namespace common {

class Stream;

class WCharReader {
public:
    // The stream is not owned.
    explicit WCharReader(Stream* stream);

    // False at the end of the data; otherwise the next unit, stepping past it.
    bool Get(std::uint16_t& c);
    // The same without stepping.
    bool Peek(std::uint16_t& c);
    // Steps past the next unit (after a Peek); nothing at the end.
    void Advance();

private:
    Stream* m_Stream;
    std::vector<std::uint16_t> m_Buffer;
    std::uint32_t m_Next = 0;
    std::uint32_t m_Count = 0;

    // One Read of a whole buffer; false when nothing came.
    bool Fill();
};

} // namespace common
