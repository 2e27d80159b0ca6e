#include "StbImageChecks.hpp"

#include <algorithm>
#include <cstdint>

#include "ImageFile.hpp"

namespace d3dx {

namespace {

// Deflate codes at best 258 bytes in two bits.
constexpr std::uint64_t MAX_DEFLATE_EXPANSION = 1032;
// Every 8 x 8 block of a JPEG's full-resolution component takes at least one
// bit (its DC code).
constexpr std::uint64_t MAX_JPEG_PIXELS_PER_BYTE = 512;
// A TGA run-length packet repeats one pixel at most 128 times.
constexpr std::uint64_t MAX_TGA_RUN = 128;

std::uint32_t Read16BE(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

std::uint32_t Read32BE(const BYTE* p)
{
    return Read16BE(p) << 16 | Read16BE(p + 2);
}

std::uint32_t Read16LE(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::uint32_t Read32LE(const BYTE* p)
{
    return Read16LE(p + 2) << 16 | Read16LE(p);
}

bool IsRestart(BYTE marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Bit i: DC table i has been read; bit 4 + i: AC table i.
constexpr unsigned AC_TABLES = 4;

// Bit i: quantization table i has been read.
constexpr unsigned QUANT_TABLES = 4;

// As stb_image reads the file: 0 past its end.
BYTE ByteAt(const BYTE* data, std::size_t size, std::size_t pos)
{
    return pos < size ? data[pos] : 0;
}

// The DHT segment whose length field starts at pos: stb_image reads tables
// while the length has bytes left, each a class and index byte, 16 code counts
// and as many symbols as the counts add up to. Marks the tables it defines.
bool DhtSegmentIsSound(const BYTE* data, std::size_t size, std::size_t pos, unsigned& defined)
{
    if (size - pos < 2)
        return false;
    const std::size_t length = Read16BE(data + pos);
    if (length < 2 || length > size - pos)
        return false;
    const std::size_t end = pos + length;
    for (std::size_t table = pos + 2; table < end;) {
        if (end - table < 17)
            return false;
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i)
            codes += data[table + i];
        if (codes > 256 || codes > end - table - 17)
            return false;
        const unsigned tableClass = data[table] >> 4, index = data[table] & 15;
        if (tableClass <= 1 && index < AC_TABLES)
            defined |= 1u << (tableClass * AC_TABLES + index);
        table += 17 + codes;
    }
    return true;
}

// The SOS segment whose length field starts at pos. stb_image does not clear
// its tables before it reads a file, and decodes a scan with whatever the
// tables it names hold: each must have been read from a DHT segment before
// it. A baseline scan decodes with the DC and the AC table of every
// component, a progressive one with the DC tables in a first DC scan, the AC
// tables in an AC scan and none in a DC refinement.
bool ScanTablesAreDefined(const BYTE* data, std::size_t size, std::size_t pos, bool progressive, unsigned defined)
{
    const std::size_t count = ByteAt(data, size, pos + 2);
    const std::size_t spectrum = pos + 3 + 2 * count;
    const bool dcScan = ByteAt(data, size, spectrum) == 0;
    const bool refinement = ByteAt(data, size, spectrum + 2) >> 4 != 0;
    const bool needsDc = !progressive || (dcScan && !refinement);
    const bool needsAc = !progressive || !dcScan;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned tables = ByteAt(data, size, pos + 4 + 2 * i);
        const unsigned dc = tables >> 4, ac = tables & 15;
        if (dc >= AC_TABLES || ac >= AC_TABLES)
            return false;
        if ((needsDc && (defined & 1u << dc) == 0) || (needsAc && (defined & 1u << (AC_TABLES + ac)) == 0))
            return false;
    }
    return true;
}

// stb_image reads each chunk before IEND whole (IDAT data into one growing
// block); the IHDR's pixels cannot come from fewer IDAT bytes than deflate
// needs for them.
bool PngIsBackedByData(const BYTE* data, std::size_t size)
{
    constexpr std::uint32_t IHDR = 0x49484452, IDAT = 0x49444154, IEND = 0x49454E44;
    std::uint64_t pixelBits = 0, compressed = 0;
    for (std::size_t pos = 8;;) {
        if (size - pos < 8)
            return false;
        const std::uint32_t length = Read32BE(data + pos), type = Read32BE(data + pos + 4);
        const std::size_t body = pos + 8;
        if (length > size - body)
            return false;
        if (type == IEND)
            break;
        if (size - body - length < 4)
            return false;
        if (type == IHDR && length == 13) {
            const std::uint64_t width = Read32BE(data + body), height = Read32BE(data + body + 4);
            const BYTE depth = data[body + 8], color = data[body + 9];
            static const BYTE channels[7] = {1, 0, 3, 1, 2, 0, 4};
            if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || color > 6)
                return false;
            pixelBits = width * height * channels[color] * depth;
        }
        if (type == IDAT)
            compressed += length;
        pos = body + length + 4;
    }
    return (pixelBits + 7) / 8 <= MAX_DEFLATE_EXPANSION * compressed;
}

// stb_image reads BMP rows uncompressed, each padded to four bytes (the last
// one's padding may be missing).
bool BmpIsBackedByData(const BYTE* data, std::size_t size, UINT width, UINT height)
{
    if (size < 30 || height == 0)
        return false;
    const std::uint32_t headerSize = Read32LE(data + 14);
    const std::uint32_t bits = std::max<std::uint32_t>(Read16LE(data + (headerSize == 12 ? 24 : 28)), 1);
    if (headerSize > size - 14)
        return false;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 7) / 8;
    return (rowBytes + 3) / 4 * 4 * (height - 1) + rowBytes <= size - 14 - headerSize;
}

// The pixels follow the 18-byte header, the image ID and, in a colour-mapped
// file, the bytes stb_image skips and the palette.
bool TgaIsBackedByData(const BYTE* data, std::size_t size, UINT width, UINT height)
{
    if (size < 18)
        return false;
    const bool mapped = data[1] != 0, runLength = data[2] >= 8;
    std::uint64_t start = 18 + static_cast<std::uint64_t>(data[0]);
    if (mapped)
        start += Read16LE(data + 3) + static_cast<std::uint64_t>(Read16LE(data + 5)) * ((data[7] + 7u) / 8);
    const std::uint64_t available = start < size ? size - start : 0;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height, pixelBytes = (data[16] + 7u) / 8;
    if (runLength)
        return pixels * (1 + pixelBytes) <= MAX_TGA_RUN * available;
    return pixels * pixelBytes <= available;
}

// The quantization tables of the DQT segment whose length field starts at pos:
// stb_image reads a precision and index byte and 64 entries of one or two
// bytes while the length has bytes left.
unsigned DqtSegmentTables(const BYTE* data, std::size_t size, std::size_t pos)
{
    unsigned tables = 0;
    const std::size_t end = pos + Read16BE(data + pos);
    for (std::size_t table = pos + 2; table < end;) {
        const unsigned precision = ByteAt(data, size, table) >> 4, index = ByteAt(data, size, table) & 15;
        if (precision > 1 || index >= QUANT_TABLES)
            break;
        tables |= 1u << index;
        table += 1 + (precision == 0 ? 64 : 128);
    }
    return tables;
}

// The quantization tables the components of the frame header whose length
// field starts at pos name.
unsigned FrameQuantTables(const BYTE* data, std::size_t size, std::size_t pos)
{
    unsigned tables = 0;
    const std::size_t count = ByteAt(data, size, pos + 7);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned table = ByteAt(data, size, pos + 10 + 3 * i);
        if (table < QUANT_TABLES)
            tables |= 1u << table;
    }
    return tables;
}

