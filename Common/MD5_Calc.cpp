/*
 * Computes an MD5 digest from data that arrives in pieces. Write counts the bytes, completes a
 * partly filled block, sends whole 64-byte blocks to Transform and keeps the rest in m_Block.
 * Final pads through the same Write and stores the four state words. State and length carry over
 * between calls, so the way the data is split does not affect the digest. Final changes them too,
 * so one object serves one message.
 */
#include "Common/MD5_Calc.hpp"

#include <cstring>

namespace common {

namespace {

// F and G as RFC 1321 gives them, (x & y) | (~x & z) and (x & z) | (y & ~z), in
// a form with one operation less.
std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
// Takes the bits of x where z has ones and those of y where it has zeros: with z all ones, y ^ x ^
// y leaves x.
std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (z & (x ^ y)); }
std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// One step of a round, with the round's function as template argument. It changes only a; callers
// rotate the roles of the four variables instead of moving their values.
template <std::uint32_t (*Round)(std::uint32_t, std::uint32_t, std::uint32_t)>
void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, std::uint32_t t,
          int s)
{
    const std::uint32_t v = a + Round(b, c, d) + x + t;
    // A left rotation by s. The calls pass 4 to 23, so neither shift reaches 32, which would be
    // undefined.
    a = b + ((v << s) | (v >> (32 - s)));
}

