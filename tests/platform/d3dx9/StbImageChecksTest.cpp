// Crafted files that stb_image would mishandle: Huffman tables it would build
// past their arrays, scans decoding with tables no segment defined, and
// headers declaring pixels that no data backs.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "ImageFile.hpp"
#include "StbImageChecks.hpp"
#include "TestImages.hpp"

using namespace d3dxtest;

namespace {

void PutBE16(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    bytes[offset] = static_cast<BYTE>(value >> 8);
    bytes[offset + 1] = static_cast<BYTE>(value);
}

void PutBE32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    PutBE16(bytes, offset, value >> 16);
    PutBE16(bytes, offset + 2, value & 0xFFFF);
}

void PutLE16(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    bytes[offset] = static_cast<BYTE>(value);
    bytes[offset + 1] = static_cast<BYTE>(value >> 8);
}

void PutLE32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    PutLE16(bytes, offset, value & 0xFFFF);
    PutLE16(bytes, offset + 2, value >> 16);
}

// The offset of the first marker (0xFF, marker) or of the first PNG chunk of
// the type; the file's size when there is none.
std::size_t FindMarker(const Bytes& jpeg, BYTE marker)
{
    std::size_t pos = 0;
    while (pos + 1 < jpeg.size() && !(jpeg[pos] == 0xFF && jpeg[pos + 1] == marker))
        ++pos;
    return pos;
}

std::size_t FindChunk(const Bytes& png, const char* type)
{
    std::size_t pos = 8;
    while (pos + 8 <= png.size() && std::memcmp(png.data() + pos + 4, type, 4) != 0)
        pos += 12 + (static_cast<std::size_t>(png[pos]) << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3]);
    return pos;
}

// A start marker and one DHT segment of the given length field and bytes.
Bytes JpegWithDht(std::uint32_t length, const Bytes& body)
{
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0, 0};
    PutBE16(jpeg, 4, length);
    return Concat({jpeg, body});
}

// A Huffman table: class and index, 16 code counts, the symbols.
Bytes HuffmanTable(BYTE classAndIndex, std::initializer_list<BYTE> counts, std::size_t symbols)
{
    Bytes table(17 + symbols, 0);
    table[0] = classAndIndex;
    std::copy_n(counts.begin(), std::min<std::size_t>(counts.size(), 16), table.begin() + 1);
    return table;
}

// An 18-byte TGA header: true colour (type 2) or run-length (type 10).
Bytes TgaHeader(BYTE type, UINT width, UINT height, BYTE bits)
{
    Bytes header(18, 0);
    header[2] = type;
    PutLE16(header, 12, width);
    PutLE16(header, 14, height);
    header[16] = bits;
    header[17] = 0x20;
    return header;
}

// A BMP file header and 40-byte info header for 24-bit rows.
Bytes BmpHeader(UINT width, UINT height)
{
    Bytes header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    PutLE32(header, 10, 54);
    PutLE32(header, 14, 40);
    PutLE32(header, 18, width);
    PutLE32(header, 22, height);
    PutLE16(header, 26, 1);
    PutLE16(header, 28, 24);
    return header;
}

HRESULT Read(const Bytes& file, bool headerOnly)
{
    d3dx::IMAGE_FILE image;
    return d3dx::ReadImageFile(file.data(), file.size(), headerOnly, image);
}

struct JPEG_CASE {
    const char* name;
    Bytes file;
    bool sound;
};

// The check's verdict on each file; the loader refuses an unsound one, header
// and all.
template <std::size_t N> void ExpectSoundness(const JPEG_CASE (&cases)[N])
{
    for (const JPEG_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d3dx::JpegTablesAreSound(c.file.data(), c.file.size()), c.sound);
        if (!c.sound) {
            EXPECT_EQ(Read(c.file, true), D3DXERR_INVALIDDATA);
            EXPECT_EQ(Read(c.file, false), D3DXERR_INVALIDDATA);
        }
    }
}

} // namespace

