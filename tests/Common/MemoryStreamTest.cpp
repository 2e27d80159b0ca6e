/*
 * Checks two in-memory streams that share a position model but differ in storage: MemoryStream
 * works on a block of fixed size, VectorStream grows and shrinks its own. Seeking is unchecked,
 * and a bad position is refused only when a read or write uses it. Read may return fewer bytes
 * than asked, while MustRead and Write do the whole count or throw. The error tests compare the
 * full message, including position and size, and often check afterwards that position or contents
 * did not change.
 */
#include "Common/MemoryStream.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Common/VectorStream.hpp"
#include "StreamTestSupport.hpp"

using common::MemoryStream;
using common::VectorStream;
using streamtest::ErrorOf;
using streamtest::ExpectError;

namespace {

// Ten bytes 0..9 under a memory stream.
struct MemoryFixture : testing::Test {
    // Declared before the stream that uses it, so it is destroyed after it. The stream works
    // directly on these bytes, which lets tests inspect writes through block.
    unsigned char block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryStream stream{10, block};
};

// The largest 32-bit count; added to a position of 1 or more it wraps to a smaller number.
const std::uint32_t HUGE_COUNT = 0xFFFFFFFFu;

} // namespace

TEST_F(MemoryFixture, ReadAtTheEnd)
{
    stream.SetPos(8);
    unsigned char b[5] = {};
    // Only two of the five bytes are left from position 8, so the read is cut short instead of
    // refused.
    EXPECT_EQ(stream.Read(b, 5), 2u);
    EXPECT_EQ(b[0], 8);
    EXPECT_EQ(b[1], 9);
    EXPECT_EQ(stream.GetPos(), 10u);
    // Exactly at the end is still a valid position: Read returns 0 there, and only MustRead
    // throws.
    EXPECT_EQ(stream.Read(b, 5), 0u);
    EXPECT_TRUE(stream.End());
    ExpectError(ErrorOf([&] { stream.MustRead(b, 1); }), L"Stream",
                L"Cannot read (2) 1 bytes from memory stream - position out of range (pos: 10, size: 10)");
    EXPECT_EQ(stream.GetPos(), 10u);
}

TEST_F(MemoryFixture, PositionsBeyondTheBlockAreTestedOnUse)
{
    stream.SetPos(12);
    // End is true at the size itself, not past it, so a loop that waits for End must not step over
    // it.
    EXPECT_FALSE(stream.End());
    unsigned char b[5];
    ExpectError(ErrorOf([&] { stream.Read(b, 5); }), L"Stream",
                L"Cannot read 5 bytes from memory stream - position out of range (pos: 12, size: 10)");
    stream.SetPosFromCurrent(-13);
    // 12 - 13 gives -1, which GetPos returns as unsigned while the messages print it signed.
    EXPECT_EQ(stream.GetPos(), 0xFFFFFFFFu);
    ExpectError(ErrorOf([&] { stream.Read(b, 5); }), L"Stream",
                L"Cannot read 5 bytes from memory stream - position out of range (pos: -1, size: 10)");
    ExpectError(ErrorOf([&] { stream.Write(b, 1); }), L"Stream",
                L"Cannot write 1 bytes to memory stream - position out of range (pos: -1, size: 10)");
    ExpectError(ErrorOf([&] { stream.MustRead(b, 1); }), L"Stream",
                L"Cannot read (2) 1 bytes from memory stream - position out of range (pos: -1, size: 10)");
    stream.SetPosFromEnd(-4);
    EXPECT_EQ(stream.GetPos(), 6u);
    // Skip stops at the end and returns the distance moved, 10 - 6 = 4.
    EXPECT_EQ(stream.Skip(100), 4u);
    EXPECT_TRUE(stream.End());
}

TEST_F(MemoryFixture, WriteStaysInsideTheBlock)
{
    stream.SetPos(8);
    // Three bytes from position 8 would end at 11. The write is refused whole, so the two that
    // would fit are not stored either.
    ExpectError(ErrorOf([&] { stream.Write("abc", 3); }), L"Stream",
                L"Cannot write 3 bytes to memory stream - position out of range (pos: 8, size: 10)");
    EXPECT_EQ(stream.GetPos(), 8u);
    EXPECT_EQ(block[8], 8);
    stream.Write("ab", 2);
    EXPECT_EQ(block[8], 'a');
    EXPECT_EQ(block[9], 'b');
    EXPECT_TRUE(stream.End());
    EXPECT_EQ(stream.GetSize(), 10u);
}

