/*
 * Exercises the stream interfaces from the bottom up: first the errors of classes that override
 * nothing, then the helpers built on Read, Write and SetPos, and last the overlay that caps
 * another stream. Source hands out fixed bytes and logs the size of each request, while Sink keeps
 * each write as its own block, so the tests can check block sizes as well as content. Expected
 * failures are caught by ErrorOf and compared by source and message, and several tests then look
 * at what was consumed or written before the throw.
 */
#include "Common/Stream.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Common/LimitOverlayStream.hpp"
#include "Common/SeekableStream.hpp"
#include "Common/VectorStream.hpp"
#include "StreamTestSupport.hpp"

using common::Error;
using streamtest::Bytes;
using streamtest::ErrorOf;
using streamtest::ExpectError;
using streamtest::Sink;
using streamtest::Source;

namespace {

// Overrides nothing, so each call lands in the base class default.
class BareStream : public common::Stream {};

// Only names itself, so every seekable operation takes its default.
class BareSeekable : public common::SeekableStream {
protected:
    const wchar_t* GetStreamClassName() const override { return L"VFS_TestStream"; }
};

// Size and cursor kept here; records every SetPos.
class Cursor : public common::SeekableStream {
public:
    std::uint32_t GetSize() const override { return size; }
    std::uint32_t GetPos() const override { return pos; }
    void SetPos(std::uint32_t p) override
    {
        pos = p;
        set.push_back(p);
    }

    // The cursor starts mid-stream so that moves in both directions are possible.
    std::uint32_t size = 20;
    std::uint32_t pos = 10;
    std::vector<std::uint32_t> set;

protected:
    const wchar_t* GetStreamClassName() const override { return L"Cursor"; }
};

// One character above U+FFFF, which takes two UTF-16 code units in the wire form.
const std::wstring SMILE = L"\U0001F600";

} // namespace

TEST(StreamTest, DefaultsOfTheInterface)
{
    BareStream s;
    char b[4];
    ExpectError(ErrorOf([&] { s.Write(b, 4); }), L"Stream", L"Stream class doesn't support write.");
    ExpectError(ErrorOf([&] { s.Read(b, 4); }), L"Stream", L"Stream class doesn't support read.");
    ExpectError(ErrorOf([&] { s.End(); }), L"Stream", L"Stream class doesn't support testing for end.");
    // Unlike the other defaults, Flush does nothing and must not throw.
    s.Flush();
    // No bytes asked, no Read made.
    s.MustRead(b, 0);
}

TEST(StreamTest, SeekableDefaultsNameTheClass)
{
    BareSeekable s;
    // The message shows which primitive a helper reaches first: End and Truncate fail on the
    // position, Rewind on setting it, and Clear on setting the size. Only the size retrieval
    // message leaves out the class name.
    const struct {
        void (*call)(common::SeekableStream&);
        std::wstring message;
    } cases[] = {
        {[](common::SeekableStream& t) { t.GetSize(); }, L"Stream class doesn't support size retrieval."},
        {[](common::SeekableStream& t) { t.GetPos(); },
         L"Stream class VFS_TestStream doesn't support cursor position retrieval."},
        {[](common::SeekableStream& t) { t.End(); },
         L"Stream class VFS_TestStream doesn't support cursor position retrieval."},
        {[](common::SeekableStream& t) { t.SetPos(3); },
         L"Stream class VFS_TestStream doesn't support cursor position setting."},
        {[](common::SeekableStream& t) { t.Rewind(); },
         L"Stream class VFS_TestStream doesn't support cursor position setting."},
        {[](common::SeekableStream& t) { t.SetSize(3); },
         L"Stream class VFS_TestStream doesn't support size setting."},
        {[](common::SeekableStream& t) { t.Clear(); }, L"Stream class VFS_TestStream doesn't support size setting."},
        {[](common::SeekableStream& t) { t.Truncate(); },
         L"Stream class VFS_TestStream doesn't support cursor position retrieval."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.message));
        ExpectError(ErrorOf([&] { c.call(s); }), L"Stream", c.message);
    }
}

