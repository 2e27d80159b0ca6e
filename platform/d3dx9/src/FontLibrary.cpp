/*
 * Picks a font file for a face name, weight and slant through fontconfig, and owns the FreeType
 * library that faces are opened with. Match converts the name to UTF-8 and runs MatchFamily on it,
 * then on a fixed second family if the first is refused. Instance hands out one shared library
 * object, and whoever holds a copy keeps it alive.
 */
#include "FontLibrary.hpp"

#include <mutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace d3dx {

namespace {

// Letters of the Central-European languages (charset 238) beyond Latin-1.
const wchar_t g_CentralEuropean[] = L"ĄąĆćČčĎďĘęĚěĹĺĽľŁłŃńŇňŐőŔŕŘřŚśŠšŤťŮůŰűŹźŻżŽž";

// A name that does not convert asks for no family in particular.
std::string ToUtf8(const std::wstring& text)
{
    // The first call only measures. The length is passed explicitly, so the size counts no
    // terminator, and an empty name gives 0.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Writes match only once a font has been accepted, so a false return leaves it as it was.
bool MatchFamily(const std::string& family, UINT weight, bool italic, FONT_MATCH& match)
{
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return false;
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig has its own weight scale, so 700 must be converted. Weight 0 counts as 400.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight == 0 ? 400 : static_cast<int>(weight)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made on the pattern beforehand.
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return false;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(nullptr, pattern.get(), &result));
    if (!found || result != FcResultMatch)
        return false;

    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &charset) != FcResultMatch)
        return false;
    // Fontconfig returns the nearest font, not necessarily the family asked for, so its coverage
    // is checked. A single missing letter rejects it.
    for (const wchar_t* c = g_CentralEuropean; *c; ++c)
        if (!FcCharSetHasChar(charset, static_cast<FcChar32>(*c)))
            return false;

    match = FONT_MATCH{};
    // The text belongs to the found pattern, so it is copied before that pattern is destroyed on
    // return.
    match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &match.index);
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(found.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        match.embolden = embolden != FcFalse;
    FcMatrix* matrix = nullptr;
    // A matrix is present when the font is to be reshaped, for instance slanted in place of a true
    // italic.
    if (FcPatternGetMatrix(found.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
        match.transform = true;
        match.xx = matrix->xx, match.xy = matrix->xy, match.yx = matrix->yx, match.yy = matrix->yy;
    }
    return true;
}

} // namespace

std::shared_ptr<FontLibrary> FontLibrary::Instance()
{
    static std::mutex s_Lock;
    static std::shared_ptr<FontLibrary> s_Instance;
    // Held through creation, so two threads cannot both build the library. A failed start stores
    // nothing, and the next call tries again.
    std::lock_guard<std::mutex> lock(s_Lock);
    if (!s_Instance) {
        FT_Library library = nullptr;
        if (!FcInit() || FT_Init_FreeType(&library) != 0)
            return nullptr;
        s_Instance.reset(new FontLibrary(library));
    }
    return s_Instance;
}

FontLibrary::~FontLibrary()
{
    // Each FontFace holds a shared pointer to this object, so this cannot run while one is still
    // open.
    FT_Done_FreeType(m_Library);
}

bool FontLibrary::Match(const std::wstring& faceName, UINT weight, bool italic, FONT_MATCH& match) const
{
    return MatchFamily(ToUtf8(faceName), weight, italic, match) || MatchFamily("DejaVu Sans", weight, italic, match);
}

} // namespace d3dx