// The decoder reads tables while the segment length has bytes left, and reads
// past the end of the data as zeros: every table it would read must be whole,
// inside its segment and the file, with at most 256 codes. Run under UBSan, a
// table that slipped through would index past stb_image's arrays.
TEST(StbImageChecks, JpegHuffmanTablesMustBeWholeInsideTheirSegment)
{
    const Bytes dc = HuffmanTable(0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1}, 12);
    const Bytes ac = HuffmanTable(0x10, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D}, 162);
    const Bytes full = HuffmanTable(0x11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
    Bytes crowded = HuffmanTable(0x01, {}, 256);
    crowded[16] = 0xFF;
    crowded[15] = 0x01;
    Bytes tooMany = HuffmanTable(0x01, {}, 257);
    tooMany[16] = 0xFF;
    tooMany[15] = 0x02;
    const Bytes bigCounts = HuffmanTable(0x00, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                                0x20, 0x20, 0x20, 0x20, 0x20},
                                         0);
    const Bytes counts(bigCounts.begin(), bigCounts.begin() + 17);
    const Bytes end = {0xFF, 0xD9};
    const JPEG_CASE cases[] = {
        {"two tables filling their segment", Concat({JpegWithDht(2 + 29 + 179, Concat({dc, ac})), end}), true},
        {"a table without codes", Concat({JpegWithDht(2 + 17, full), end}), true},
        {"a table of 256 codes", Concat({JpegWithDht(2 + 17 + 256, crowded), end}), true},
        {"an empty segment", Concat({JpegWithDht(2, {}), end}), true},
        {"257 codes", Concat({JpegWithDht(2 + 17 + 257, tooMany), end}), false},
        // The counts run on into the next segment, which the decoder reads as counts.
        {"counts past the segment", Concat({JpegWithDht(2 + 5, counts), end}), false},
        {"symbols past the segment", Concat({JpegWithDht(2 + 17 + 100, Concat({ac, Bytes(40, 0)})), end}), false},
        {"segment past the file", JpegWithDht(2 + 29 + 179, dc), false},
        {"counts cut by the end of the file", JpegWithDht(0x100, Bytes(counts.begin(), counts.begin() + 10)), false},
        {"length cut by the end of the file", Bytes{0xFF, 0xD8, 0xFF, 0xC4, 0x01}, false},
        {"length below its own size", Concat({JpegWithDht(1, counts), end}), false},
    };
    ExpectSoundness(cases);
}

// Tables are checked wherever the decoder meets them: after fill bytes, after
// other segments and after the entropy-coded data of a scan, where a 0xFF with
// fill bytes and then 0x00 is still data.
TEST(StbImageChecks, JpegTablesAreFoundAsTheDecoderWalksTheFile)
{
    const Bytes jpeg = EncodeJpeg(Pattern(16, 16), 16, 16);
    ASSERT_TRUE(d3dx::JpegTablesAreSound(jpeg.data(), jpeg.size()));
    ASSERT_EQ(Read(jpeg, false), D3D_OK);
    Bytes bad = {0xFF, 0xC4, 0x00, 0x07, 0x00, 0x20, 0x20, 0x20, 0x20};
    bad.resize(bad.size() + 12, 0x20);
    const std::size_t sof = FindMarker(jpeg, 0xC0), eoi = FindMarker(jpeg, 0xD9);
    ASSERT_LT(eoi, jpeg.size());
    const auto at = [&jpeg](std::size_t pos) { return jpeg.begin() + static_cast<std::ptrdiff_t>(pos); };
    const Bytes files[] = {
        Concat({Bytes(jpeg.begin(), at(sof)), Bytes{0x00, 0x11, 0xFF}, bad, Bytes(at(sof), jpeg.end())}),
        Concat({Bytes(jpeg.begin(), at(eoi)), bad, Bytes(at(eoi), jpeg.end())}),
        Concat({Bytes(jpeg.begin(), at(eoi)), Bytes{0xFF, 0xFF, 0x00, 0x12, 0x34}, bad, Bytes(at(eoi), jpeg.end())}),
    };
    for (const Bytes& file : files) {
        EXPECT_FALSE(d3dx::JpegTablesAreSound(file.data(), file.size()));
        EXPECT_EQ(Read(file, false), D3DXERR_INVALIDDATA);
    }
}

