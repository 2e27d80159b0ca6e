/*
 * Passes image files built in memory to ReadImageFile and compares the reported info and stored
 * surfaces with what went in. Encoder helpers make the PNG, BMP, TGA and JPEG input, while DDS
 * files are put together from a header specification and raw texels. The first tests cover valid
 * files, whose surfaces are looked up by face and mip level. The later ones cut, damage or
 * overwrite files and expect either a proper result or D3DXERR_INVALIDDATA.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "ImageFile.hpp"
#include "TestImages.hpp"

using namespace d3dxtest;

namespace {

// Reads header and texels. A failure is recorded without stopping the test, so callers still get
// an image, possibly without surfaces.
d3dx::IMAGE_FILE Read(const Bytes& file)
{
    d3dx::IMAGE_FILE image;
    EXPECT_EQ(d3dx::ReadImageFile(file.data(), file.size(), false, image), D3D_OK);
    return image;
}

// Copies the bytes into 32-bit values, which on a little-endian machine read as 0xAARRGGBB. It
// suits four-byte formats only: a surface of 7 x 5 pixels has 140 bytes and gives 35 values.
std::vector<std::uint32_t> Pixels(const d3dx::SURFACE_BITS& level)
{
    std::vector<std::uint32_t> pixels(level.bits.size() / 4);
    std::memcpy(pixels.data(), level.bits.data(), pixels.size() * 4);
    return pixels;
}

// The encoder is a function pointer so that one loop can run every format. The channel count
// decides what survives encoding: 1 is grey, 2 grey with alpha, 3 colour, 4 colour with alpha.
struct STB_CASE {
    const char* name;
    Bytes (*encode)(const std::vector<std::uint32_t>&, UINT, UINT, int);
    int channels;
    D3DXIMAGE_FILEFORMAT fileFormat;
    D3DFORMAT format;
};

} // namespace

TEST(ImageFile, LosslessFilesDecodeToTheirPixelsAndFormats)
{
    // Odd sides bring out mistakes in row padding: a BMP row of 7 pixels has 21 bytes and is
    // padded to 24.
    const UINT w = 7, h = 5;
    std::vector<std::uint32_t> pixels = Pattern(w, h);
    // Partial alpha and three different colour bytes make a lost alpha or swapped channels show
    // up.
    pixels[3] = 0x80123456;
    const STB_CASE cases[] = {
        {"png rgba", EncodePng, 4, D3DXIFF_PNG, D3DFMT_A8R8G8B8},
        {"png rgb", EncodePng, 3, D3DXIFF_PNG, D3DFMT_R8G8B8},
        {"png grey", EncodePng, 1, D3DXIFF_PNG, D3DFMT_L8},
        {"png grey alpha", EncodePng, 2, D3DXIFF_PNG, D3DFMT_A8L8},
        {"bmp rgb", EncodeBmp, 3, D3DXIFF_BMP, D3DFMT_R8G8B8},
        {"tga rgba", EncodeTga, 4, D3DXIFF_TGA, D3DFMT_A8R8G8B8},
        {"tga rgb", EncodeTga, 3, D3DXIFF_TGA, D3DFMT_R8G8B8},
    };
    for (const STB_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const d3dx::IMAGE_FILE image = Read(c.encode(pixels, w, h, c.channels));
        EXPECT_EQ(image.info.Width, w);
        EXPECT_EQ(image.info.Height, h);
        EXPECT_EQ(image.info.MipLevels, 1u);
        EXPECT_EQ(image.info.Depth, 1u);
        EXPECT_EQ(image.info.ResourceType, D3DRTYPE_TEXTURE);
        EXPECT_EQ(image.info.ImageFileFormat, c.fileFormat);
        // info names the format the file itself has, while the surface below holds the decoded
        // 32-bit form. A grey PNG is reported as L8 but stored as X8R8G8B8.
        EXPECT_EQ(image.info.Format, c.format);
        ASSERT_EQ(image.surfaces.size(), 1u);
        // Files without alpha keep their alpha bytes at 255, as X8R8G8B8.
        ASSERT_EQ(image.surfaces[0].format, c.channels % 2 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8);
        const std::vector<std::uint32_t> decoded = Pixels(image.surfaces[0]);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            std::uint32_t expected = pixels[i];
            if (c.channels < 4)
                expected = (c.channels == 2 ? expected : expected | 0xFF000000);
            if (c.channels <= 2) {
                // Grey files are expected to carry the red channel of the pattern. 0x80123456
                // becomes 0x80121212 with two channels and 0xFF121212 with one, where the alpha
                // was already set to 255.
                const std::uint32_t grey = (expected >> 16) & 0xFF;
                expected = (expected & 0xFF000000) | grey << 16 | grey << 8 | grey;
            }
            ASSERT_EQ(decoded[i], expected) << "pixel " << i;
        }
    }
}

TEST(ImageFile, JpegDecodesCloseToItsPixels)
{
    // One solid colour keeps the loss of JPEG coding small, so a tolerance of 3 for each channel
    // is enough.
    const std::vector<std::uint32_t> pixels(16 * 16, 0xFF4080C0);
    const d3dx::IMAGE_FILE image = Read(EncodeJpeg(pixels, 16, 16));
    EXPECT_EQ(image.info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(image.info.Format, D3DFMT_R8G8B8);
    for (std::uint32_t p : Pixels(image.surfaces[0])) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 0x40, 3);
        EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 0x80, 3);
        EXPECT_NEAR(static_cast<int>(p & 255), 0xC0, 3);
    }
}

TEST(ImageFile, HeaderOnlyGivesTheInfoWithoutTexels)
{
    d3dx::IMAGE_FILE image;
    const Bytes png = EncodePng(Pattern(9, 3), 9, 3, 4);
    ASSERT_EQ(d3dx::ReadImageFile(png.data(), png.size(), true, image), D3D_OK);
    EXPECT_EQ(image.info.Width, 9u);
    EXPECT_EQ(image.info.Height, 3u);
    // With the header-only flag the size is known but no surface is stored.
    EXPECT_TRUE(image.surfaces.empty());
}

TEST(ImageFile, DdsUncompressedWithMipLevelsKeepsEveryLevel)
{
    // Sides halve and stop at 1: 8 x 4, 4 x 2, 2 x 1, 1 x 1, which makes the four levels.
    const std::vector<std::uint32_t> level0 = Pattern(8, 4), level1 = Pattern(4, 2), level2 = Pattern(2, 1),
                                     level3 = Pattern(1, 1);
    // Levels follow one another from the largest down without gaps: 128 + 32 + 8 + 4 = 172 bytes.
    // A wrong size for one level would shift those after it.
    const Bytes file = Dds(DdsArgbSpec(8, 4, 4),
                           Concat({ArgbBytes(level0), ArgbBytes(level1), ArgbBytes(level2), ArgbBytes(level3)}));
    const d3dx::IMAGE_FILE image = Read(file);
    EXPECT_EQ(image.info.ImageFileFormat, D3DXIFF_DDS);
    EXPECT_EQ(image.info.Format, D3DFMT_A8R8G8B8);
    ASSERT_EQ(image.info.MipLevels, 4u);
    ASSERT_EQ(image.surfaces.size(), 4u);
    EXPECT_EQ(Pixels(image.Level(0, 0)), level0);
    EXPECT_EQ(Pixels(image.Level(0, 1)), level1);
    EXPECT_EQ(image.Level(0, 2).width, 2u);
    EXPECT_EQ(image.Level(0, 2).height, 1u);
    EXPECT_EQ(Pixels(image.Level(0, 3)), level3);
}

TEST(ImageFile, DdsPixelFormatsByTheirMasks)
{
    struct MASK_CASE {
        const char* name;
        DWORD pfFlags, bits, r, g, b, a;
        D3DFORMAT format;
    };
    // The rows differ in flags, bit count and masks, and these together have to select the format;
    // the header names none directly.
    const MASK_CASE cases[] = {
        {"X8R8G8B8", 0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
        {"A8B8G8R8", 0x41, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, D3DFMT_A8B8G8R8},
        {"R8G8B8", 0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_R8G8B8},
        {"R5G6B5", 0x40, 16, 0xF800, 0x7E0, 0x1F, 0, D3DFMT_R5G6B5},
        {"A1R5G5B5", 0x41, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, D3DFMT_A1R5G5B5},
        {"A4R4G4B4", 0x41, 16, 0xF00, 0xF0, 0xF, 0xF000, D3DFMT_A4R4G4B4},
        {"L8", 0x20000, 8, 0xFF, 0, 0, 0, D3DFMT_L8},
        {"A8L8", 0x20001, 16, 0xFF, 0, 0, 0xFF00, D3DFMT_A8L8},
        {"A8", 0x2, 8, 0, 0, 0, 0xFF, D3DFMT_A8},
    };
    for (const MASK_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const DDS_SPEC spec = DdsMaskSpec(4, 2, c.pfFlags, c.bits, c.r, c.g, c.b, c.a);
        // The data is sized from the bit count, 4 * 2 * 24 / 8 = 24 bytes for R8G8B8. Formats that
        // D3D knows are stored unconverted, so the same bytes must come back.
        const d3dx::IMAGE_FILE image = Read(Dds(spec, Bytes(4 * 2 * c.bits / 8, 0x5A)));
        EXPECT_EQ(image.info.Format, c.format);
        EXPECT_EQ(image.Level(0, 0).format, c.format);
        EXPECT_EQ(image.Level(0, 0).bits, Bytes(4 * 2 * c.bits / 8, 0x5A));
    }
}

TEST(ImageFile, DdsMasksWithoutAFormatAreConvertedToArgb)
{
    // 32-bit with red and blue swapped against A8R8G8B8 and a 6-bit alpha: no D3DFORMAT has these masks.
    const DDS_SPEC spec = DdsMaskSpec(1, 1, 0x41, 32, 0x3F, 0xFC0, 0x3F000, 0xFC0000);
    const Bytes texel = {0x3F, 0x00, 0xFC, 0x00}; // red and alpha full, green and blue none
    const d3dx::IMAGE_FILE image = Read(Dds(spec, texel));
    EXPECT_EQ(image.info.Format, D3DFMT_A8R8G8B8);
    // The bytes form 0x00FC003F, where the red mask finds 0x3F and the alpha mask 0xFC0000, both
    // at their maximum. A full six-bit value has to widen to 0xFF, not to 0xFC.
    EXPECT_EQ(Pixels(image.Level(0, 0))[0], 0xFFFF0000u);
}

TEST(ImageFile, DdsCompressedLevelsKeepTheirBlocks)
{
    // DXT1 stores 4 x 4 texels in a block of 8 bytes, so 8 x 8 takes four blocks and 4 x 4 takes
    // one. The 2 x 2 level still takes a whole block. Each level has its own colour, so a wrong
    // offset shows.
    const Bytes level0 = Blocks(SolidDxt1Block(0xF800), 4), level1 = SolidDxt1Block(0x07E0),
                level2 = SolidDxt1Block(0x001F);
    const d3dx::IMAGE_FILE image = Read(Dds(DdsFourCCSpec(D3DFMT_DXT1, 8, 8, 3), Concat({level0, level1, level2})));
    EXPECT_EQ(image.info.Format, D3DFMT_DXT1);
    ASSERT_EQ(image.info.MipLevels, 3u);
    EXPECT_EQ(image.Level(0, 0).bits, level0);
    EXPECT_EQ(image.Level(0, 1).bits, level1);
    EXPECT_EQ(image.Level(0, 2).bits, level2);
    EXPECT_EQ(image.Level(0, 2).width, 2u);
}

TEST(ImageFile, DdsCubeMapHasSixFacesInOrder)
{
    DDS_SPEC spec = DdsArgbSpec(2, 2, 2);
    spec.caps2 = DDS_CUBE_ALL_FACES;
    Bytes texels;
    // A face's full mip chain comes before the next face. The low byte carries the face number and
    // 0x100 marks the second level, so each of the 6 * 2 = 12 surfaces can be told apart.
    for (DWORD face = 0; face < 6; ++face) {
        texels = Concat({texels, ArgbBytes(std::vector<std::uint32_t>(4, 0xFF000000 | face))});
        texels = Concat({texels, ArgbBytes({0xFF000100 | face})});
    }
    const d3dx::IMAGE_FILE image = Read(Dds(spec, texels));
    EXPECT_EQ(image.info.ResourceType, D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(image.FaceCount(), 6u);
    ASSERT_EQ(image.surfaces.size(), 12u);
    for (UINT face = 0; face < 6; ++face) {
        EXPECT_EQ(Pixels(image.Level(face, 0)), std::vector<std::uint32_t>(4, 0xFF000000 | face));
        EXPECT_EQ(Pixels(image.Level(face, 1)), std::vector<std::uint32_t>{0xFF000100 | face});
    }
}

TEST(ImageFile, DamagedAndUnknownFilesAreInvalidData)
{
    const Bytes argb16 = ArgbBytes(Pattern(4, 4));
    DDS_SPEC cube = DdsArgbSpec(4, 4, 1);
    cube.caps2 = 0x200 | 0x0400;
    DDS_SPEC oblong = DdsArgbSpec(4, 2, 1);
    oblong.caps2 = DDS_CUBE_ALL_FACES;
    DDS_SPEC volume = DdsArgbSpec(4, 4, 1);
    volume.caps2 = 0x200000;
    DDS_SPEC badSize = DdsArgbSpec(4, 4, 1);
    badSize.headerSize = 100;
    // The masks reach up to bit 23, but the texel has just 16 bits.
    DDS_SPEC badMasks = DdsMaskSpec(4, 4, 0x40, 16, 0xFF0000, 0xFF00, 0xFF, 0);
    // The case below supplies 70000 * 4 = 280000 bytes, so the texels are complete and the side
    // length alone is the reason to refuse.
    DDS_SPEC huge = DdsArgbSpec(70000, 1, 1);
    DDS_SPEC empty = DdsArgbSpec(0, 4, 1);
    DDS_SPEC noFormat = DdsMaskSpec(4, 4, 0, 32, 0, 0, 0, 0);
    DDS_SPEC highFourCC = DdsFourCCSpec(D3DFMT_DXT1, 4, 4, 1);
    highFourCC.fourCC = 0xFFFFFF31;
    DDS_SPEC dx10 = DdsFourCCSpec(static_cast<D3DFORMAT>(MAKEFOURCC('D', 'X', '1', '0')), 4, 4, 1);
    const Bytes png = EncodePng(Pattern(4, 4), 4, 4, 4);
    const Bytes header = DdsHeader(DdsArgbSpec(4, 4, 1));
    struct DAMAGED {
        const char* name;
        Bytes file;
        // What a header-only read should answer. It is true just for the halved PNG, whose header
        // is whole although its pixel data breaks off.
        bool headerReads;
    };
    // Most DDS cases carry ample data so that the fault under test, not a short file, causes the
    // refusal. A 4 x 4 image has three levels, 4, 2 and 1, so a count of 4 is already too many.
    const DAMAGED cases[] = {
        {"cut header", Bytes(header.begin(), header.begin() + 60), false},
        {"texels beyond the file", Dds(DdsArgbSpec(4, 4, 1), Bytes(argb16.begin(), argb16.end() - 1)), false},
        {"mip levels beyond the file", Dds(DdsArgbSpec(4, 4, 3), argb16), false},
        {"mip count above the full chain", Dds(DdsArgbSpec(4, 4, 4), Bytes(4096, 0)), false},
        {"unknown FourCC", Dds(DdsFourCCSpec(static_cast<D3DFORMAT>(MAKEFOURCC('A', 'B', 'C', 'D')), 4, 4, 1),
                               Bytes(64, 0)), false},
        {"DX10 header", Dds(dx10, Bytes(256, 0)), false},
        {"FourCC beyond any format", Dds(highFourCC, Bytes(64, 0)), false},
        {"cube with one face", Dds(cube, Bytes(4096, 0)), false},
        {"cube not square", Dds(oblong, Bytes(4096, 0)), false},
        {"volume", Dds(volume, Bytes(4096, 0)), false},
        {"wrong header size", Dds(badSize, argb16), false},
        {"masks wider than the texel", Dds(badMasks, Bytes(32, 0)), false},
        {"no channel", Dds(noFormat, argb16), false},
        {"side too large", Dds(huge, Bytes(280000, 0)), false},
        {"zero width", Dds(empty, argb16), false},
        {"truncated png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)), true},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), false},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, false},
        {"one byte", Bytes{0}, false},
    };
    for (const DAMAGED& c : cases) {
        SCOPED_TRACE(c.name);
        d3dx::IMAGE_FILE image;
        EXPECT_EQ(d3dx::ReadImageFile(c.file.data(), c.file.size(), false, image), D3DXERR_INVALIDDATA);
        // A DDS file with too few texels fails here as well, because the header-only read also
        // compares the sizes in the header with the file's length.
        EXPECT_EQ(d3dx::ReadImageFile(c.file.data(), c.file.size(), true, image),
                  c.headerReads ? D3D_OK : D3DXERR_INVALIDDATA);
    }
    d3dx::IMAGE_FILE image;
    // A null pointer must be refused even when a length comes with it, and a length of 0 even when
    // the pointer is good.
    EXPECT_EQ(d3dx::ReadImageFile(nullptr, 10, false, image), D3DXERR_INVALIDDATA);
    EXPECT_EQ(d3dx::ReadImageFile(png.data(), 0, false, image), D3DXERR_INVALIDDATA);
}

// A Huffman table of more than 256 codes would have stb_image write past its
// table.
TEST(ImageFile, JpegHuffmanTableWithTooManyCodesIsRefused)
{
    const Bytes jpeg = EncodeJpeg(Pattern(16, 16), 16, 16);
    d3dx::IMAGE_FILE image;
    // Fill bytes before the start marker still make a JPEG.
    const Bytes padded = Concat({Bytes{0xFF}, jpeg});
    ASSERT_EQ(d3dx::ReadImageFile(padded.data(), padded.size(), false, image), D3D_OK);
    EXPECT_EQ(image.info.ImageFileFormat, D3DXIFF_JPG);
    Bytes damaged = jpeg;
    std::size_t dht = 0;
    // Looks for the marker FF C4 that opens a Huffman table. If there is none, the index stops at
    // the last byte and the assertion below fails.
    while (dht + 1 < damaged.size() && !(damaged[dht] == 0xFF && damaged[dht + 1] == 0xC4))
        ++dht;
    ASSERT_LT(dht + 21, damaged.size());
    // The marker, the segment length and the table's identifier take 2 + 2 + 1 = 5 bytes. Then
    // come 16 counts, one for each code length. Setting each to 0x20 claims 16 * 32 = 512 codes,
    // twice the 256 a table may have.
    for (std::size_t i = 0; i < 16; ++i)
        damaged[dht + 5 + i] = 0x20;
    // The header-only read must refuse the table too, since it is checked before any pixels are
    // decoded.
    EXPECT_EQ(d3dx::ReadImageFile(damaged.data(), damaged.size(), true, image), D3DXERR_INVALIDDATA);
    EXPECT_EQ(d3dx::ReadImageFile(damaged.data(), damaged.size(), false, image), D3DXERR_INVALIDDATA);
}

// Every cut of a valid file, and the file with bytes overwritten, either reads
// or is refused; none reads outside the bytes (the sanitizers watch).
TEST(ImageFile, CutAndCorruptedFilesAreReadSafely)
{
    // The DXT5 file has four levels of 16-byte blocks: four blocks for 8 x 8, then one each for 4
    // x 4, 2 x 2 and 1 x 1.
    const Bytes files[] = {
        EncodePng(Pattern(13, 11), 13, 11, 4),
        EncodeBmp(Pattern(13, 11), 13, 11, 3),
        EncodeTga(Pattern(13, 11), 13, 11, 4),
        EncodeJpeg(Pattern(16, 16), 16, 16),
        Dds(DdsFourCCSpec(D3DFMT_DXT5, 8, 8, 4), Bytes(4 * 16 + 3 * 16, 0x33)),
    };
    for (const Bytes& file : files) {
        for (std::size_t cut = 1; cut < file.size(); ++cut) {
            // Each prefix gets a vector of its own size. Passing a shorter length with the whole
            // file's buffer would hide a read past the cut, as the bytes there would still be
            // valid memory.
            const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
            d3dx::IMAGE_FILE image;
            const HRESULT hr = d3dx::ReadImageFile(prefix.data(), prefix.size(), false, image);
            // Some cuts may still read, for instance when the missing bytes are not needed for the
            // pixels, so both answers are accepted.
            ASSERT_TRUE(hr == D3D_OK || hr == D3DXERR_INVALIDDATA) << cut;
        }
        // The fixed seed makes the damage the same in each run, so a failing round number can be
        // repeated.
        std::uint32_t seed = 12345;
        for (int round = 0; round < 300; ++round) {
            // Starts again from the intact file, so at most four bytes differ in a round.
            Bytes corrupt = file;
            for (int k = 0; k < 4; ++k) {
                // Unsigned arithmetic wraps, which this generator relies on. The position and the
                // new value come from the upper bits, because the lowest bits of such a sequence
                // repeat after a few steps.
                seed = seed * 1664525 + 1013904223;
                corrupt[(seed >> 8) % corrupt.size()] = static_cast<BYTE>(seed >> 24);
            }
            d3dx::IMAGE_FILE image;
            const HRESULT hr = d3dx::ReadImageFile(corrupt.data(), corrupt.size(), false, image);
            ASSERT_TRUE(hr == D3D_OK || hr == D3DXERR_INVALIDDATA) << round;
        }
    }
}