TEST(StreamTest, SeekableMovesGoThroughSetPos)
{
    Cursor c;
    // From position 10 of 20: 10 - 3 = 7, 20 - 2 = 18, then 0, then 0 + 5 = 5. That leaves 15
    // bytes for the Skip below.
    c.SetPosFromCurrent(-3);
    c.SetPosFromEnd(-2);
    c.Rewind();
    c.SetPosFromCurrent(5);
    EXPECT_EQ(c.set, (std::vector<std::uint32_t>{7, 18, 0, 5}));
    EXPECT_FALSE(c.End());
    // Skip stops at the size.
    EXPECT_EQ(c.Skip(100), 15u);
    EXPECT_TRUE(c.End());
    EXPECT_EQ(c.Skip(4), 0u);
}

TEST(StreamTest, MustReadShortOfDataLeavesThePositionBehindWhatCame)
{
    Source s(Bytes({1, 2}));
    char b[4];
    ExpectError(ErrorOf([&] { s.MustRead(b, 4); }), L"Stream", L"Stream read error: 2/4 bytes read.");
    // The two bytes that did arrive stay consumed; a failed MustRead doesn't put them back.
    EXPECT_EQ(s.Pos(), 2u);
}

TEST(StreamTest, SkipReadsInBlocksUntilOneComesShort)
{
    Source s(std::string(9000, 'x'));
    EXPECT_EQ(s.Skip(10000), 9000u);
    // 10000 splits into 4096 + 4096 + 1808. The last request gets only 9000 - 8192 = 808 bytes,
    // and that short read ends the loop without another request.
    EXPECT_EQ(s.Asked(), (std::vector<std::uint32_t>{4096, 4096, 1808}));
    Source t(std::string(100, 'x'));
    EXPECT_EQ(t.Skip(40), 40u);
    EXPECT_EQ(t.Pos(), 40u);
}

TEST(StreamTest, WideStringWireForm)
{
    // The form is one count byte, then each UTF-16 code unit with its low byte first. For U+1F600
    // the offset 0xF600 splits into 0x3D and 0x200, giving the units 0xD83D and 0xDE00.
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"", Bytes({0})},
        {L"AB", Bytes({2, 0x41, 0, 0x42, 0})},
        {L"\u00E9\u20AC", Bytes({2, 0xE9, 0, 0xAC, 0x20})},
        // Beyond U+FFFF a surrogate pair of two code units, counted as two.
        {SMILE, Bytes({2, 0x3D, 0xD8, 0x00, 0xDE})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Sink sink;
        sink.WriteWideString(c.text);
        EXPECT_EQ(sink.All(), c.bytes);
        Source source(c.bytes);
        EXPECT_EQ(source.ReadWideString(), c.text);
    }
}

TEST(StreamTest, WideStringHoldsAtMost255CodeUnits)
{
    Sink sink;
    sink.WriteWideString(std::wstring(255, L'a'));
    // One count byte and 255 * 2 bytes of text.
    EXPECT_EQ(sink.All().size(), 511u);
    EXPECT_EQ(static_cast<unsigned char>(sink.All()[0]), 255u);

    // The second text is over the limit only because its last character counts as two units: 254 +
    // 2 = 256.
    const std::wstring tooLong[] = {std::wstring(256, L'a'), std::wstring(254, L'a') + SMILE};
    for (const std::wstring& text : tooLong) {
        Sink empty;
        ExpectError(ErrorOf([&] { empty.WriteWideString(text.data(), static_cast<std::uint32_t>(text.size())); }),
                    L"Stream", L"Cannot write Unicode string to stream - longer than 255 characters.");
        // The length is checked before the count byte goes out, so a refused string leaves no
        // partial record in the stream.
        EXPECT_TRUE(empty.writes.empty());
    }
}