// Counts and positions near 4 GB would wrap a 32-bit end test into range.
TEST_F(MemoryFixture, HugeCountsAndPositionsThrow)
{
    unsigned char b[1];
    stream.SetPos(5);
    // In 32 bits 5 + 4294967295 wraps to 4, which would look like an end inside the block.
    ExpectError(ErrorOf([&] { stream.Write(b, HUGE_COUNT); }), L"Stream",
                L"Cannot write 4294967295 bytes to memory stream - position out of range (pos: 5, size: 10)");
    ExpectError(ErrorOf([&] { stream.MustRead(b, HUGE_COUNT); }), L"Stream",
                L"Cannot read (2) 4294967295 bytes from memory stream - position out of range (pos: 5, size: 10)");
    stream.SetPos(0x7FFFFFFF);
    // 0x7FFFFFFF + 0x80000001 is exactly 2^32 and would wrap to 0.
    ExpectError(ErrorOf([&] { stream.MustRead(b, 0x80000001u); }), L"Stream",
                L"Cannot read (2) 2147483649 bytes from memory stream - position out of range (pos: 2147483647, "
                L"size: 10)");
    EXPECT_EQ(block[5], 5);
}

TEST_F(MemoryFixture, NeverChangesItsSize)
{
    // All three ways to change the size end in the same message, which names the class.
    const std::wstring message = L"Stream class MemoryStream doesn't support size setting.";
    ExpectError(ErrorOf([&] { stream.SetSize(4); }), L"Stream", message);
    ExpectError(ErrorOf([&] { stream.Truncate(); }), L"Stream", message);
    ExpectError(ErrorOf([&] { stream.Clear(); }), L"Stream", message);
    EXPECT_EQ(stream.GetSize(), 10u);
}

TEST(MemoryStreamTest, OwnBlockWhenGivenNoData)
{
    // With a null pointer the stream supplies its own 16 bytes. They are all written before being
    // read back, so the test does not depend on their initial contents.
    MemoryStream s(16, nullptr);
    for (unsigned char i = 0; i < 16; ++i)
        s.Write(&i, 1);
    s.Rewind();
    unsigned char b[16];
    s.MustRead(b, 16);
    for (unsigned char i = 0; i < 16; ++i)
        EXPECT_EQ(b[i], i);
    MemoryStream empty(0, nullptr);
    // With size 0 the starting position is already the end, and a read gives 0 bytes without an
    // error.
    EXPECT_TRUE(empty.End());
    EXPECT_EQ(empty.Read(b, 4), 0u);
}

TEST(VectorStreamTest, GrowsByAQuarterAndShrinksOnlyWhenHalfEmpty)
{
    VectorStream s;
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_EQ(s.GetCapacity(), 8u);
    s.Write("abc", 3);
    EXPECT_EQ(s.GetCapacity(), 8u);
    s.Write("0123456789", 10);
    // A quarter more than 8 is 10, too little for 13 bytes, so the capacity becomes exactly what
    // is needed.
    EXPECT_EQ(s.GetCapacity(), 13u);
    EXPECT_EQ(s.GetSize(), 13u);
    s.Write("x", 1);
    // Now the quarter suffices: 13 + 13 / 4 = 16 covers the 14 bytes.
    EXPECT_EQ(s.GetCapacity(), 16u);
    s.SetSize(10);
    // 10 of 16 is more than half, so the block is kept.
    EXPECT_EQ(s.GetCapacity(), 16u);
    s.SetSize(3);
    // 3 of 16 is less than half, so the block shrinks, but to 8 and not to 3.
    EXPECT_EQ(s.GetCapacity(), 8u);
    EXPECT_EQ(s.GetSize(), 3u);
    // Changing the size does not move the position, which may now lie past the end.
    EXPECT_EQ(s.GetPos(), 14u);
    s.Rewind();
    char b[3];
    s.MustRead(b, 3);
    EXPECT_EQ(std::string(b, 3), "abc");
    s.SetSize(100);
    EXPECT_EQ(s.GetCapacity(), 100u);
    s.SetSize(120);
    // 100 + 100 / 4 = 125, more than the 120 asked for.
    EXPECT_EQ(s.GetCapacity(), 125u);
    EXPECT_EQ(s.GetPos(), 3u);
}

TEST(VectorStreamTest, ReadsWithinItsSize)
{
    VectorStream s;
    s.Write("abcdefgh", 8);
    s.SetSize(3);
    s.SetPos(2);
    char b[8];
    // The size bounds a read, not the bytes written earlier: "defgh" is out of reach after
    // SetSize(3).
    EXPECT_EQ(s.Read(b, 8), 1u);
    EXPECT_EQ(b[0], 'c');
    EXPECT_TRUE(s.End());
    s.SetPos(5);
    ExpectError(ErrorOf([&] { s.Read(b, 1); }), L"Stream",
                L"Cannot read 1 bytes from VectorStream stream - position out of range (pos: 5, size: 3)");
    s.SetPos(1);
    ExpectError(ErrorOf([&] { s.MustRead(b, 3); }), L"Stream",
                L"Cannot read (2) 3 bytes from VectorStream stream - position out of range (pos: 1, size: 3)");
    EXPECT_EQ(s.GetPos(), 1u);
}