// The decoder does not clear its tables before a file: a scan may decode only
// with tables a DHT segment defined before it, those its kind of scan reads.
// Run under ASan, a scan that slipped through would index far outside
// stb_image's arrays with the garbage of an undefined table.
TEST(StbImageChecks, ScansDecodeOnlyWithTablesDefinedBeforeThem)
{
    const Bytes dc0 = HuffmanTable(0x00, {0, 1}, 1);
    const Bytes ac1 = HuffmanTable(0x11, {0, 1}, 1);
    const auto file = [&](BYTE frame, BYTE tables, BYTE start, BYTE approximation) {
        return Concat({JpegWithDht(2 + 2 * 18, Concat({dc0, ac1})), Bytes{0xFF, frame, 0x00, 0x02},
                       Bytes{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, tables, start, 0x3F, approximation},
                       Bytes{0x12, 0x34, 0xFF, 0xD9}});
    };
    const JPEG_CASE cases[] = {
        {"baseline with both tables defined", file(0xC0, 0x01, 0, 0), true},
        {"baseline with an undefined AC table", file(0xC0, 0x00, 0, 0), false},
        {"baseline with an undefined DC table", file(0xC1, 0x11, 0, 0), false},
        {"a table index beyond 3", file(0xC0, 0x04, 0, 0), false},
        {"first progressive DC scan without AC tables", file(0xC2, 0x00, 0, 0), true},
        {"first progressive DC scan with an undefined DC table", file(0xC2, 0x21, 0, 0), false},
        {"progressive DC refinement reads no table", file(0xC2, 0x33, 0, 0x10), true},
        {"progressive AC scan with its table defined", file(0xC2, 0x31, 1, 0), true},
        {"progressive AC scan with an undefined AC table", file(0xC2, 0x00, 1, 0), false},
        // A table defined only after the scan does not count for it.
        {"table after the scan",
         Concat({Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0, 0x3F, 0},
                 JpegWithDht(2 + 18, dc0)}),
         false},
    };
    ExpectSoundness(cases);
    const Bytes jpeg = EncodeJpeg(Pattern(16, 16), 16, 16);
    EXPECT_TRUE(d3dx::JpegTablesAreSound(jpeg.data(), jpeg.size()));
}

// Nor does it clear its quantization tables: a scan may decode only once every
// table the frame's components name has been read, in 8- or 16-bit entries.
TEST(StbImageChecks, ScansDecodeOnlyWithQuantizationTablesDefinedBeforeThem)
{
    const Bytes huffman =
        JpegWithDht(2 + 2 * 18, Concat({HuffmanTable(0x00, {0, 1}, 1), HuffmanTable(0x10, {0, 1}, 1)}));
    // Precision and index bytes, each followed by its entries.
    const auto dqt = [](std::initializer_list<BYTE> tables) {
        Bytes segment = {0xFF, 0xDB, 0, 0};
        for (BYTE table : tables) {
            segment.push_back(table);
            segment.resize(segment.size() + (table >> 4 == 0 ? 64 : 128), 1);
        }
        PutBE16(segment, 2, static_cast<std::uint32_t>(segment.size() - 2));
        return segment;
    };
    const auto frame = [](BYTE table) {
        return Bytes{0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, table};
    };
    const Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0x34};
    const Bytes end = {0xFF, 0xD9};
    const JPEG_CASE cases[] = {
        {"its table defined", Concat({huffman, dqt({0x00}), frame(0), scan, end}), true},
        {"its table after an 8- and a 16-bit one", Concat({huffman, dqt({0x00, 0x11, 0x02}), frame(2), scan, end}),
         true},
        {"no table", Concat({huffman, frame(0), scan, end}), false},
        {"an empty segment", Concat({huffman, dqt({}), frame(0), scan, end}), false},
        {"another table", Concat({huffman, dqt({0x01}), frame(0), scan, end}), false},
        {"its table after the scan", Concat({huffman, frame(0), scan, dqt({0x00}), end}), false},
    };
    ExpectSoundness(cases);
}

