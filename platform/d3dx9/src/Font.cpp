#include "Font.hpp"

#include <cstring>
#include <cwchar>
#include <new>

#include "DrawStateSaver.hpp"
#include "TextLayout.hpp"

namespace d3dx {

Font::Font(IDirect3DDevice9* device, const D3DXFONT_DESCW& desc, std::unique_ptr<FontFace> face)
    : DeviceObject(device), m_Desc(desc), m_Face(std::move(face)), m_Atlas(PAGE_SIZE)
{
}

Font::~Font()
{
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

const ATLAS_GLYPH* Font::Glyph(std::uint32_t codePoint)
{
    if (const ATLAS_GLYPH* glyph = m_Atlas.Find(codePoint))
        return glyph;
    GLYPH_BITMAP bitmap;
    if (!m_Face->Render(codePoint, bitmap))
        bitmap = GLYPH_BITMAP{};
    return &m_Atlas.Add(codePoint, bitmap);
}

// Coverage becomes the alpha of white texels, so the vertex colour tints them.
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
                m_Textures[index] = nullptr;
                return hr;
            }
        }
        const RECT& dirty = page.dirty;
        D3DLOCKED_RECT locked;
        HRESULT hr = m_Textures[index]->LockRect(0, &locked, &dirty, 0);
        if (FAILED(hr))
            return hr;
        for (LONG y = dirty.top; y < dirty.bottom; ++y) {
            BYTE* row = static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y - dirty.top) * locked.Pitch;
            const BYTE* coverage = page.coverage.data() + static_cast<std::size_t>(y) * page.width;
            for (LONG x = dirty.left; x < dirty.right; ++x) {
                const std::uint32_t texel = static_cast<std::uint32_t>(coverage[x]) << 24 | 0x00FFFFFF;
                std::memcpy(row + 4 * (x - dirty.left), &texel, 4);
            }
        }
        hr = m_Textures[index]->UnlockRect(0);
        if (FAILED(hr))
            return hr;
        m_Atlas.MarkClean(index);
    }
    return D3D_OK;
}

INT Font::DrawTextW(LPD3DXSPRITE, LPCWSTR pString, INT Count, LPRECT pRect, DWORD Format, D3DCOLOR Color)
{
    if (!pString)
        return 0;
    std::size_t length = 0;
    if (Count < 0)
        length = std::wcslen(pString);
    else
        while (length < static_cast<std::size_t>(Count) && pString[length] != L'\0')
            ++length;
    if (length == 0)
        return 0;
    const std::wstring_view text(pString, length);
    try {
        for (wchar_t c : text)
            if (c >= L' ')
                Glyph(static_cast<std::uint32_t>(c));
        const TEXT_LAYOUT layout =
            LayoutText(text, pRect, Format, m_Face->Ascent(), m_Face->Descent(),
                       [this](std::uint32_t codePoint) { return m_Atlas.Find(codePoint); });
        if (FAILED(UploadPages()))
            return 0;
        if (layout.quads.empty())
            return layout.height;

        DrawStateSaver states(m_Device);
        states.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        states.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        states.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        states.SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        states.SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
        states.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        states.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        states.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        states.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        states.SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        states.SetRenderState(D3DRS_FOGENABLE, FALSE);
        states.SetRenderState(D3DRS_STENCILENABLE, FALSE);
        states.SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
        states.SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        states.SetRenderState(D3DRS_LIGHTING, FALSE);
        states.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        states.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        states.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        states.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        states.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        states.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        states.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        states.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        states.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        states.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        states.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        states.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        states.SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        states.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        states.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

        const std::vector<ATLAS_PAGE>& pages = m_Atlas.Pages();
        for (UINT page = 0; page < pages.size(); ++page) {
            // Direct3D 9 puts pixel centres on whole coordinates.
            const float du = 1.0f / pages[page].width, dv = 1.0f / pages[page].height;
            m_Vertices.clear();
            for (const TEXT_QUAD& q : layout.quads) {
                if (q.page != page)
                    continue;
                const FONT_VERTEX tl{q.left - 0.5f, q.top - 0.5f, 0, 1, Color, q.texLeft * du, q.texTop * dv};
                const FONT_VERTEX tr{q.right - 0.5f, q.top - 0.5f, 0, 1, Color, q.texRight * du, q.texTop * dv};
                const FONT_VERTEX bl{q.left - 0.5f, q.bottom - 0.5f, 0, 1, Color, q.texLeft * du, q.texBottom * dv};
                const FONT_VERTEX br{q.right - 0.5f, q.bottom - 0.5f, 0, 1, Color, q.texRight * du,
                                     q.texBottom * dv};
                m_Vertices.insert(m_Vertices.end(), {tl, tr, bl, bl, tr, br});
            }
            if (m_Vertices.empty())
                continue;
            states.SetTextureAndFvf(m_Textures[page], FONT_FVF);
            if (FAILED(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(m_Vertices.size() / 3),
                                                 m_Vertices.data(), sizeof(FONT_VERTEX))))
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
