/*
 * Checks the buffered UTF-16 reader and writer one code unit at a time. Source notes the size of
 * each read asked of it and Sink keeps each write apart, which makes the buffering of 4096 units,
 * or 8192 bytes, visible. The writer hands its units on when the buffer fills, on Flush and when
 * it is destroyed, so the tests close a scope around it before they look at what arrived last.
 */
#include "Common/WCharReader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/MemoryStream.hpp"
#include "Common/VectorStream.hpp"
#include "Common/WCharWriter.hpp"
#include "StreamTestSupport.hpp"

using common::WCharReader;
using common::WCharWriter;
using streamtest::Bytes;
using streamtest::ErrorOf;
using streamtest::ExpectError;
using streamtest::Sink;
using streamtest::Source;

namespace {

std::vector<std::uint16_t> ReadUnits(WCharReader& reader)
{
    std::vector<std::uint16_t> units;
    std::uint16_t c;
    while (reader.Get(c))
        units.push_back(c);
    return units;
}

// Puts the low byte first: 0xD83D becomes 3D D8.
std::string Utf16Le(const std::vector<std::uint16_t>& units)
{
    std::string bytes;
    for (std::uint16_t u : units)
        bytes += Bytes({u & 0xFF, u >> 8});
    return bytes;
}

} // namespace

TEST(WCharReaderTest, GivesCodeUnitsWithPeekAndAdvance)
{
    // The middle four bytes are U+1F600; the reader hands out its two halves separately and does
    // not join them.
    std::string bytes = Bytes({'A', 0, 0x3D, 0xD8, 0x00, 0xDE, 'B', 0});
    common::MemoryStream stream(static_cast<std::uint32_t>(bytes.size()), bytes.data());
    WCharReader reader(&stream);
    std::uint16_t c = 0;
    ASSERT_TRUE(reader.Peek(c));
    EXPECT_EQ(c, u'A');
    ASSERT_TRUE(reader.Peek(c));
    EXPECT_EQ(c, u'A');
    reader.Advance();
    ASSERT_TRUE(reader.Get(c));
    EXPECT_EQ(c, 0xD83D);
    ASSERT_TRUE(reader.Get(c));
    EXPECT_EQ(c, 0xDE00);
    ASSERT_TRUE(reader.Peek(c));
    EXPECT_EQ(c, u'B');
    reader.Advance();
    EXPECT_FALSE(reader.Peek(c));
    EXPECT_FALSE(reader.Get(c));
    // Advancing at the end must not bring old buffer contents back.
    reader.Advance();
    EXPECT_FALSE(reader.Get(c));
}

TEST(WCharReaderTest, RefillsItsBufferFromWholeReads)
{
    std::vector<std::uint16_t> units;
    // The 4099 values differ from one another, so a unit lost or repeated at a refill changes the
    // result.
    for (std::uint16_t i = 0; i < 4096 + 3; ++i)
        units.push_back(static_cast<std::uint16_t>(0x100 + i));
    Source source(Utf16Le(units));
    WCharReader reader(&source);
    EXPECT_EQ(ReadUnits(reader), units);
    // The 8198 bytes arrive as 8192 and 6, and the third request finds nothing. A short read
    // therefore does not count as the end; an empty one does.
    EXPECT_EQ(source.Asked(), (std::vector<std::uint32_t>{8192, 8192, 8192}));
}

TEST(WCharReaderTest, OddByteCountFails)
{
    Source source(Bytes({'A', 0, 'B'}));
    WCharReader reader(&source);
    std::uint16_t c;
    // The first Get already throws, although 'A' is whole, because the lone byte comes in with the
    // same refill.
    ExpectError(ErrorOf([&] { reader.Get(c); }), L"Stream", L"WCharReader: End of stream inside Unicode character.");
}

TEST(WCharWriterTest, WritesCodeUnitsWhenTheBufferFillsAndAtTheEnd)
{
    Sink sink;
    {
        WCharWriter writer(&sink);
        writer.Write(L"AB");
        writer.WriteEol();
        writer.Put(L'\U0001F600');
        EXPECT_TRUE(sink.writes.empty());
    }
    EXPECT_EQ(sink.All(), Bytes({'A', 0, 'B', 0, '\r', 0, '\n', 0, 0x3D, 0xD8, 0x00, 0xDE}));

    Sink full;
    {
        WCharWriter writer(&full);
        // Leaves room for exactly one more unit. U+10437 splits into D801, which takes that place
        // at byte 8190, and DC37, which is written when the writer goes.
        writer.Write(std::wstring(4095, L'x'));
        EXPECT_TRUE(full.writes.empty());
        // The pair's first unit fills the buffer, its second starts the next.
        writer.Put(L'\U00010437');
        ASSERT_EQ(full.writes.size(), 1u);
        EXPECT_EQ(full.writes[0].size(), 8192u);
        EXPECT_EQ(full.writes[0].substr(8190), Bytes({0x01, 0xD8}));
    }
    ASSERT_EQ(full.writes.size(), 2u);
    EXPECT_EQ(full.writes[1], Bytes({0x37, 0xDC}));
}

TEST(WCharWriterTest, TextReadsBackWhole)
{
    std::wstring text;
    // Each line is 11 units, so the 33,000 units fill the buffer eight times and leave 232 for the
    // destructor. Rewinding before the writer is gone would miss those.
    for (int i = 0; i < 3000; ++i)
        text += L"line \u00E9 \U0001F600\r\n";
    common::VectorStream stream;
    {
        WCharWriter writer(&stream);
        writer.Write(text);
    }
    stream.Rewind();
    EXPECT_EQ(stream.ReadAllText(), text);
}

TEST(WCharWriterTest, FlushReportsWriteErrorsTheDestructorSwallows)
{
    Sink sink;
    sink.failing = true;
    {
        WCharWriter writer(&sink);
        writer.Put(L'a');
        EXPECT_EQ(ErrorOf([&] { writer.Flush(); }).GetLines(), std::vector<std::wstring>{L"Sink is full."});
        // Leaves a unit pending so that the destructor has to try the failing sink again. An
        // exception leaving a destructor would end the program.
        writer.Put(L'b');
    }
    EXPECT_TRUE(sink.writes.empty());
}
