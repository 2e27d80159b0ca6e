/*
 * Draws text with glyphs kept in atlas pages that are mirrored by textures. DrawTextW first brings
 * the needed glyphs into the atlas, then lays the text out, uploads the changed page areas and
 * draws one batch of triangles per page. m_Textures runs parallel to the atlas pages, index for
 * index. D3DXCreateFontW checks the arguments and fills the description, and Font::Create finds
 * and opens the face for it.
 */
#include "Font.hpp"

#include <cwchar>
#include <iterator>
#include <new>

#include "DrawStateSaver.hpp"
#include "TextDrawing.hpp"

namespace d3dx {

// Ties the three state tables to the saver's capacity, so a table that outgrows it stops the
// build.
static_assert(std::size(TEXT_RENDER_STATES) + std::size(TEXT_STAGE_STATES) + std::size(TEXT_SAMPLER_STATES) <=
                  DrawStateSaver::CAPACITY,
              "every state the font sets is put back");

Font::Font(IDirect3DDevice9* device, const D3DXFONT_DESCW& desc, std::unique_ptr<FontFace> face)
    : DeviceObject(device), m_Desc(desc), m_Face(std::move(face)), m_Atlas(PAGE_SIZE)
{
}

Font::~Font()
{
    // A slot can be null when a page's texture was never created or its creation failed.
    for (IDirect3DTexture9* texture : m_Textures)
        if (texture)
            texture->Release();
}

HRESULT Font::Create(IDirect3DDevice9* device, const D3DXFONT_DESCW& desc, ID3DXFont** font)
{
    const std::shared_ptr<FontLibrary> library = FontLibrary::Instance();
    if (!library)
        return E_FAIL;
    FONT_MATCH match;
    if (!library->Match(desc.FaceName, desc.Weight, desc.Italic != FALSE, match))
        return E_FAIL;
    // FontFace::Open refuses height 0, so the default replaces it here. The description keeps the
    // 0, and GetDescW reports what was asked for.
    std::unique_ptr<FontFace> face = FontFace::Open(library, match, desc.Height == 0 ? DEFAULT_HEIGHT : desc.Height);
    if (!face)
        return E_FAIL;
    *font = new Font(device, desc, std::move(face));
    return D3D_OK;
}

HRESULT Font::QueryInterface(REFIID riid, void** ppvObj)
{
    return QueryAmong(riid, ppvObj, {&IID_IUnknown, &IID_ID3DXFont});
}

HRESULT Font::GetDescW(D3DXFONT_DESCW* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    *pDesc = m_Desc;
    return D3D_OK;
}

BOOL Font::GetTextMetricsW(TEXTMETRICW* pTextMetrics)
{
    if (!pTextMetrics)
        return FALSE;
    TEXTMETRICW tm{};
    tm.tmAscent = m_Face->Ascent();
    tm.tmDescent = m_Face->Descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The part of the line height beyond the em: ascent 15, descent 4 and em height 16 give a
    // height of 19 and a leading of 3.
    tm.tmInternalLeading = tm.tmHeight - m_Face->EmHeight();
    tm.tmAveCharWidth = m_Face->AverageWidth();
    tm.tmMaxCharWidth = m_Face->MaxWidth();
    tm.tmWeight = static_cast<LONG>(m_Desc.Weight);
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = L' ';
    tm.tmLastChar = static_cast<WCHAR>(0xFFFD);
    tm.tmDefaultChar = static_cast<WCHAR>(0xFFFD);
    tm.tmBreakChar = L' ';
    tm.tmItalic = m_Desc.Italic ? 1 : 0;
    tm.tmCharSet = m_Desc.CharSet;
    *pTextMetrics = tm;
    return TRUE;
}

// Looks the glyph up and rasterises it on a miss.
const ATLAS_GLYPH* Font::Glyph(std::uint32_t codePoint)
{
    if (const ATLAS_GLYPH* glyph = m_Atlas.Find(codePoint))
        return glyph;
    GLYPH_BITMAP bitmap;
    // A glyph that cannot be rendered is stored as an empty one with no advance, so it is found
    // next time and not tried again.
    if (!m_Face->Render(codePoint, bitmap))
        bitmap = GLYPH_BITMAP{};
    return &m_Atlas.Add(codePoint, bitmap);
}

// Brings the textures up to date with the atlas, touching only pages with a non-empty dirty
// rectangle.
HRESULT Font::UploadPages()
{
    const std::vector<ATLAS_PAGE>& pages = m_Atlas.Pages();
    for (UINT index = 0; index < pages.size(); ++index) {
        const ATLAS_PAGE& page = pages[index];
        if (page.dirty.right <= page.dirty.left || page.dirty.bottom <= page.dirty.top)
            continue;
        if (m_Textures.size() <= index)
            m_Textures.resize(index + 1, nullptr);
        if (!m_Textures[index]) {
            const HRESULT hr = m_Device->CreateTexture(page.width, page.height, 1, 0, D3DFMT_A8R8G8B8,
                                                       D3DPOOL_MANAGED, &m_Textures[index], nullptr);
            if (FAILED(hr)) {
                // Leaves the slot null, so the next draw tries to create the texture again.
                m_Textures[index] = nullptr;
                return hr;
            }
        }
        const RECT& dirty = page.dirty;
        D3DLOCKED_RECT locked;
        HRESULT hr = m_Textures[index]->LockRect(0, &locked, &dirty, 0);
        if (FAILED(hr))
            return hr;
        CopyCoverage(page, dirty, static_cast<BYTE*>(locked.pBits), locked.Pitch);
        hr = m_Textures[index]->UnlockRect(0);
        if (FAILED(hr))
            return hr;
        // Marked clean only after the unlock succeeds. After an earlier failure the area stays
        // dirty and is uploaded on the next draw.
        m_Atlas.MarkClean(index);
    }
    return D3D_OK;
}

INT Font::DrawTextW(LPD3DXSPRITE, LPCWSTR pString, INT Count, LPRECT pRect, DWORD Format, D3DCOLOR Color)
{
    if (!pString)
        return 0;
    std::size_t length = 0;
    // A negative count means the string is null-terminated. Otherwise count is an upper limit and
    // a terminator still ends the text: count 5 on "ab" gives length 2.
    if (Count < 0)
        length = std::wcslen(pString);
    else
        while (length < static_cast<std::size_t>(Count) && pString[length] != L'\0')
            ++length;
    if (length == 0)
        return 0;
    const std::wstring_view text(pString, length);
    try {
        // This pass has to come before the layout, whose callback only looks glyphs up and never
        // rasterises. Control characters such as line breaks get no glyph.
        for (wchar_t c : text)
            if (c >= L' ')
                Glyph(static_cast<std::uint32_t>(c));
        const TEXT_LAYOUT layout =
            LayoutText(text, pRect, Format, m_Face->Ascent(), m_Face->Descent(),
                       [this](std::uint32_t codePoint) { return m_Atlas.Find(codePoint); });
        if (FAILED(UploadPages()))
            return 0;
        // With nothing to draw, the height is returned before any device state is touched.
        if (layout.quads.empty())
            return layout.height;

        DrawStateSaver states(m_Device);
        for (const TEXT_RENDER_STATE& r : TEXT_RENDER_STATES)
            states.SetRenderState(r.state, r.value);
        for (const TEXT_STAGE_STATE& t : TEXT_STAGE_STATES)
            states.SetTextureStageState(t.stage, t.type, t.value);
        for (const TEXT_SAMPLER_STATE& t : TEXT_SAMPLER_STATES)
            states.SetSamplerState(0, t.type, t.value);

        // DrawPrimitiveUP clears the stream 0 source, so this has to come before the first draw.
        states.KeepStream();
        const std::vector<ATLAS_PAGE>& pages = m_Atlas.Pages();
        for (UINT page = 0; page < pages.size(); ++page) {
            const UINT quads = CountTextQuads(layout, page);
            if (quads == 0)
                continue;
            // The buffer is a member, so its storage is reused from page to page and from call to
            // call.
            m_Vertices.resize(static_cast<std::size_t>(quads) * TEXT_QUAD_VERTICES);
            WriteTextVertices(layout, page, pages[page].width, pages[page].height, Color, m_Vertices.data());
            states.SetTextureAndFvf(m_Textures[page], TEXT_FVF);
            // A triangle list takes three vertices per triangle, hence the division.
            if (FAILED(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, quads * TEXT_QUAD_VERTICES / 3,
                                                 m_Vertices.data(), sizeof(TEXT_VERTEX))))
                return 0;
        }
        return layout.height;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

} // namespace d3dx

HRESULT WINAPI D3DXCreateFontW(LPDIRECT3DDEVICE9 pDevice, INT Height, UINT Width, UINT Weight, UINT MipLevels,
                               BOOL Italic, DWORD CharSet, DWORD OutputPrecision, DWORD Quality,
                               DWORD PitchAndFamily, LPCWSTR pFaceName, LPD3DXFONT* ppFont)
{
    if (ppFont)
        *ppFont = nullptr;
    if (!pDevice || !ppFont || Height < -d3dx::FontFace::MAX_HEIGHT || Height > d3dx::FontFace::MAX_HEIGHT)
        return D3DERR_INVALIDCALL;
    // Zeroed first, so the face name stays terminated when the copy below fills all but its last
    // character. With no name given it stays empty.
    D3DXFONT_DESCW desc{};
    desc.Height = Height;
    desc.Width = Width;
    desc.Weight = Weight;
    desc.MipLevels = MipLevels;
    desc.Italic = Italic;
    desc.CharSet = static_cast<BYTE>(CharSet);
    desc.OutputPrecision = static_cast<BYTE>(OutputPrecision);
    desc.Quality = static_cast<BYTE>(Quality);
    desc.PitchAndFamily = static_cast<BYTE>(PitchAndFamily);
    if (pFaceName)
        std::wcsncpy(desc.FaceName, pFaceName, LF_FACESIZE - 1);
    try {
        return d3dx::Font::Create(pDevice, desc, ppFont);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
