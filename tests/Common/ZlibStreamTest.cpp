/*
 * Checks inflating of zlib data read from another stream, and the errors for input that is cut
 * short or damaged. Input is made with zlib's own compress from repeatable sample text, placed in
 * a MemoryStream and read back through the decompression stream. The tests rest on one rule of
 * Read: a count below the one asked for means the end of the data. ReadAll relies on it to stop,
 * and LinesOf turns a thrown error into lines to compare.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "Common/Error.hpp"
#include "Common/MemoryStream.hpp"
#include "Common/ZlibDecompressionStream.hpp"
#include "Common/ZlibError.hpp"

using common::Error;
using common::MemoryStream;
using common::ZlibDecompressionStream;
using common::ZlibError;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Compress(const Bytes& data)
{
    // compressBound gives the worst case, which compress needs as room. It then stores the real
    // length in size, and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
    out.resize(size);
    return out;
}

// Text that compresses but not to nothing: words picked by a fixed generator.
Bytes Sample(std::size_t size)
{
    static const char* const words[] = {"tide", "wick", "harbour", "lantern", "shell", "reef", "gull", "anchor"};
    Bytes data;
    std::uint32_t seed = 12345;
    while (data.size() < size) {
        // Unsigned arithmetic wraps at 32 bits, so each run yields the same text. The choices
        // below use higher bits because the lowest bits of such a generator repeat after a few
        // steps.
        seed = seed * 1103515245u + 12345u;
        for (const char* c = words[(seed >> 16) % 8]; *c != 0 && data.size() < size; ++c)
            data.push_back(static_cast<unsigned char>(*c));
        // Size is tested again because the word may just have filled the buffer; the result has
        // exactly the length asked for, even if a word is cut.
        if (data.size() < size)
            data.push_back(static_cast<unsigned char>((seed >> 8) % 5 == 0 ? '\n' : ' '));
    }
    return data;
}

// Reads the stream to its end in chunks of the given size; records each count.
Bytes ReadAll(ZlibDecompressionStream& stream, std::uint32_t chunk, std::vector<std::uint32_t>* counts = nullptr)
{
    Bytes out;
    Bytes buffer(chunk);
    for (;;) {
        const std::uint32_t got = stream.Read(buffer.data(), chunk);
        if (counts != nullptr)
            counts->push_back(got);
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        // Data that is a multiple of the chunk takes one more read: 4096 bytes in chunks of 4096
        // give 4096, then 0.
        if (got < chunk)
            return out;
    }
}

std::vector<std::wstring> LinesOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& error) {
        return error.GetLines();
    }
    // Stands in for the lines when nothing was thrown. It is also one line long, so a caller has
    // to check the text and not just the count.
    return {L"<no error>"};
}

} // namespace

TEST(ZlibStreamTest, InflatesWhatZlibCompressedInAnyChunkSize)
{
    // The sizes sit on, just below and just above 4096, and the chunks do the same around 4096 and
    // 65536, where an error of one at a block edge would show.
    for (const std::size_t size : {std::size_t{1}, std::size_t{25}, std::size_t{4095}, std::size_t{4096},
                                   std::size_t{4097}, std::size_t{100000}, std::size_t{1000001}}) {
        const Bytes data = Sample(size);
        Bytes compressed = Compress(data);
        for (const std::uint32_t chunk : {1u, 7u, 10u, 4095u, 4096u, 65536u, 65537u, 2000000u}) {
            if (chunk == 1 && size > 5000)
                continue; // byte by byte is slow and proves nothing more
            MemoryStream source(static_cast<std::uint32_t>(compressed.size()), compressed.data());
            ZlibDecompressionStream stream(&source);
            EXPECT_EQ(ReadAll(stream, chunk), data) << "size " << size << " chunk " << chunk;
            EXPECT_TRUE(stream.End());
            // The compressed bytes can serve as the target only because nothing may be written at
            // the end: the next chunk size inflates them again.
            EXPECT_EQ(stream.Read(compressed.data(), 10), 0u);
        }
    }
}

TEST(ZlibStreamTest, ShortResultOnlyAtTheEnd)
{
    const Bytes data = Sample(25);
    Bytes compressed = Compress(data);
    MemoryStream source(static_cast<std::uint32_t>(compressed.size()), compressed.data());
    ZlibDecompressionStream stream(&source);
    std::vector<std::uint32_t> counts;
    ReadAll(stream, 10, &counts);
    // 25 bytes come as 10, 10 and 5; only the last count is short.
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{10, 10, 5}));
    EXPECT_EQ(stream.Read(compressed.data(), 10), 0u);
    EXPECT_EQ(stream.Read(compressed.data(), 0), 0u);
}

TEST(ZlibStreamTest, EmptyDataIsFinishedAtConstruction)
{
    // Even no data compresses to a few bytes of header and checksum, so the source is not empty.
    // End has to be true before any Read is made.
    Bytes compressed = Compress({});
    MemoryStream source(static_cast<std::uint32_t>(compressed.size()), compressed.data());
    ZlibDecompressionStream stream(&source);
    EXPECT_TRUE(stream.End());
    unsigned char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
}

TEST(ZlibStreamTest, DataBehindTheEndIsNotRead)
{
    // Has to match the block size in which the stream fetches its input, since the positions below
    // are computed from it.
    constexpr std::size_t INPUT_BLOCK = 64 * 1024;
    for (const std::size_t size : {std::size_t{0}, std::size_t{25}, std::size_t{1000000}}) {
        const Bytes data = Sample(size);
        const Bytes compressed = Compress(data);
        Bytes source = compressed;
        // Three blocks of filler let each fetch be a full one, so the source position is a whole
        // number of blocks, and reading too far would show as a higher multiple.
        source.insert(source.end(), 3 * INPUT_BLOCK, 0xEE);
        MemoryStream memory(static_cast<std::uint32_t>(source.size()), source.data());
        ZlibDecompressionStream stream(&memory);
        EXPECT_EQ(ReadAll(stream, 999), data);
        // The input comes in blocks; none is read past the one holding the last
        // compressed byte.
        const auto blocks = static_cast<std::uint32_t>((compressed.size() + INPUT_BLOCK - 1) / INPUT_BLOCK);
        // Rounding up makes 1 byte one block and 65537 bytes two. The largest sample must need
        // more than one, or the case of several blocks would go untested.
        EXPECT_GT(blocks, size > 100000 ? 1u : 0u);
        EXPECT_EQ(memory.GetPos(), blocks * INPUT_BLOCK) << "size " << size;
        unsigned char byte = 0;
        EXPECT_EQ(stream.Read(&byte, 1), 0u);
        EXPECT_EQ(memory.GetPos(), blocks * INPUT_BLOCK);
    }
}

TEST(ZlibStreamTest, TruncatedSourceThrowsUnfinishedData)
{
    const Bytes data = Sample(1000000);
    Bytes compressed = Compress(data);
    // The cuts leave nothing, half of the two-byte header, the header alone, half the data, and
    // everything but the last checksum byte. In the last case the whole text can be decoded and
    // the end must still be refused.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, compressed.size() / 2,
                                  compressed.size() - 1}) {
        MemoryStream source(static_cast<std::uint32_t>(cut), compressed.data());
        const auto lines = LinesOf([&] {
            // Built inside the call so that an error from the constructor is caught as well as one
            // from a read.
            ZlibDecompressionStream stream(&source);
            ReadAll(stream, 4096);
        });
        ASSERT_EQ(lines.size(), 1u) << "cut " << cut;
        EXPECT_EQ(lines[0].rfind(L"[Zlib,", 0), 0u);
        EXPECT_NE(lines[0].find(L"] Zlib decompression stream error: Unfinished data."), std::wstring::npos) << lines[0];
    }
}

TEST(ZlibStreamTest, DamagedDataThrowsZlibError)
{
    // The bytes 78 78 fail as a header: read as one number, 30840, they are not divisible by 31 as
    // zlib requires.
    Bytes notZlib(100, 'x');
    Bytes damaged = Compress(Sample(20000));
    // Changes bytes well behind the header, so the fault lies in the data. The compressed sample
    // has to be longer than 140 bytes for these indexes to be valid.
    for (std::size_t i = 100; i < 140; ++i)
        damaged[i] ^= 0x5A;
    for (Bytes* bytes : {&notZlib, &damaged}) {
        MemoryStream source(static_cast<std::uint32_t>(bytes->size()), bytes->data());
        // Stands outside the try block, so the test expects the error from a read; one thrown here
        // would not reach the handler.
        ZlibDecompressionStream stream(&source);
        try {
            ReadAll(stream, 64 * 1024);
            ADD_FAILURE() << "no error";
        } catch (const ZlibError& error) {
            ASSERT_EQ(error.GetLines().size(), 2u);
            EXPECT_EQ(error.GetLines()[0].rfind(L"(zlib,-3) ", 0), 0u) << error.GetLines()[0];
            // The code must be followed by some message text, whose wording is left open because
            // it depends on the kind of damage.
            EXPECT_GT(error.GetLines()[0].size(), std::wstring(L"(zlib,-3) ").size());
            EXPECT_EQ(error.GetLines()[1].rfind(L"[Zlib,", 0), 0u);
            EXPECT_NE(error.GetLines()[1].find(L"] Zlib compression stream error."), std::wstring::npos);
        }
    }
}

TEST(ZlibStreamTest, ZlibErrorLines)
{
    // The path is cut behind its last separator, with both slash kinds accepted, so "a/b\Zlib" at
    // 7 appears as [Zlib,7].
    EXPECT_EQ(ZlibError(Z_DATA_ERROR, L"M", L"a/b\\Zlib", 7).GetLines(),
              (std::vector<std::wstring>{L"(zlib,-3) data error", L"[Zlib,7] M"}));
    // An empty message adds no second line.
    EXPECT_EQ(ZlibError(Z_MEM_ERROR, L"", L"", 0).GetLines(), std::vector<std::wstring>{L"(zlib,-4) insufficient memory"});
    // Set directly before the error is built: for Z_ERRNO the code and text come from errno, which
    // other calls could change. With an empty file name the message stands without a bracket.
    errno = ENOENT;
    EXPECT_EQ(ZlibError(Z_ERRNO, L"M", L"", 0).GetLines(),
              (std::vector<std::wstring>{L"(zlib(errno)," + std::to_wstring(ENOENT) + L") No such file or directory", L"M"}));
    // Caught as the base kind too.
    EXPECT_THROW(throw ZlibError(Z_DATA_ERROR, L"M", L"", 0), Error);
}
