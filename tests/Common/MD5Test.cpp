/*
 * Checks the MD5 code against known digests, both in one call and fed in pieces through the Stream
 * interface, where Final ends the calculation and yields the digest. The central rule is that the
 * way a message is split never changes its digest. Further tests cover hashing wide strings
 * through the ANSI code page, the byte order used for sorting digests, and a separate 32-bit
 * string hash. Hex turns digests into text, so that a failure shows readable values.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/MD5.hpp"
#include "Common/MemoryStream.hpp"

using namespace common;

namespace {

std::string Hex(const MD5_DIGEST& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest.bytes) {
        // The high half comes first, so 0x0C gives "0c".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Digest(const std::string& message)
{
    MD5_DIGEST digest;
    MD5(message.data(), static_cast<std::uint32_t>(message.size()), digest);
    return Hex(digest);
}

// Writes the message through the stream interface in pieces of the given sizes,
// round and round.
std::string DigestInPieces(const std::string& message, const std::vector<std::uint32_t>& sizes)
{
    MD5_Calc calc;
    Stream& stream = calc;
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < message.size(); ++i) {
        // The sizes repeat in turn and the last piece is cut to what is left: 65 bytes with {1,
        // 62} go in as 1, 62, 1 and 1. A size of 0 writes nothing and moves on, but at least one
        // size must be above 0 or the loop would not end.
        const std::uint32_t n =
            static_cast<std::uint32_t>(std::min<std::size_t>(sizes[i % sizes.size()], message.size() - pos));
        stream.Write(message.data() + pos, n);
        pos += n;
    }
    MD5_DIGEST digest;
    calc.Final(digest);
    return Hex(digest);
}

std::string Pattern(std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 255);
    return data;
}

MD5_DIGEST DigestOf(std::initializer_list<std::uint8_t> first)
{
    // The bytes not given stay zero. The list may hold 16 at most, as the copy does not check.
    MD5_DIGEST d = {};
    std::copy(first.begin(), first.end(), d.bytes);
    return d;
}

} // namespace

TEST(MD5, Rfc1321TestSuite)
{
    struct CASE {
        const char* message;
        const char* digest;
    };
    const CASE cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(Digest(c.message), c.digest) << c.message;
        for (std::uint32_t piece : {1u, 3u, 7u, 63u, 64u})
            EXPECT_EQ(DigestInPieces(c.message, {piece}), c.digest) << c.message << " in pieces of " << piece;
    }
    MD5_DIGEST digest;
    // A null pointer is accepted with length 0 and gives the digest of the empty message.
    MD5(nullptr, 0, digest);
    EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, PaddingBoundaries)
{
    struct CASE {
        std::size_t length;
        const char* digest;
    };
    // Padding adds one byte and an eight-byte length. A message of 55 bytes just fills a 64-byte
    // block with them, while 56 needs another block; 119 and 120 are the same edge one block
    // later.
    const CASE cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},  {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {120, "5f61c0ccad4cac44c75ff505e1f1e537"}, {128, "e510683b3f5ffe4093d021808bc6ff70"},
    };
    for (const CASE& c : cases) {
        const std::string message(c.length, 'a');
        EXPECT_EQ(Digest(message), c.digest) << c.length;
        EXPECT_EQ(DigestInPieces(message, {1, 62}), c.digest) << c.length;
    }
}

TEST(MD5, AnyPiecesGiveTheSameDigest)
{
    // The length is 3 above a multiple of 64, so the data ends in a partial block.
    const std::string data = Pattern(1000003);
    const char* expected = "2a86c2f01e5dfaddc6efc5d404ebd4aa";
    EXPECT_EQ(Digest(data), expected);
    const std::vector<std::vector<std::uint32_t>> pieces = {{1}, {63}, {64}, {1000}, {1, 63, 64, 1000, 65, 0}, {4097}};
    for (const auto& sizes : pieces)
        EXPECT_EQ(DigestInPieces(data, sizes), expected) << sizes[0];

    // Copied from another stream in its blocks.
    std::string copy = data;
    MemoryStream source(static_cast<std::uint32_t>(copy.size()), copy.data());
    MD5_Calc calc;
    CopyStream(calc, source);
    MD5_DIGEST digest;
    calc.Final(digest);
    EXPECT_EQ(Hex(digest), expected);
}

TEST(MD5, CalculatorCannotBeRead)
{
    MD5_Calc calc;
    Stream& stream = calc;
    char byte = 0;
    EXPECT_THROW(stream.Read(&byte, 1), Error);
    EXPECT_THROW(stream.End(), Error);
    // Flush is accepted although reading is not; an exception here would fail the test.
    stream.Flush();
}

TEST(MD5, StringsHashInTheAnsiCodePage)
{
    MD5_DIGEST digest;
    ASSERT_TRUE(MD5OfString(L"", digest));
    EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
    ASSERT_TRUE(MD5OfString(L"message digest", digest));
    EXPECT_EQ(Hex(digest), "f96b697d7cb7938d525a2f31aaf161d0");
    // The digest of the name as the archive spells it, backslash and all.
    ASSERT_TRUE(MD5OfString(L"Titleset1\\Level01.map", digest));
    EXPECT_EQ(Hex(digest), Digest("Titleset1\\Level01.map"));

    // Characters of Windows-1252 hash as its bytes: ö 0xF6, ß 0xDF, € 0x80.
    ASSERT_TRUE(MD5OfString(L"Größe €", digest));
    // The literal is split because a hex escape takes every hex digit that follows, and the "e"
    // would become part of \xDF.
    EXPECT_EQ(Hex(digest), Digest("Gr\xF6\xDF" "e \x80"));
}

TEST(MD5, StringsOutsideTheCodePageHashTheirReplacements)
{
    // A character the code page lacks becomes '?', so the name shares its
    // digest with the name spelt with those question marks.
    struct CASE {
        std::wstring name;
        std::wstring replaced;
        std::string bytes;
    };
    // The code page has ó as 0xF3, so in the first name just the other three letters turn into
    // question marks.
    const CASE cases[] = {
        {L"za\u017C\u00F3\u0142\u0107", L"za?\u00F3??", "za?\xF3??"},
        {L"\u4E2D.txt", L"?.txt", "?.txt"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.bytes);
        MD5_DIGEST digest;
        ASSERT_TRUE(MD5OfString(c.name, digest));
        EXPECT_EQ(Hex(digest), Digest(c.bytes));
        MD5_DIGEST other;
        ASSERT_TRUE(MD5OfString(c.replaced, other));
        EXPECT_EQ(other, digest);
    }
}

TEST(MD5, DigestOrderIsByUnsignedBytes)
{
    // The first byte decides here. Compared as signed chars, 0x80 would be -128 and sort before
    // 0x7F.
    const MD5_DIGEST low = DigestOf({0x7F, 0xFF});
    const MD5_DIGEST high = DigestOf({0x80, 0x00});
    EXPECT_TRUE(DigestLess(low, high));
    EXPECT_FALSE(DigestLess(high, low));
    // Equal digests are not less than each other, as sorting and binary search require.
    EXPECT_FALSE(DigestLess(low, low));
    // Only the last byte differs from zero, so the comparison has to run through all 16.
    const MD5_DIGEST lastByte = [] {
        MD5_DIGEST d = {};
        d.bytes[15] = 1;
        return d;
    }();
    EXPECT_TRUE(DigestLess(DigestOf({}), lastByte));
    EXPECT_FALSE(DigestLess(lastByte, DigestOf({})));
}

TEST(MD5, HashStringIsOneAtATime)
{
    struct CASE {
        std::wstring text;
        std::uint32_t hash;
    };
    // Where wchar_t has four bytes, the emoji literal is one unit while the last row holds two
    // surrogates. Both must give the same hash, so results agree between platforms.
    const CASE cases[] = {
        {L"", 0},
        {L"a", 0xCA2E9442},
        {L"abc", 0xED131F5B},
        {L"The quick brown fox jumps over the lazy dog", 0x519E91F5},
        {L"łódź", 0xC1BA68D7},          // code units above 0xFF added whole
        {L"\U0001F600", 0x5C28937A},    // as its surrogate pair D83D DE00
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, 0x5C28937A},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(HashString(c.text), c.hash) << std::hex << c.hash;
}
