/*
 * Turns UTF-8 text into glyph coverage and blends it into an Image. Measure and Draw decode the
 * text and step through the advances in the same way, so DrawTitle can centre a line by measuring
 * it first. Both set the size on the one shared FreeType face and overwrite its glyph slot,
 * although they are const, so two threads must not use one Lettering at once.
 */
#include "tools/assetlib/Lettering.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Common/Error.hpp"

namespace assetlib {

namespace {

const wchar_t* const SOURCE = L"Lettering";
const char* const FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/";

std::u32string Decode(const std::string& text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and the mask below strips its length bits.
        // For C3 A9, extra is 1, C3 & 1F is 3, and 3 << 6 | 29 gives E9, the code of é.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

} // namespace

struct Lettering::FACE {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
};

Lettering::Lettering(const std::string& faceFile) : m_Face(new FACE)
{
    const std::string path = FONT_FOLDER + faceFile;
    if (FT_Init_FreeType(&m_Face->Library) != 0 || FT_New_Face(m_Face->Library, path.c_str(), 0, &m_Face->Face) != 0) {
        // The destructor does not run when a constructor throws, so whatever was made so far is
        // released here.
        if (m_Face->Library != nullptr)
            FT_Done_FreeType(m_Face->Library);
        delete m_Face;
        throw common::Error(L"Cannot open font: " + std::wstring(path.begin(), path.end()), SOURCE, __LINE__);
    }
}

Lettering::~Lettering()
{
    // The face belongs to the library and has to go before it.
    FT_Done_Face(m_Face->Face);
    FT_Done_FreeType(m_Face->Library);
    delete m_Face;
}

double Lettering::Measure(const std::string& text, int pixelSize) const
{
    FT_Set_Pixel_Sizes(m_Face->Face, 0, static_cast<FT_UInt>(pixelSize));
    long advance = 0;
    for (const char32_t code : Decode(text))
        if (FT_Load_Char(m_Face->Face, code, FT_LOAD_NO_HINTING) == 0)
            advance += m_Face->Face->glyph->advance.x;
    // FreeType counts advances in 64ths of a pixel. A character that fails to load adds no width,
    // just as Draw skips it.
    return advance / 64.0;
}

void Lettering::Draw(Image& image, const std::string& text, int pixelSize, double x, double baseline,
                     const RGBA& color) const
{
    FT_Set_Pixel_Sizes(m_Face->Face, 0, static_cast<FT_UInt>(pixelSize));
    // Whole pixels for the pen keep the glyph bitmaps free of sub-pixel shifts.
    long pen = static_cast<long>(Floor(x * 64.0 + 0.5));
    const int base = static_cast<int>(Floor(baseline + 0.5));
    for (const char32_t code : Decode(text)) {
        if (FT_Load_Char(m_Face->Face, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            continue;
        const FT_GlyphSlot g = m_Face->Face->glyph;
        // The pen keeps its fraction and only the bitmap position is rounded, so errors do not add
        // up along the line. From x = 10.3 the pen is 659 and draws at 10; an advance of 480 makes
        // it 1139, which draws at 18. bitmap_top counts upwards from the baseline, hence the
        // subtraction.
        const int left = static_cast<int>((pen + 32) >> 6) + g->bitmap_left, top = base - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                // Rows are pitch bytes apart, which can be more than the glyph's width.
                const unsigned char v = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                if (v != 0)
                    image.Blend(left + static_cast<int>(col), top + static_cast<int>(row), color, v / 255.0);
            }
        pen += g->advance.x;
    }
}

void Lettering::DrawTitle(Image& image, const std::string& text, int pixelSize, double centerX, double baseline,
                          const RGBA& fill, const RGBA& outline) const
{
    const double x = centerX - Measure(text, pixelSize) * 0.5;
    // Many faint copies over a disc make the soft shadow. At size 48 the radius is 5, giving 81
    // copies at alpha 0.06: where all overlap it is about 99% dark, and it thins out towards the
    // rim.
    const int shadow = pixelSize / 16 + 2;
    for (int dy = -shadow; dy <= shadow; ++dy)
        for (int dx = -shadow; dx <= shadow; ++dx)
            if (dx * dx + dy * dy <= shadow * shadow)
                Draw(image, text, pixelSize, x + dx + shadow * 0.5, baseline + dy + shadow, WithAlpha({0, 0, 0.05, 1}, 0.06));
    // The outline must come after the shadow and before the fill, which covers its inner part. At
    // size 48 the radius is 3, so the text is drawn 28 times around the centre.
    const int ring = pixelSize / 24 + 1;
    for (int dy = -ring; dy <= ring; ++dy)
        for (int dx = -ring; dx <= ring; ++dx)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= ring * ring)
                Draw(image, text, pixelSize, x + dx, baseline + dy, outline);
    Draw(image, text, pixelSize, x, baseline, fill);
}

} // namespace assetlib
