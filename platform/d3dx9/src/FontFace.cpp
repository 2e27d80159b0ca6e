/*
 * Opens a font file at a requested pixel size and renders single glyphs from it as 8-bit coverage.
 * Open does the setup once: it scales the face, installs any transform and works out the line
 * metrics. Render then depends on that state for each glyph. FreeType's sizes here are in 1/64
 * pixel, and its scales and matrices are 16.16 fixed point.
 */
#include "FontFace.hpp"

#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace d3dx {

namespace {

// Rounds 1/64 pixels up: 64 gives 1 and 65 gives 2.
int CeilPixels(FT_Pos value)
{
    return static_cast<int>((value + 63) >> 6);
}

FT_Fixed ToFixed(double value)
{
    return static_cast<FT_Fixed>(value * 65536.0);
}

// The line's extent above and below the baseline in font units, as Windows
// takes it: the OS/2 table's clipping ascent and descent, which cover the
// accented capitals, or the horizontal header's where the face has no OS/2 table.
bool LineExtent(FT_Face face, long& ascent, long& descent)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        // The header's descender is negative below the baseline while the OS/2 value is positive,
        // so the sign is turned to match.
        descent = -face->descender;
    }
    return ascent + descent > 0 && face->units_per_EM > 0;
}

} // namespace

std::unique_ptr<FontFace> FontFace::Open(std::shared_ptr<FontLibrary> library, const FONT_MATCH& match, INT height)
{
    if (!library || height == 0 || height < -MAX_HEIGHT || height > MAX_HEIGHT)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library->Library(), match.file.c_str(), match.index, &face) != 0)
        return nullptr;
    // Takes the face over at once, so each early return below also closes it.
    std::unique_ptr<FontFace> font(new FontFace(std::move(library), face));
    long ascentUnits = 0, descentUnits = 0;
    if (!FT_IS_SCALABLE(face) || !LineExtent(face, ascentUnits, descentUnits))
        return nullptr;
    const long cellUnits = ascentUnits + descentUnits;
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    // FreeType is asked for an em height, so a cell height is converted first. With 1000 units per
    // em and a cell of 1200 units, height 24 becomes 24 * 64 * 1000 / 1200 = 1280, an em of 20
    // pixels.
    if (height < 0)
        request.height = static_cast<FT_Long>(-height) * 64;
    else
        request.height = static_cast<FT_Long>(height) * 64 * face->units_per_EM / cellUnits;
    if (request.height <= 0 || FT_Request_Size(face, &request) != 0)
        return nullptr;
    if (match.transform) {
        // The transform stays with the face and is applied by each later FT_Load_Glyph.
        FT_Matrix matrix{ToFixed(match.xx), ToFixed(match.xy), ToFixed(match.yx), ToFixed(match.yy)};
        FT_Set_Transform(face, &matrix, nullptr);
    }
    font->m_Embolden = match.embolden;

    const FT_Size_Metrics& metrics = face->size->metrics;
    if (height < 0) {
        font->m_Ascent = CeilPixels(FT_MulFix(ascentUnits, metrics.y_scale));
        font->m_Descent = CeilPixels(FT_MulFix(descentUnits, metrics.y_scale));
    } else {
        // A cell height is the line's height exactly.
        font->m_Ascent = static_cast<int>((2 * ascentUnits * height + cellUnits) / (2 * cellUnits));
        font->m_Descent = height - font->m_Ascent;
    }
    font->m_EmHeight = metrics.y_ppem;
    font->m_MaxWidth = CeilPixels(metrics.max_advance);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
        font->m_AverageWidth = CeilPixels(FT_MulFix(os2->xAvgCharWidth, metrics.x_scale));
    else
        font->m_AverageWidth = (font->m_MaxWidth + 1) / 2;
    return font;
}

FontFace::~FontFace()
{
    // Runs before m_Library is released, so the FreeType library is still alive here.
    FT_Done_Face(m_Face);
}

bool FontFace::Render(std::uint32_t codePoint, GLYPH_BITMAP& glyph)
{
    const FT_UInt index = FT_Get_Char_Index(m_Face, codePoint);
    // Embedded bitmaps are refused so that an outline is loaded, which emboldening and grey
    // rendering work on.
    if (FT_Load_Glyph(m_Face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = m_Face->glyph;
    if (m_Embolden)
        FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Read after emboldening, which can widen the advance, and rounded to the nearest pixel:
    // 100/64 gives 2.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = bitmap.width;
    glyph.height = bitmap.rows;
    glyph.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    for (UINT y = 0; y < bitmap.rows; ++y) {
        // Rows are copied top first whichever way the bitmap is stored. With 3 rows and a pitch of
        // -4, the top row starts at byte 8.
        const unsigned char* row = bitmap.pitch >= 0
                                       ? bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch
                                       : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - y) * -bitmap.pitch;
        std::memcpy(glyph.coverage.data() + static_cast<std::size_t>(y) * bitmap.width, row, bitmap.width);
    }
    return true;
}

} // namespace d3dx
