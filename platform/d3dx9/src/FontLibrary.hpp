// FreeType and fontconfig for the fonts: one FreeType library for the process,
// kept alive by every face made from it.
#pragma once

#include <memory>
#include <string>

#include <windows.h>

typedef struct FT_LibraryRec_* FT_Library;

namespace d3dx {

// A font file and face, and what fontconfig asks to be synthesised when the
// family lacks the weight or slant asked for.
struct FONT_MATCH {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool transform = false;
    double xx = 1, xy = 0, yx = 0, yy = 1;
};

class FontLibrary {
public:
    // Null when FreeType or fontconfig cannot start.
    static std::shared_ptr<FontLibrary> Instance();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    FT_Library Library() const { return m_Library; }

    // The installed scalable face closest to the name, weight (400 regular, 700
    // bold) and italics that covers the Central-European letters; DejaVu Sans
    // when the closest does not. False when fontconfig finds nothing usable.
    bool Match(const std::wstring& faceName, UINT weight, bool italic, FONT_MATCH& match) const;

private:
    explicit FontLibrary(FT_Library library) : m_Library(library) {}

    FT_Library m_Library;
};

} // namespace d3dx
