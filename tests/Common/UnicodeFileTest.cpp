/*
 * Checks how wide strings are saved and loaded as UTF-16 with the low byte first, behind the mark
 * FF FE. The file tests share the fixture's name: Put lays down raw bytes and Contents gives them
 * back, so the expected encoding is spelled out by hand. Failures are caught through ErrorOf and
 * compared line by line, from the cause outwards to the file. The last test runs the stream forms
 * directly, without a file.
 */
#include "Common/UnicodeFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Common/FileStream.hpp"
#include "Common/MemoryStream.hpp"
#include "StreamTestSupport.hpp"

using streamtest::Bytes;
using streamtest::ErrorOf;
using streamtest::ExpectLine;

namespace {

struct UnicodeFileFixture : streamtest::FileFixture {};

} // namespace

TEST_F(UnicodeFileFixture, SaveWritesTheMarkAndUtf16)
{
    // These 24 bytes are longer than the 6 saved next, so a save that did not cut the old file
    // would leave a tail in Contents.
    Put("an older and longer text");
    common::SaveUnicodeFile(name, L"AB");
    EXPECT_EQ(Contents(), Bytes({0xFF, 0xFE, 0x41, 0, 0x42, 0}));
    // U+20AC is one unit, AC 20. U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give
    // D83D and its lower ten, 0x200, give DE00.
    common::SaveUnicodeFile(name, L"\u20AC\U0001F600");
    EXPECT_EQ(Contents(), Bytes({0xFF, 0xFE, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
    common::SaveUnicodeFile(name, L"");
    EXPECT_EQ(Contents(), Bytes({0xFF, 0xFE}));
}

TEST_F(UnicodeFileFixture, LoadTakesTextWithAndWithoutTheMark)
{
    // FE FF is no mark here: read low byte first it is the character FFFE, and 00 41 after it
    // becomes 4100. The last case ends in half a surrogate pair, which has to come through
    // unchanged.
    const struct {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {Bytes({0xFF, 0xFE, 0x41, 0, 0x42, 0}), L"AB"},
        {Bytes({0x41, 0, 0x42, 0}), L"AB"},
        {Bytes({0xFF, 0xFE}), L""},
        {"", L""},
        // Only the first mark is one.
        {Bytes({0xFF, 0xFE, 0xFF, 0xFE}), L"\uFEFF"},
        {Bytes({0xFE, 0xFF, 0x00, 0x41}), L"\uFFFE\u4100"},
        {Bytes({0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8}), L"\U0001F600\xD800"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Put(c.bytes);
        // Starts filled so that a load which appends, or leaves the string alone when there is no
        // text, is noticed.
        std::wstring text = L"left over";
        common::LoadUnicodeFile(name, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(UnicodeFileFixture, LongTextRoundTrips)
{
    std::wstring text;
    // Each line takes at least 13 UTF-16 units, so the text passes 65,000. The digits of i change
    // the line length, which moves the surrogate pairs to varying offsets.
    for (int i = 0; i < 5000; ++i)
        text += L"Zeile " + std::to_wstring(i) + L" \u00FC\U0001F41F\r\n";
    common::SaveUnicodeFile(name, text);
    std::wstring loaded;
    common::LoadUnicodeFile(name, loaded);
    EXPECT_EQ(loaded, text);
}

TEST_F(UnicodeFileFixture, OddByteCountFailsWithContext)
{
    // The mark is followed by half a code unit.
    Put(Bytes({0xFF, 0xFE, 0x41}));
    std::wstring text;
    const common::Error e = ErrorOf([&] { common::LoadUnicodeFile(name, text); });
    ASSERT_EQ(e.GetLines().size(), 3u);
    ExpectLine(e.GetLines()[0], L"Stream", L"End of data inside an Unicode character.");
    ExpectLine(e.GetLines()[1], L"Files", L"Cannot load Unicode characters from stream.");
    ExpectLine(e.GetLines()[2], L"Files", L"Cannot load Unicode characters from file: " + name);
}

TEST_F(UnicodeFileFixture, MissingFileFailsWithContext)
{
    std::wstring text;
    const common::Win32Error e = ErrorOf<common::Win32Error>([&] { common::LoadUnicodeFile(name, text); });
    ASSERT_EQ(e.GetLines().size(), 3u);
    // The file never opens, so this line names the open where the odd byte count gives the
    // stream's line.
    ExpectLine(e.GetLines()[1], L"Files", L"Cannot open file: " + name);
    ExpectLine(e.GetLines()[2], L"Files", L"Cannot load Unicode characters from file: " + name);
}

TEST_F(UnicodeFileFixture, FilesAreClosedOnEveryPath)
{
    // A single byte makes the load fail after the file was opened. A handle left behind by it
    // would make the unshared open below fail.
    Put(Bytes({0x41}));
    std::wstring text;
    ErrorOf([&] { common::LoadUnicodeFile(name, text); });
    {
        // Held open without sharing, the file cannot be saved.
        common::FileStream holder(name, 2, true);
        const common::Error e = ErrorOf([&] { common::SaveUnicodeFile(name, L"x"); });
        ASSERT_EQ(e.GetLines().size(), 3u);
        ExpectLine(e.GetLines()[2], L"Files", L"Cannot save Unicode string to file: " + name);
    }
    common::SaveUnicodeFile(name, L"x");
    // Opening without sharing succeeds only if the save before it has closed its handle.
    common::FileStream exclusive(name, 0, true);
}

TEST(UnicodeStreamTest, StreamFormsAddTheirContext)
{
    streamtest::Sink sink;
    common::SaveUnicodeStream(sink, L"A");
    EXPECT_EQ(sink.All(), Bytes({0xFF, 0xFE, 0x41, 0}));
    sink.failing = true;
    const common::Error saved = ErrorOf([&] { common::SaveUnicodeStream(sink, L"A"); });
    ASSERT_EQ(saved.GetLines().size(), 2u);
    ExpectLine(saved.GetLines()[1], L"Files", L"Cannot save Unicode string to stream.");

    // Only the rest of the source is loaded.
    std::string bytes = Bytes({0x58, 0, 0xFF, 0xFE, 0x41, 0});
    common::MemoryStream source(static_cast<std::uint32_t>(bytes.size()), bytes.data());
    // Skips the unit 58 00, so the mark is the first unit met although it is not at the start of
    // the stream.
    source.SetPos(2);
    std::wstring text;
    common::LoadUnicodeStream(source, text);
    EXPECT_EQ(text, L"A");
    common::MemoryStream empty(0, nullptr);
    // The string still holds "A" here; an empty source has to clear it.
    common::LoadUnicodeStream(empty, text);
    EXPECT_EQ(text, L"");
}