// The entropy-coded data from pos runs, as stb_image reads it, to the first
// 0xFF that fill bytes may follow and then neither 0x00 (a stuffed 0xFF) nor a
// restart marker. Gives the position of that marker's last 0xFF.
std::size_t EntropyCodedDataEnd(const BYTE* data, std::size_t size, std::size_t pos)
{
    while (pos < size) {
        if (data[pos] != 0xFF) {
            ++pos;
            continue;
        }
        while (pos + 1 < size && data[pos + 1] == 0xFF)
            ++pos;
        const BYTE next = ByteAt(data, size, pos + 1);
        if (next != 0x00 && !IsRestart(next))
            return pos;
        pos += 2;
    }
    return pos;
}

} // namespace

bool JpegTablesAreSound(const BYTE* data, std::size_t size)
{
    // stb_image skips bytes between segments and, after a scan, the
    // entropy-coded data up to the next marker.
    std::size_t pos = 0;
    unsigned defined = 0, quantDefined = 0, frameQuant = 0;
    bool progressive = false;
    while (pos + 1 < size) {
        if (data[pos] != 0xFF || data[pos + 1] == 0xFF) {
            ++pos;
            continue;
        }
        const BYTE marker = data[pos + 1];
        pos += 2;
        if (marker == 0xD8 || marker == 0x01 || IsRestart(marker))
            continue;
        if (marker == 0xC4 && !DhtSegmentIsSound(data, size, pos, defined))
            return false;
        if (marker == 0xD9 || pos + 2 > size)
            return true;
        if (marker >= 0xC0 && marker <= 0xC2) {
            progressive = marker == 0xC2;
            frameQuant = FrameQuantTables(data, size, pos);
        }
        if (marker == 0xDB)
            quantDefined |= DqtSegmentTables(data, size, pos);
        // Like the Huffman tables, the quantization tables are not cleared:
        // one no segment defined holds whatever memory the decoder was given.
        if (marker == 0xDA &&
            ((frameQuant & ~quantDefined) != 0 || !ScanTablesAreDefined(data, size, pos, progressive, defined)))
            return false;
        pos += Read16BE(data + pos);
        if (marker == 0xDA)
            pos = EntropyCodedDataEnd(data, size, pos);
    }
    return true;
}

bool PixelsAreBackedByData(D3DXIMAGE_FILEFORMAT format, const BYTE* data, std::size_t size, UINT width,
                           UINT height)
{
    switch (format) {
    case D3DXIFF_PNG:
        return PngIsBackedByData(data, size);
    case D3DXIFF_JPG:
        return static_cast<std::uint64_t>(width) * height <= MAX_JPEG_PIXELS_PER_BYTE * size;
    case D3DXIFF_BMP:
        return BmpIsBackedByData(data, size, width, height);
    case D3DXIFF_TGA:
        return TgaIsBackedByData(data, size, width, height);
    default:
        return true;
    }
}

} // namespace d3dx
