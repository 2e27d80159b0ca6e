/*
 * Draws text through ID3DXFont and measures the pixels left in the back buffer, once for each face
 * that may stand in for Arial. SetUp makes a fontconfig configuration current that binds Arial to
 * the tested family, and does so before the font is created by that name; TearDown releases the
 * font and then puts the earlier configuration back. Most drawing tests call Draw, which clears to
 * black and draws one string, and then read the result through Lit or ReadBackBuffer. Expected
 * positions are worked out from the font's own text metrics, so they hold for faces of different
 * ascent.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include <fontconfig/fontconfig.h>

#include "D3dxDeviceFixture.hpp"

namespace {

// Right and bottom are exclusive. The box starts inside out so that the first pixel sets all four
// sides through min and max; after that right is at least 1, and a negative right means nothing
// was found.
struct BOX {
    LONG left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// A face a machine may give for "Arial", with its OS/2 clipping ascent and
// descent as fractions of the em.
struct ARIAL_FACE {
    // Used both to bind Arial and to check the match, so it must be spelt exactly as fontconfig
    // reports the family.
    const char* family;
    double winAscent;
    double winDescent;
};

// The fractions are font units over the units in an em, 2048 or 1000 depending on the face.
const ARIAL_FACE g_ArialFaces[] = {
    {"DejaVu Sans", 1901.0 / 2048, 483.0 / 2048},
    {"Liberation Sans", 1854.0 / 2048, 434.0 / 2048},
    // Its horizontal header gives the cap height, 729, as its ascender.
    {"Nimbus Sans", 1075.0 / 1000, 299.0 / 1000},
};

// Test names may not contain spaces, so "DejaVu Sans" becomes "DejaVuSans".
std::string FaceTestName(const ::testing::TestParamInfo<ARIAL_FACE>& info)
{
    std::string name = info.param.family;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

// FcConfigDestroy drops one reference, so a configuration that fontconfig still holds as current
// outlives its ConfigPtr.
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The test fonts with "Arial" bound to the family, as on a machine where that
// family is Arial's substitute.
ConfigPtr ArialConfig(const char* family)
{
    const char* fonts = std::getenv("FONTCONFIG_FILE");
    if (!fonts)
        return nullptr;
    // prefer puts the family ahead of Arial itself, and the strong binding keeps the language of
    // the request from outweighing it.
    const std::string xml = std::string("<fontconfig><include>") + fonts +
                            "</include><alias binding=\"strong\"><family>Arial</family><prefer><family>" + family +
                            "</family></prefer></alias></fontconfig>";
    ConfigPtr config(FcConfigCreate());
    // The steps run in order and stop at the first failure; the null result then fails the
    // assertion in SetUp.
    if (!config ||
        !FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config.get()))
        return nullptr;
    return config;
}

// The family fontconfig gives for the name; empty when it gives none.
std::string MatchedFamily(const char* name)
{
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
    // Both substitutions have to be applied before FcFontMatch: first the configuration's rules,
    // which hold the alias, then the defaults for whatever is still unset.
    if (!pattern || !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return "";
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* family = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return "";
    // The string belongs to the found pattern, so it is copied into the result before that pattern
    // is destroyed.
    return reinterpret_cast<const char*>(family);
}

class FontDrawing : public D3dxDeviceFixture, public ::testing::WithParamInterface<ARIAL_FACE> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FcInit());
        // Takes a reference on the configuration current so far, which keeps it alive until
        // TearDown restores it.
        m_Fonts.reset(FcConfigReference(nullptr));
        ConfigPtr arial = ArialConfig(GetParam().family);
        ASSERT_NE(arial, nullptr) << "FONTCONFIG_FILE names the test fonts";
        // FcConfigSetCurrent takes its own reference, so the local pointer may go out of scope.
        ASSERT_TRUE(FcConfigSetCurrent(arial.get()));
        // fontconfig answers with some other family when the wanted one is absent. Without this
        // check the tests would quietly measure the wrong face.
        ASSERT_EQ(MatchedFamily("Arial"), GetParam().family) << "the face is installed (scripts/install-deps)";
        D3dxDeviceFixture::SetUp();
        // The negative height asks for an em of 16 pixels, the number the metrics test counts on.
        ASSERT_EQ(D3DXCreateFontW(m_Device, -16, 0, FW_NORMAL, 1, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                                  ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial", &m_Font),
                  D3D_OK);
        ASSERT_NE(m_Font, nullptr);
    }

    void TearDown() override
    {
        // The font goes before the device it was made on. It is null when SetUp stopped early.
        if (m_Font) {
            EXPECT_EQ(m_Font->Release(), 0u);
        }
        D3dxDeviceFixture::TearDown();
        if (m_Fonts)
            FcConfigSetCurrent(m_Fonts.get());
    }

    // Draws the text white on black and returns DrawTextW's answer.
    INT Draw(const wchar_t* text, RECT rect, DWORD format, D3DCOLOR color = 0xFFFFFFFF)
    {
        // Clearing on each call keeps ink from an earlier string out of the next measurement.
        EXPECT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
        EXPECT_EQ(m_Device->BeginScene(), D3D_OK);
        // The count of -1 reads up to the terminating zero. rect is this function's own copy, so
        // the caller's rectangle cannot change.
        const INT height = m_Font->DrawTextW(nullptr, text, -1, &rect, format, color);
        EXPECT_EQ(m_Device->EndScene(), D3D_OK);
        return height;
    }

    // Where the back buffer holds anything but black.
    BOX Lit()
    {
        BOX box;
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
        // An empty read gives an empty box instead of an access past the vector.
        for (UINT y = 0; y < Height && !pixels.empty(); ++y) {
            for (UINT x = 0; x < Width; ++x) {
                // The alpha byte is masked off because the clear colour is opaque black,
                // 0xFF000000.
                if ((pixels[y * Width + x] & 0x00FFFFFF) == 0)
                    continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        return box;
    }

    ID3DXFont* m_Font = nullptr;
    ConfigPtr m_Fonts;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(ArialAs, FontDrawing, ::testing::ValuesIn(g_ArialFaces), FaceTestName);

TEST_P(FontDrawing, MetricsAndDescriptionOfTheFont)
{
    TEXTMETRICW tm{};
    ASSERT_TRUE(m_Font->GetTextMetricsW(&tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // Without the internal leading the height is the em. Nimbus Sans has ascent 18 and descent 5,
    // so a height of 23 less a leading of 7 leaves 16.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    // The em of 16 pixels scales the face's clipping ascent and descent, rounded up.
    EXPECT_GE(tm.tmAscent, 16 * GetParam().winAscent);
    // The two bounds together admit only the rounded-up value: for Liberation Sans 16 * 1854 /
    // 2048 is 14.48, so 15 passes while 14 and 16 fail.
    EXPECT_LT(tm.tmAscent, 16 * GetParam().winAscent + 1);
    EXPECT_GE(tm.tmDescent, 16 * GetParam().winDescent);
    EXPECT_LT(tm.tmDescent, 16 * GetParam().winDescent + 1);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_EQ(tm.tmCharSet, EASTEUROPE_CHARSET);
    D3DXFONT_DESCW desc{};
    ASSERT_EQ(m_Font->GetDescW(&desc), D3D_OK);
    EXPECT_EQ(desc.Height, -16);
    EXPECT_EQ(desc.Weight, 400u);
    // The description keeps the name that was asked for, not that of the substitute face.
    EXPECT_EQ(std::wstring(desc.FaceName), L"Arial");
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(m_Font->GetDevice(&device), D3D_OK);
    EXPECT_EQ(device, m_Device);
    device->Release();
    void* unknown = nullptr;
    ASSERT_EQ(m_Font->QueryInterface(IID_ID3DXFont, &unknown), S_OK);
    static_cast<ID3DXFont*>(unknown)->Release();
}

TEST_P(FontDrawing, CreationArgumentsAreChecked)
{
    ID3DXFont* font = reinterpret_cast<ID3DXFont*>(this);
    EXPECT_EQ(D3DXCreateFontW(nullptr, -12, 0, 400, 1, FALSE, 238, 0, 4, 0, L"Arial", &font), D3DERR_INVALIDCALL);
    EXPECT_EQ(font, nullptr);
    // INT_MIN is included because its positive counterpart does not fit in an INT, so the range
    // must be checked without simply negating the height.
    for (INT height : {INT_MIN, -2049, 2049, INT_MAX}) {
        EXPECT_EQ(D3DXCreateFontW(m_Device, height, 0, 400, 1, FALSE, 238, 0, 4, 0, L"Arial", &font),
                  D3DERR_INVALIDCALL)
            << height;
        EXPECT_EQ(font, nullptr);
    }
    // Height 0 asks for the default: a cell of 16 pixels.
    ASSERT_EQ(D3DXCreateFontW(m_Device, 0, 0, 400, 1, FALSE, 238, 0, 4, 0, L"Arial", &font), D3D_OK);
    TEXTMETRICW standard{};
    ASSERT_TRUE(font->GetTextMetricsW(&standard));
    EXPECT_EQ(standard.tmHeight, 16);
    D3DXFONT_DESCW desc{};
    ASSERT_EQ(font->GetDescW(&desc), D3D_OK);
    // The description gives back the 0 that was passed, although the metrics show the default
    // height.
    EXPECT_EQ(desc.Height, 0);
    EXPECT_EQ(font->Release(), 0u);
    ASSERT_EQ(D3DXCreateFontW(m_Device, -15, 0, 700, 1, TRUE, 238, 0, 4, 0, nullptr, &font), D3D_OK);
    TEXTMETRICW tm{};
    ASSERT_TRUE(font->GetTextMetricsW(&tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 15);
    EXPECT_EQ(tm.tmWeight, 700);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(font->Release(), 0u);
}

TEST_P(FontDrawing, EmptyTextDrawsNothingAndAnswersZero)
{
    RECT rect{0, 0, 100, 50};
    EXPECT_EQ(m_Font->DrawTextW(nullptr, L"", -1, &rect, 0, 0xFFFFFFFF), 0);
    // A count of 0 draws nothing even though the string has characters.
    EXPECT_EQ(m_Font->DrawTextW(nullptr, L"abc", 0, &rect, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(m_Font->DrawTextW(nullptr, nullptr, -1, &rect, 0, 0xFFFFFFFF), 0);
}

TEST_P(FontDrawing, GlyphsLandWhereTheFormatAsks)
{
    REQUIRE_WORKING(MissingDrawCall());
    TEXTMETRICW tm{};
    ASSERT_TRUE(m_Font->GetTextMetricsW(&tm));
    const RECT rect{20, 10, 140, 110};
    struct PLACE_CASE {
        const char* name;
        DWORD format;
    };
    // DT_LEFT and DT_TOP are zero and cannot be tested as bits, so the first case falls to the
    // last branches below. 0x125 contains the bits of DT_CENTER and DT_VCENTER and takes both
    // centring branches.
    const PLACE_CASE cases[] = {{"left top", DT_LEFT | DT_TOP}, {"centre", DT_CENTER}, {"right", DT_RIGHT},
                                {"centred both ways", 0x125}, {"right and bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE}};
    for (const PLACE_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const INT height = Draw(L"HHH", rect, c.format);
        const BOX box = Lit();
        ASSERT_FALSE(box.Empty());
        EXPECT_GE(box.left, rect.left);
        EXPECT_LE(box.right, rect.right);
        EXPECT_GE(box.top, rect.top);
        EXPECT_LE(box.bottom, rect.bottom);
        // H's ink fills the cap height, a little less than the ascent, and sits on the baseline.
        const LONG middle = (box.left + box.right) / 2;
        if (c.format & DT_CENTER)
            EXPECT_NEAR(middle, (rect.left + rect.right) / 2, 2);
        else if (c.format & DT_RIGHT)
            EXPECT_NEAR(box.right, rect.right, 3);
        else
            EXPECT_NEAR(box.left, rect.left, 3);
        // Works out the top of the line for each vertical format. With DejaVu Sans, 15 + 4 = 19
        // pixels high, centring gives 10 + (100 - 19) / 2 = 50 and bottom alignment gives 110 - 19
        // = 91.
        LONG lineTop = rect.top;
        if (c.format & DT_VCENTER)
            lineTop = rect.top + (rect.bottom - rect.top - tm.tmHeight) / 2;
        else if (c.format & DT_BOTTOM)
            lineTop = rect.bottom - tm.tmHeight;
        EXPECT_EQ(box.bottom, lineTop + tm.tmAscent);
        EXPECT_GT(box.top, lineTop);
        // For centred or bottom text the answer runs from the top of the rectangle to the bottom
        // of the line, otherwise it is the height alone. With a height of 19, centred text answers
        // 50 + 19 - 10 = 59.
        EXPECT_EQ(height, (c.format & (DT_VCENTER | DT_BOTTOM)) ? lineTop + tm.tmHeight - rect.top : tm.tmHeight);
    }
}

TEST_P(FontDrawing, TextIsCutToTheRectangleUnlessNoClip)
{
    REQUIRE_WORKING(MissingDrawCall());
    // Only 15 pixels wide, so the centred text runs over on both sides and both edges of the
    // clipping are tested.
    const RECT narrow{60, 20, 75, 60};
    Draw(L"WWWWWW", narrow, DT_CENTER);
    const BOX clipped = Lit();
    ASSERT_FALSE(clipped.Empty());
    EXPECT_GE(clipped.left, narrow.left);
    EXPECT_LE(clipped.right, narrow.right);
    Draw(L"WWWWWW", narrow, DT_CENTER | DT_NOCLIP);
    const BOX loose = Lit();
    EXPECT_LT(loose.left, narrow.left - 10);
    EXPECT_GT(loose.right, narrow.right + 10);
}

TEST_P(FontDrawing, LinesStackAndColourCarriesItsAlpha)
{
    REQUIRE_WORKING(MissingDrawCall());
    TEXTMETRICW tm{};
    ASSERT_TRUE(m_Font->GetTextMetricsW(&tm));
    const RECT rect{10, 10, 150, 110};
    EXPECT_EQ(Draw(L"I\nI\nI", rect, DT_LEFT), 3 * tm.tmHeight);
    const BOX lines = Lit();
    EXPECT_EQ(lines.bottom, rect.top + 2 * tm.tmHeight + tm.tmAscent);
    // Half-transparent red over black halves what opaque white gives in the
    // middle of a stem (a face's stem need not cover a whole pixel).
    const auto brightestOfStem = [this] {
        // Finds the stem first, then searches its middle row, so the result does not depend on
        // which column a face puts the stem in.
        const BOX stem = Lit();
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
        D3DCOLOR brightest = 0;
        for (LONG x = stem.left; x < stem.right; ++x)
            brightest = std::max(
                brightest, pixels[static_cast<std::size_t>((stem.top + stem.bottom) / 2) * Width + x] & 0x00FFFFFF);
        return brightest;
    };
    Draw(L"I", rect, DT_LEFT);
    const int white = static_cast<int>(brightestOfStem() >> 16);
    // The stem must be bright enough for a halving to stand out from the tolerance below.
    EXPECT_GT(white, 0xC0);
    Draw(L"I", rect, DT_LEFT, 0x80FF0000);
    const D3DCOLOR red = brightestOfStem();
    // 0x80 / 0xFF is about one half, so a stem of 255 in white should give 128 in red.
    EXPECT_NEAR(static_cast<int>(red >> 16), white * 0x80 / 0xFF, 3);
    EXPECT_EQ(red & 0xFFFF, 0u);
}

TEST_P(FontDrawing, TransformsPlayNoPartAndStatesAreLeftAsFound)
{
    REQUIRE_WORKING(MissingDrawCall());
    // If the text went through this projection it would shrink to a tenth and miss the width of 20
    // checked below.
    D3DMATRIX squash{};
    squash._11 = 0.1f;
    squash._22 = 0.1f;
    squash._33 = 1;
    squash._44 = 1;
    ASSERT_EQ(m_Device->SetTransform(D3DTS_PROJECTION, &squash), D3D_OK);
    // The drawing has to cope with these settings and also leave them as they are, so each is read
    // back after the draw.
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    IDirect3DVertexBuffer9* stream = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &stream, nullptr), D3D_OK);
    // An offset other than zero shows whether the whole stream binding comes back, not just the
    // buffer.
    ASSERT_EQ(m_Device->SetStreamSource(0, stream, 16, 16), D3D_OK);
    const RECT rect{20, 20, 140, 100};
    Draw(L"HHH", rect, DT_LEFT);
    const BOX box = Lit();
    EXPECT_NEAR(box.left, rect.left, 3);
    EXPECT_GT(box.right - box.left, 20);
    DWORD value = 0;
    m_Device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    m_Device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CW));
    m_Device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE));
    m_Device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_SELECTARG2));
    m_Device->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));
    m_Device->GetFVF(&value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE));
    // Starts as a pointer that is not null, so the null below must come from GetTexture: nothing
    // was bound before the draw, and no glyph texture may stay bound after it.
    IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(this);
    ASSERT_EQ(m_Device->GetTexture(0, &texture), D3D_OK);
    EXPECT_EQ(texture, nullptr);
    IDirect3DVertexBuffer9* found = nullptr;
    UINT offset = 0, stride = 0;
    ASSERT_EQ(m_Device->GetStreamSource(0, &found, &offset, &stride), D3D_OK);
    EXPECT_EQ(found, stream);
    EXPECT_EQ(offset, 16u);
    EXPECT_EQ(stride, 16u);
    if (found)
        found->Release();
    // The device holds a reference while the buffer is bound, so it is unbound before the count is
    // expected to reach 0.
    m_Device->SetStreamSource(0, nullptr, 0, 0);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_P(FontDrawing, TextOfThousandsOfGlyphsIsDrawnWhole)
{
    REQUIRE_WORKING(MissingDrawCall());
    // Set right, only the end of the line shows, as a line of a few hundred
    // glyphs shows it.
    const RECT rect{10, 10, 150, 110};
    // Both strings end alike and are anchored at the right. The longer one merely runs further
    // past the left edge of the target, so the pictures must be equal.
    Draw((std::wstring(300, L'I') + L"Hž").c_str(), rect, DT_RIGHT | DT_NOCLIP);
    const std::vector<D3DCOLOR> expected = ReadBackBuffer();
    // The second round checks that a long draw leaves nothing behind that spoils the next one.
    for (int frame = 0; frame < 2; ++frame) {
        Draw((std::wstring(5000, L'I') + L"Hž").c_str(), rect, DT_RIGHT | DT_NOCLIP);
        ASSERT_EQ(ReadBackBuffer(), expected) << frame;
    }
}

TEST_P(FontDrawing, FontOutlivesADeviceReset)
{
    REQUIRE_WORKING(MissingDrawCall());
    const RECT rect{10, 10, 150, 110};
    Draw(L"Řež", rect, DT_LEFT);
    const BOX before = Lit();
    ASSERT_FALSE(before.Empty());
    // The font has to let go of its device resources before Reset and may take them up again only
    // after it.
    ASSERT_EQ(m_Font->OnLostDevice(), D3D_OK);
    D3DPRESENT_PARAMETERS params = Params();
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    ASSERT_EQ(m_Font->OnResetDevice(), D3D_OK);
    Draw(L"Řež", rect, DT_LEFT);
    const BOX after = Lit();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    // The háček rises above the capital's height.
    Draw(L"R", rect, DT_LEFT);
    // Rows count downwards, so the plain R, which starts lower, has the larger top.
    EXPECT_GT(Lit().top, before.top);
}