TEST(VectorStreamTest, WritingBeyondTheSizeExtendsIt)
{
    VectorStream s;
    s.Write("ab", 2);
    s.SetPos(20);
    // The write starts past the size of 2, so the size jumps to 20 + 1. The gap between is not
    // checked, so its contents are not promised here.
    s.Write("z", 1);
    EXPECT_EQ(s.GetSize(), 21u);
    EXPECT_EQ(s.GetPos(), 21u);
    s.Rewind();
    char b[2];
    s.MustRead(b, 2);
    EXPECT_EQ(std::string(b, 2), "ab");
    s.SetPos(20);
    s.MustRead(b, 1);
    EXPECT_EQ(b[0], 'z');
}

TEST(VectorStreamTest, WritesBelowZeroOrPast4GBThrowAndChangeNothing)
{
    VectorStream s;
    s.Write("abcd", 4);
    // 4 - 5 leaves the position at -1; the seek itself raises nothing.
    s.SetPosFromCurrent(-5);
    ExpectError(ErrorOf([&] { s.Write("xy", 2); }), L"Stream",
                L"Cannot write 2 bytes to VectorStream stream - position out of range (pos: -1, size: 4)");
    s.SetPos(0x7FFFFFFF);
    unsigned char b[1] = {};
    ExpectError(ErrorOf([&] { s.Write(b, HUGE_COUNT); }), L"Stream",
                L"Cannot write 4294967295 bytes to VectorStream stream - position out of range (pos: 2147483647, "
                L"size: 4)");
    // The refusal must come before any growth, so size and capacity are both unchanged.
    EXPECT_EQ(s.GetSize(), 4u);
    EXPECT_EQ(s.GetCapacity(), 8u);
    s.SetPos(1);
    // 1 + 4294967295 would wrap to 0 in 32 bits and pass as an end within the size.
    ExpectError(ErrorOf([&] { s.MustRead(b, HUGE_COUNT); }), L"Stream",
                L"Cannot read (2) 4294967295 bytes from VectorStream stream - position out of range (pos: 1, size: 4)");
    s.Rewind();
    char all[4];
    s.MustRead(all, 4);
    EXPECT_EQ(std::string(all, 4), "abcd");
}

TEST(VectorStreamTest, Reserve)
{
    VectorStream s;
    s.Write("abcdef", 6);
    // A capacity below the size would cut off data, so it is refused.
    const struct {
        std::uint32_t capacity;
        std::wstring message;
    } refused[] = {
        {0, L"Cannot change capacity of VectorStream stream (size: 6, desired capacity: 0)."},
        {5, L"Cannot change capacity of VectorStream stream (size: 6, desired capacity: 5)."},
    };
    for (const auto& r : refused)
        ExpectError(ErrorOf([&] { s.Reserve(r.capacity); }), L"Stream", r.message);
    EXPECT_EQ(s.GetCapacity(), 8u);
    // Reserve sets the capacity exactly: it may equal the size, go below the initial 8, or rise
    // without the extra quarter.
    s.Reserve(6);
    EXPECT_EQ(s.GetCapacity(), 6u);
    s.Reserve(1000);
    EXPECT_EQ(s.GetCapacity(), 1000u);
    s.Rewind();
    char b[6];
    s.MustRead(b, 6);
    EXPECT_EQ(std::string(b, 6), "abcdef");
    VectorStream empty;
    // Zero is refused even when there is no data to lose.
    ExpectError(ErrorOf([&] { empty.Reserve(0); }), L"Stream",
                L"Cannot change capacity of VectorStream stream (size: 0, desired capacity: 0).");
}

TEST(VectorStreamTest, TruncateAndClearKeepThePosition)
{
    VectorStream s;
    s.Write("0123456789", 10);
    s.SetPos(5);
    // Truncate cuts at the current position, so the stream is then at its end.
    s.Truncate();
    EXPECT_EQ(s.GetSize(), 5u);
    EXPECT_EQ(s.GetPos(), 5u);
    EXPECT_TRUE(s.End());
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0u);
    // Position 5 is now past the size of 0, so a caller that wants to read or start afresh must
    // rewind first.
    EXPECT_EQ(s.GetPos(), 5u);
    EXPECT_EQ(s.GetCapacity(), 8u);
}