TEST(StreamTest, ReadWideStringKeepsLoneSurrogatesAndFailsShort)
{
    // 0xD800 is followed by a plain letter, and in the next case the two halves come in the wrong
    // order. Neither forms a pair, so each unit is kept as it is instead of being joined, replaced
    // or refused.
    Source lone(Bytes({2, 0x00, 0xD8, 0x41, 0x00}));
    EXPECT_EQ(lone.ReadWideString(), std::wstring(L"\xD800") + L"A");
    Source reversed(Bytes({2, 0x00, 0xDE, 0x3D, 0xD8}));
    EXPECT_EQ(reversed.ReadWideString(), std::wstring(L"\xDE00\xD83D"));

    // A count of 2 asks for 4 bytes of text and only 2 follow; with no data at all, the one count
    // byte is already missing.
    Source shortText(Bytes({2, 0x41, 0}));
    ExpectError(ErrorOf([&] { shortText.ReadWideString(); }), L"Stream", L"Stream read error: 2/4 bytes read.");
    Source nothing("");
    ExpectError(ErrorOf([&] { nothing.ReadWideString(); }), L"Stream", L"Stream read error: 0/1 bytes read.");
}

TEST(StreamTest, ReadString)
{
    Source s(Bytes({3, 'a', 'b', 'c', 0, 'z'}));
    EXPECT_EQ(s.ReadString(), "abc");
    EXPECT_EQ(s.ReadString(), "");
    // The leftover 'z' is taken as the length, 122, with nothing behind it.
    ExpectError(ErrorOf([&] { s.ReadString(); }), L"Stream", L"Stream read error: 0/122 bytes read.");
}

TEST(StreamTest, WireFormsRoundTripThroughAVectorStream)
{
    common::VectorStream v;
    const std::wstring texts[] = {L"Player", L"", L"x" + SMILE + L"y", std::wstring(255, L'\u0416')};
    for (const std::wstring& t : texts)
        v.WriteWideString(t);
    v.Rewind();
    for (const std::wstring& t : texts)
        EXPECT_EQ(v.ReadWideString(), t);
    // Nothing left over means each read consumed exactly what its write produced, including the
    // empty string's single count byte.
    EXPECT_TRUE(v.End());
}

TEST(StreamTest, ReadAllTakesTheRest)
{
    std::string data;
    // Since 7 is odd, the pattern runs through all 256 byte values, zeros included, so stopping at
    // a zero byte would show.
    for (int i = 0; i < 10000; ++i)
        data += static_cast<char>(i * 7);
    Source s(data);
    s.Skip(3);
    EXPECT_EQ(s.ReadAll(), data.substr(3));
    Source exact(std::string(8192, 'q'));
    EXPECT_EQ(exact.ReadAll(), std::string(8192, 'q'));
    // Two full blocks can't tell that the data has ended, so a third request is needed, and it
    // returns nothing.
    EXPECT_EQ(exact.Asked(), (std::vector<std::uint32_t>{4096, 4096, 4096}));
}

TEST(StreamTest, ReadAllTextJoinsPairsAcrossBlocks)
{
    // The pair's first unit ends the first 8192-byte block, its second starts the next.
    std::wstring expected(4095, L'a');
    // 4095 letters take 8190 bytes, so the pair's first unit fills bytes 8190 and 8191. The second
    // request returns the remaining 6 bytes and, being short, is the last.
    expected += SMILE + L"bc";
    std::string bytes;
    for (int i = 0; i < 4095; ++i)
        bytes += Bytes({'a', 0});
    bytes += Bytes({0x3D, 0xD8, 0x00, 0xDE, 'b', 0, 'c', 0});
    Source s(bytes);
    EXPECT_EQ(s.ReadAllText(), expected);
    EXPECT_EQ(s.Asked(), (std::vector<std::uint32_t>{8192, 8192}));
}

TEST(StreamTest, ReadAllTextOfAnOddByteCountFails)
{
    // Five bytes make two code units and half of a third.
    Source s(Bytes({'A', 0, 'B', 0, 'C'}));
    ExpectError(ErrorOf([&] { s.ReadAllText(); }), L"Stream", L"End of data inside an Unicode character.");
    Source empty("");
    EXPECT_EQ(empty.ReadAllText(), L"");
}

