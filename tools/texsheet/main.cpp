// texsheet <sheet.png> <texture>...: lays the textures out on one labelled
// contact sheet, each fitted into its cell over a backdrop that shows its
// transparency; a cube texture shows its six faces in a cross.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "Common/Error.hpp"
#include "tools/assetlib/ImageFiles.hpp"
#include "tools/assetlib/Lettering.hpp"

namespace {

using namespace assetlib;

// In pixels. A column takes 144 + 6 = 150 and a row 144 + 20 + 6 = 170, since the label strip lies
// under the picture.
constexpr int CELL = 144, LABEL = 20, PAD = 6, COLUMNS = 12;

std::vector<unsigned char> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream buffer directly and leave the stream's flags alone, so this
    // mainly catches a file that didn't open.
    if (!in.good() && !in.eof())
        throw common::Error(L"Cannot read: " + path.wstring(), L"texsheet", __LINE__);
    return bytes;
}

Image FromRgba(const unsigned char* rgba, int w, int h)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Widened before multiplying, so the offset into a large picture can't overflow int.
            const unsigned char* p = rgba + (static_cast<std::size_t>(y) * w + x) * 4;
            image.At(x, y) = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
        }
    return image;
}

// Little-endian read; the caller must make sure that at + 3 is inside the buffer. The top byte is
// cast before its shift so that it never lands in an int's sign bit.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The uncompressed A8R8G8B8 DDS files that texgen writes: level 0 of each face;
// a cube's faces laid out as a cross.
Image ReadDds(const std::vector<unsigned char>& b, const std::filesystem::path& path)
{
    // The size test comes first because the header reads after it rely on 128 bytes: the 4-byte
    // magic "DDS " and a 124-byte header. Offset 88 holds the bits per pixel.
    if (b.size() < 128 || U32(b, 0) != 0x20534444 || U32(b, 88) != 32)
        throw common::Error(L"Not a DDS file texsheet reads: " + path.wstring(), L"texsheet", __LINE__);
    // A mip count of 0 is read as one level.
    const std::uint32_t h = U32(b, 12), w = U32(b, 16), levels = std::max<std::uint32_t>(U32(b, 28), 1);
    const bool cube = (U32(b, 112) & 0x200) != 0;
    // 4096 halves down to 1 in 13 levels, so these limits also keep the shifts below in range.
    if (w == 0 || h == 0 || w > 4096 || h > 4096 || levels > 13)
        throw common::Error(L"Bad DDS size: " + path.wstring(), L"texsheet", __LINE__);
    // Each face stores its whole mip chain before the next face starts, so the stride counts all
    // levels: 4 x 4 with 3 levels is 16 + 4 + 1 = 21 texels, 84 bytes.
    std::size_t faceBytes = 0;
    for (std::uint32_t l = 0; l < levels; ++l)
        faceBytes += static_cast<std::size_t>(std::max(w >> l, 1u)) * std::max(h >> l, 1u) * 4;
    if (b.size() < 128 + faceBytes * (cube ? 6 : 1))
        throw common::Error(L"DDS file too short: " + path.wstring(), L"texsheet", __LINE__);
    const auto face = [&](int f) {
        Image image(static_cast<int>(w), static_cast<int>(h));
        // Level 0 leads the face's chain. Texels lie in memory as B, G, R, A, hence red from p[2]
        // and blue from p[0].
        const unsigned char* p = b.data() + 128 + faceBytes * f;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x, p += 4)
                image.At(static_cast<int>(x), static_cast<int>(y)) = {p[2] / 255.0, p[1] / 255.0, p[0] / 255.0, p[3] / 255.0};
        return image;
    };
    if (!cube)
        return face(0);
    // +X right of +Z, -X left, +Y above, -Y below, -Z at the far right.
    const int e = static_cast<int>(w);
    Image cross(e * 4, e * 3);
    // Column and row of each face, in the file's order +X, -X, +Y, -Y, +Z, -Z. With e = 64, +Z
    // goes to (64, 64) on a 256 x 192 cross.
    const int at[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
    for (int f = 0; f < 6; ++f)
        cross.Paste(face(f), at[f][0] * e, at[f][1] * e);
    return cross;
}

