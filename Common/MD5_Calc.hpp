// MD5 (RFC 1321) as a stream: bytes written into it are hashed, Final gives the
// digest. Used for lookups by name, not for security.
#pragma once

#include <cstdint>

#include "Common/Stream.hpp"

namespace common {

// A, B, C, D of the final state, each little-endian, as RFC 1321 prints them.
struct MD5_DIGEST {
    std::uint8_t bytes[16];
    bool operator==(const MD5_DIGEST&) const = default;
};

class MD5_Calc : public Stream {
public:
    MD5_Calc();
    ~MD5_Calc() override;

    void Write(const void* data, std::uint32_t bytes) override;
    // Pads the message and gives its digest; the calculator is done afterwards.
    void Final(MD5_DIGEST& digest);

private:
    // The compression function over one 64-byte block.
    void Transform(const std::uint8_t* block);

    std::uint32_t m_LengthLow = 0;   // message length in bytes, low word
    std::uint32_t m_LengthHigh = 0;  // and high word
    std::uint32_t m_A = 0x67452301;
    std::uint32_t m_B = 0xEFCDAB89;
    std::uint32_t m_C = 0x98BADCFE;
    std::uint32_t m_D = 0x10325476;
    std::uint8_t m_Block[64];
};

} // namespace common
