// One FreeType face at one pixel size: line metrics and antialiased glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FontLibrary.hpp"

typedef struct FT_FaceRec_* FT_Face;

namespace d3dx {

// A glyph's coverage (0..255, row after row) and where it sits: left and top
// are the offsets of the bitmap from the pen position on the baseline (top
// upwards), advance the pen's step in pixels.
struct GLYPH_BITMAP {
    int advance = 0;
    int left = 0;
    int top = 0;
    UINT width = 0;
    UINT height = 0;
    std::vector<BYTE> coverage;
};

class FontFace {
public:
    // Larger glyphs would need pages beyond any texture worth making.
    static constexpr INT MAX_HEIGHT = 2048;

    // A negative height is the em height in pixels, a positive one the cell
    // height (ascent + descent), either at most MAX_HEIGHT; null when the face
    // or the size cannot be had.
    static std::unique_ptr<FontFace> Open(std::shared_ptr<FontLibrary> library, const FONT_MATCH& match, INT height);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    int Ascent() const { return m_Ascent; }
    int Descent() const { return m_Descent; }
    int EmHeight() const { return m_EmHeight; }
    int AverageWidth() const { return m_AverageWidth; }
    int MaxWidth() const { return m_MaxWidth; }

    // A code point the face lacks gives the face's missing-glyph box.
    bool Render(std::uint32_t codePoint, GLYPH_BITMAP& glyph);

private:
    FontFace(std::shared_ptr<FontLibrary> library, FT_Face face) : m_Library(std::move(library)), m_Face(face) {}

    std::shared_ptr<FontLibrary> m_Library;
    FT_Face m_Face;
    bool m_Embolden = false;
    int m_Ascent = 0;
    int m_Descent = 0;
    int m_EmHeight = 0;
    int m_AverageWidth = 0;
    int m_MaxWidth = 0;
};

} // namespace d3dx