Image Load(const std::filesystem::path& path)
{
    const std::vector<unsigned char> bytes = ReadFile(path);
    if (path.extension() == ".dds")
        return ReadDds(bytes, path);
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA bytes whatever the file holds; n only reports the file's
    // own count. The buffer belongs to this function, which frees it once the pixels are copied.
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (rgba == nullptr)
        throw common::Error(L"Cannot decode: " + path.wstring(), L"texsheet", __LINE__);
    Image image = FromRgba(rgba, w, h);
    stbi_image_free(rgba);
    return image;
}

void DrawFitted(Image& sheet, const Image& image, int left, int top)
{
    // The tighter side sets the scale: 288 x 72 gets min(0.5, 2) = 0.5, so it becomes 144 x 36 and
    // sits 54 pixels down. Pictures smaller than the cell are enlarged.
    const double scale = std::min(static_cast<double>(CELL) / image.Width(), static_cast<double>(CELL) / image.Height());
    // Very thin pictures would round to zero, so each side keeps at least one pixel.
    const int w = std::max(1, static_cast<int>(image.Width() * scale)), h = std::max(1, static_cast<int>(image.Height() * scale));
    const int x0 = left + (CELL - w) / 2, y0 = top + (CELL - h) / 2;
    // Half light, half dark behind, so both dark and light transparent art shows.
    for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x)
            sheet.At(left + x, top + y) = x + y < CELL ? RGBA{0.55, 0.6, 0.65, 1} : RGBA{0.12, 0.14, 0.17, 1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Averages the source texels under the sheet pixel.
            const int sx0 = static_cast<int>(x / scale), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) / scale));
            // The range holds at least one texel, also when enlarging: at scale 0.5, y = 3 covers
            // rows 6 and 7; at scale 2 it covers row 1 alone.
            const int sy0 = static_cast<int>(y / scale), sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) / scale));
            RGBA sum{0, 0, 0, 0};
            int n = 0;
            // Clamped to the picture, since rounding may carry a range past its last row or
            // column.
            for (int sy = sy0; sy < std::min(sy1, image.Height()); ++sy)
                for (int sx = sx0; sx < std::min(sx1, image.Width()); ++sx, ++n) {
                    const RGBA& c = image.At(sx, sy);
                    // Colours are weighted by alpha, so the hidden colour of transparent texels
                    // doesn't bleed into the edges.
                    sum.R += c.R * c.A, sum.G += c.G * c.A, sum.B += c.B * c.A, sum.A += c.A;
                }
            // Colour is divided by the alpha sum, alpha by the texel count: one opaque red and one
            // clear texel give pure red at alpha 0.5. A fully clear block is skipped, which avoids
            // dividing by zero and leaves the backdrop.
            if (n > 0 && sum.A > 0)
                sheet.Blend(x0 + x, y0 + y, {sum.R / sum.A, sum.G / sum.A, sum.B / sum.A, sum.A / n});
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: texsheet <sheet.png> <texture>...\n", stderr);
        return 2;
    }
    try {
        // Rounded up, so 13 textures take 2 rows and the sheet is 1806 x 346.
        const int count = argc - 2, rows = (count + COLUMNS - 1) / COLUMNS;
        Image sheet(COLUMNS * (CELL + PAD) + PAD, rows * (CELL + LABEL + PAD) + PAD, {0.05, 0.07, 0.09, 1});
        const Lettering font("DejaVuSans.ttf");
        for (int i = 0; i < count; ++i) {
            const std::filesystem::path path = argv[i + 2];
            // Cells fill row by row: i = 13 is column 1 of row 1, at (156, 176).
            const int left = PAD + (i % COLUMNS) * (CELL + PAD), top = PAD + (i / COLUMNS) * (CELL + LABEL + PAD);
            const Image image = Load(path);
            DrawFitted(sheet, image, left, top);
            std::string label = path.filename().string();
            int size = 12;
            // Shrinks the label until it fits the cell's width, but not below size 8, where a long
            // name may still run over.
            while (size > 8 && font.Measure(label, size) > CELL)
                --size;
            font.Draw(sheet, label, size, left, top + CELL + 15, {0.9, 0.92, 0.95, 1});
        }
        // Written only after every texture is drawn, so one that fails to load leaves no new
        // sheet.
        WritePng(sheet, 1, argv[1], false);
    } catch (const common::Error& error) {
        for (const std::wstring& line : error.GetLines())
            std::fprintf(stderr, "texsheet: %ls\n", line.c_str());
        return 1;
    }
    return 0;
}