TEST(StreamTest, CopyStreamWritesNoEmptyBlock)
{
    // A length that is an exact multiple of 4096 must not end in a write of zero bytes: 8192 gives
    // two blocks, not three.
    const struct {
        std::size_t size;
        std::vector<std::size_t> writes;
    } cases[] = {{0, {}}, {5, {5}}, {4096, {4096}}, {8192, {4096, 4096}}, {9000, {4096, 4096, 808}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string data;
        // 251 doesn't divide 4096, so neighbouring blocks differ and swapped or repeated ones
        // would be noticed.
        for (std::size_t i = 0; i < c.size; ++i)
            data += static_cast<char>(i % 251);
        Source source(data);
        Sink sink;
        common::CopyStream(sink, source);
        EXPECT_EQ(sink.All(), data);
        std::vector<std::size_t> sizes;
        for (const std::string& w : sink.writes)
            sizes.push_back(w.size());
        EXPECT_EQ(sizes, c.writes);
    }
}

TEST(StreamTest, LimitOverlayWritesWhatFitsThenThrows)
{
    Sink sink;
    common::LimitOverlayStream overlay(&sink, 4, 0);
    overlay.Write("abc", 3);
    // "abc" leaves one byte of the budget of 4, so 'd' still reaches the sink before the throw.
    ExpectError(ErrorOf([&] { overlay.Write("def", 3); }), L"Stream", L"LimitOverlayStream: Write limit exceeded.");
    EXPECT_EQ(sink.All(), "abcd");
    // Once the budget is spent even an empty write throws, and it doesn't reach the sink.
    ExpectError(ErrorOf([&] { overlay.Write("", 0); }), L"Stream", L"LimitOverlayStream: Write limit exceeded.");
    EXPECT_EQ(sink.writes.size(), 2u);
    overlay.Flush();
    EXPECT_EQ(sink.flushes, 1);

    common::LimitOverlayStream none(&sink, 0, 0);
    ExpectError(ErrorOf([&] { none.Write("a", 1); }), L"Stream", L"LimitOverlayStream: Write limit exceeded.");
    EXPECT_EQ(sink.All(), "abcd");
}

TEST(StreamTest, LimitOverlayReadsWithinItsBudget)
{
    Source source("0123456789");
    common::LimitOverlayStream overlay(&source, 0, 5);
    char b[8];
    // The budget of 5 is handed out as 4, then 1, then 0, and the source is never read past
    // position 5.
    EXPECT_EQ(overlay.Read(b, 4), 4u);
    EXPECT_EQ(overlay.Read(b, 4), 1u);
    EXPECT_EQ(b[0], '4');
    EXPECT_EQ(overlay.Read(b, 4), 0u);
    EXPECT_EQ(source.Pos(), 5u);
    // End reports the end of the underlying source, not of the budget, so a loop that waits for
    // End alone would not finish here.
    EXPECT_FALSE(overlay.End());

    // MustRead, Skip and the whole-stream forms stop at the budget too.
    Source again("0123456789");
    common::LimitOverlayStream budget(&again, 0, 6);
    // Skipping 2 of 6 leaves 4, which is why MustRead gets 4 of 5 and the source stands at 6. The
    // next overlay takes "678", and the last one finds only '9', which does end the source.
    EXPECT_EQ(budget.Skip(2), 2u);
    ExpectError(ErrorOf([&] { budget.MustRead(b, 5); }), L"Stream", L"Stream read error: 4/5 bytes read.");
    common::LimitOverlayStream rest(&again, 0, 3);
    EXPECT_EQ(rest.ReadAll(), "678");
    EXPECT_FALSE(rest.End());
    EXPECT_EQ(rest.Read(b, 1), 0u);
    common::LimitOverlayStream last(&again, 0, 3);
    EXPECT_EQ(last.Read(b, 3), 1u);
    EXPECT_TRUE(last.End());
}