// Joined byte by byte, so neither the host's byte order nor the alignment of p matters: 01 02 00
// 00 gives 0x201. The casts come before the shifts to keep the top byte out of a signed int.
std::uint32_t LoadLittleEndian(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreLittleEndian(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

} // namespace

MD5_Calc::MD5_Calc() = default;

MD5_Calc::~MD5_Calc() = default;

void MD5_Calc::Write(const void* data, std::uint32_t bytes)
{
    // Also keeps a null pointer with length 0 away from memcpy.
    if (bytes == 0)
        return;
    const std::uint8_t* in = static_cast<const std::uint8_t*>(data);
    // The bytes already waiting in m_Block, taken before the count grows. Blocks are 64 bytes, so
    // the low six bits of the length are enough.
    std::uint32_t used = m_LengthLow & 63;
    m_LengthLow += bytes;
    // An unsigned sum below one of its addends has wrapped: 0xFFFFFFF0 + 0x20 gives 0x10, and the
    // carry goes to the high word.
    if (m_LengthLow < bytes)
        ++m_LengthHigh;
    if (used != 0) {
        // With 60 bytes waiting, 3 more are just stored; of 10 more, 4 complete the block and 6 go
        // on to the code below.
        const std::uint32_t room = 64 - used;
        if (bytes < room) {
            std::memcpy(m_Block + used, in, bytes);
            return;
        }
        std::memcpy(m_Block + used, in, room);
        Transform(m_Block);
        in += room;
        bytes -= room;
    }
    for (; bytes >= 64; in += 64, bytes -= 64)
        Transform(in);
    // Fewer than 64 bytes are left and m_Block holds nothing still needed, so they go to its
    // start.
    std::memcpy(m_Block, in, bytes);
}

void MD5_Calc::Final(MD5_DIGEST& digest)
{
    std::uint8_t length[8];
    // The length is encoded before the padding, because Write adds the padding to the count. Times
    // 8 turns bytes into bits, and the three bits shifted out of the low word move into the high
    // one.
    StoreLittleEndian(length, m_LengthLow << 3);
    StoreLittleEndian(length + 4, m_LengthHigh << 3 | m_LengthLow >> 29);
    // 0x80, then zeros up to 56 bytes into a block, then the length in bits.
    std::uint8_t padding[64] = {0x80};
    const std::uint32_t used = m_LengthLow & 63;
    // Gives 1 to 64 bytes: 53 after 3 used bytes, but 64 after 56, where the length no longer fits
    // and another block is needed.
    Write(padding, used < 56 ? 56 - used : 120 - used);
    // These 8 bytes complete the block, so the last Transform has run before the state is stored.
    Write(length, 8);
    StoreLittleEndian(digest.bytes, m_A);
    StoreLittleEndian(digest.bytes + 4, m_B);
    StoreLittleEndian(digest.bytes + 8, m_C);
    StoreLittleEndian(digest.bytes + 12, m_D);
}

void MD5_Calc::Transform(const std::uint8_t* block)
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian(block + 4 * i);
    // Working copies, as the old state is added back after the 64 steps.
    std::uint32_t a = m_A, b = m_B, c = m_C, d = m_D;

    // Round 1 takes the words in order. Each step uses the result of the one before, so the lines
    // cannot be reordered.
    Step<F>(a, b, c, d, x[0], 0xd76aa478, 7);
    Step<F>(d, a, b, c, x[1], 0xe8c7b756, 12);
    Step<F>(c, d, a, b, x[2], 0x242070db, 17);
    Step<F>(b, c, d, a, x[3], 0xc1bdceee, 22);
    Step<F>(a, b, c, d, x[4], 0xf57c0faf, 7);
    Step<F>(d, a, b, c, x[5], 0x4787c62a, 12);
    Step<F>(c, d, a, b, x[6], 0xa8304613, 17);
    Step<F>(b, c, d, a, x[7], 0xfd469501, 22);
    Step<F>(a, b, c, d, x[8], 0x698098d8, 7);
    Step<F>(d, a, b, c, x[9], 0x8b44f7af, 12);
    Step<F>(c, d, a, b, x[10], 0xffff5bb1, 17);
    Step<F>(b, c, d, a, x[11], 0x895cd7be, 22);
    Step<F>(a, b, c, d, x[12], 0x6b901122, 7);
    Step<F>(d, a, b, c, x[13], 0xfd987193, 12);
    Step<F>(c, d, a, b, x[14], 0xa679438e, 17);
    Step<F>(b, c, d, a, x[15], 0x49b40821, 22);

    // Round 2 starts at word 1 and advances by 5 modulo 16: 1, 6, 11, 0.
    Step<G>(a, b, c, d, x[1], 0xf61e2562, 5);
    Step<G>(d, a, b, c, x[6], 0xc040b340, 9);
    Step<G>(c, d, a, b, x[11], 0x265e5a51, 14);
    Step<G>(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    Step<G>(a, b, c, d, x[5], 0xd62f105d, 5);
    Step<G>(d, a, b, c, x[10], 0x02441453, 9);
    Step<G>(c, d, a, b, x[15], 0xd8a1e681, 14);
    Step<G>(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    Step<G>(a, b, c, d, x[9], 0x21e1cde6, 5);
    Step<G>(d, a, b, c, x[14], 0xc33707d6, 9);
    Step<G>(c, d, a, b, x[3], 0xf4d50d87, 14);
    Step<G>(b, c, d, a, x[8], 0x455a14ed, 20);
    Step<G>(a, b, c, d, x[13], 0xa9e3e905, 5);
    Step<G>(d, a, b, c, x[2], 0xfcefa3f8, 9);
    Step<G>(c, d, a, b, x[7], 0x676f02d9, 14);
    Step<G>(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // Round 3 starts at word 5 and advances by 3: 5, 8, 11, 14, 1.
    Step<H>(a, b, c, d, x[5], 0xfffa3942, 4);
    Step<H>(d, a, b, c, x[8], 0x8771f681, 11);
    Step<H>(c, d, a, b, x[11], 0x6d9d6122, 16);
    Step<H>(b, c, d, a, x[14], 0xfde5380c, 23);
    Step<H>(a, b, c, d, x[1], 0xa4beea44, 4);
    Step<H>(d, a, b, c, x[4], 0x4bdecfa9, 11);
    Step<H>(c, d, a, b, x[7], 0xf6bb4b60, 16);
    Step<H>(b, c, d, a, x[10], 0xbebfbc70, 23);
    Step<H>(a, b, c, d, x[13], 0x289b7ec6, 4);
    Step<H>(d, a, b, c, x[0], 0xeaa127fa, 11);
    Step<H>(c, d, a, b, x[3], 0xd4ef3085, 16);
    Step<H>(b, c, d, a, x[6], 0x04881d05, 23);
    Step<H>(a, b, c, d, x[9], 0xd9d4d039, 4);
    Step<H>(d, a, b, c, x[12], 0xe6db99e5, 11);
    Step<H>(c, d, a, b, x[15], 0x1fa27cf8, 16);
    Step<H>(b, c, d, a, x[2], 0xc4ac5665, 23);

    // Round 4 starts at word 0 and advances by 7: 0, 7, 14, 5.
    Step<I>(a, b, c, d, x[0], 0xf4292244, 6);
    Step<I>(d, a, b, c, x[7], 0x432aff97, 10);
    Step<I>(c, d, a, b, x[14], 0xab9423a7, 15);
    Step<I>(b, c, d, a, x[5], 0xfc93a039, 21);
    Step<I>(a, b, c, d, x[12], 0x655b59c3, 6);
    Step<I>(d, a, b, c, x[3], 0x8f0ccc92, 10);
    Step<I>(c, d, a, b, x[10], 0xffeff47d, 15);
    Step<I>(b, c, d, a, x[1], 0x85845dd1, 21);
    Step<I>(a, b, c, d, x[8], 0x6fa87e4f, 6);
    Step<I>(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    Step<I>(c, d, a, b, x[6], 0xa3014314, 15);
    Step<I>(b, c, d, a, x[13], 0x4e0811a1, 21);
    Step<I>(a, b, c, d, x[4], 0xf7537e82, 6);
    Step<I>(d, a, b, c, x[11], 0xbd3af235, 10);
    Step<I>(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    Step<I>(b, c, d, a, x[9], 0xeb86d391, 21);

    // Chains this block to the earlier ones; the additions wrap modulo 2^32 as MD5 requires.
    m_A += a;
    m_B += b;
    m_C += c;
    m_D += d;
}

} // namespace common