// Sides up to the limit with no pixel data behind them are refused before the
// decoder reserves memory for them; real files, however well they compress,
// still read.
TEST(StbImageChecks, DeclaredPixelsMustBeBackedByData)
{
    constexpr UINT SIDE = d3dx::MAX_IMAGE_SIDE;
    // 128 x 64 pixels in 64 run-length packets of 128 repeats each.
    Bytes runs;
    for (int packet = 0; packet < 64; ++packet)
        runs.insert(runs.end(), {0xFF, 0x10, 0x20, 0x30});
    const Bytes rawTga = EncodeTga(Pattern(5, 3), 5, 3, 3);
    Bytes rawTgaExact = Concat({TgaHeader(2, 5, 3, 24), Bytes(5 * 3 * 3, 0x40)});
    const Bytes bmp = EncodeBmp(Pattern(5, 3), 5, 3, 3);
    const Bytes flatPng = EncodePng(std::vector<std::uint32_t>(512 * 512, 0xFF204060), 512, 512, 3);
    Bytes hugePng = EncodePng(Pattern(4, 4), 4, 4, 3);
    PutBE32(hugePng, 16, SIDE);
    PutBE32(hugePng, 20, SIDE);
    Bytes longChunk = EncodePng(Pattern(4, 4), 4, 4, 3);
    const std::size_t idat = FindChunk(longChunk, "IDAT");
    ASSERT_LT(idat, longChunk.size());
    PutBE32(longChunk, idat, 0x3FFFFFFF);
    Bytes hugeJpeg = EncodeJpeg(Pattern(16, 16), 16, 16);
    const std::size_t sof = FindMarker(hugeJpeg, 0xC0);
    ASSERT_LT(sof + 9, hugeJpeg.size());
    PutBE16(hugeJpeg, sof + 5, SIDE);
    PutBE16(hugeJpeg, sof + 7, SIDE);
    struct DATA_CASE {
        const char* name;
        Bytes file;
        bool reads;
    };
    const DATA_CASE cases[] = {
        {"TGA header alone", TgaHeader(2, SIDE, SIDE, 24), false},
        {"TGA cut by a byte", Bytes(rawTgaExact.begin(), rawTgaExact.end() - 1), false},
        {"TGA with its bytes", rawTgaExact, true},
        {"TGA as written", rawTga, true},
        {"run-length TGA with a few packets", Concat({TgaHeader(10, SIDE, SIDE, 24), runs}), false},
        {"run-length TGA of whole packets", Concat({TgaHeader(10, 128, 64, 24), runs}), true},
        {"run-length TGA a packet short", Concat({TgaHeader(10, 128, 65, 24), runs}), false},
        {"BMP header alone", BmpHeader(SIDE, SIDE), false},
        {"BMP without its last row's padding", Bytes(bmp.begin(), bmp.end() - 1), true},
        {"BMP cut inside its last row", Bytes(bmp.begin(), bmp.end() - 2), false},
        {"BMP as written", bmp, true},
        {"PNG sides without data", hugePng, false},
        {"PNG chunk longer than the file", longChunk, false},
        {"PNG of one colour", flatPng, true},
        {"JPEG sides without data", hugeJpeg, false},
        {"DDS sides without texels", Dds(DdsArgbSpec(SIDE, SIDE, 1), Bytes(64, 0)), false},
    };
    for (const DATA_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.file, false), c.reads ? D3D_OK : D3DXERR_INVALIDDATA);
    }
}

// A marker met inside the entropy-coded data ends it early; the decoder then
// runs on zero bits and shifts past 32 bits, which the sanitized build must
// let pass in stb_image (it is harmless there) while every other check stays.
TEST(StbImageChecks, MarkersInsideTheEntropyCodedDataAreReadSafely)
{
    const Bytes jpeg = EncodeJpeg(Pattern(33, 17), 33, 17);
    const std::size_t sos = FindMarker(jpeg, 0xDA);
    ASSERT_LT(sos, jpeg.size());
    for (std::size_t pos = sos + 14; pos + 2 < jpeg.size(); ++pos) {
        Bytes damaged = jpeg;
        const BYTE marker[] = {0x20, 0xFF, 0xDB};
        damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(pos), std::begin(marker), std::end(marker));
        const HRESULT hr = Read(damaged, false);
        ASSERT_TRUE(hr == D3D_OK || hr == D3DXERR_INVALIDDATA) << pos;
    }
}
