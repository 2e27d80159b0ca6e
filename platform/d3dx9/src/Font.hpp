// ID3DXFont over a FreeType face: glyphs are rasterised on first use into the
// atlas and drawn as textured quads in pre-transformed pixel coordinates.
#pragma once

#include <memory>
#include <vector>

#include <d3dx9.h>

#include "DeviceObject.hpp"
#include "FontFace.hpp"
#include "GlyphAtlas.hpp"
#include "TextDrawing.hpp"

namespace d3dx {

class Font final : public DeviceObject<ID3DXFont> {
public:
    static HRESULT Create(IDirect3DDevice9* device, const D3DXFONT_DESCW& desc, ID3DXFont** font);
    ~Font() override;

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObj) override;
    STDMETHOD(GetDescW)(D3DXFONT_DESCW* pDesc) override;
    STDMETHOD_(BOOL, GetTextMetricsW)(TEXTMETRICW* pTextMetrics) override;
    STDMETHOD_(INT, DrawTextW)(LPD3DXSPRITE pSprite, LPCWSTR pString, INT Count, LPRECT pRect, DWORD Format,
                               D3DCOLOR Color) override;
    // The glyph textures are in the managed pool: a reset keeps them.
    STDMETHOD(OnLostDevice)() override { return D3D_OK; }
    STDMETHOD(OnResetDevice)() override { return D3D_OK; }

private:
    static constexpr UINT PAGE_SIZE = 512;
    // The cell height of a font asked for with height 0, as the system's.
    static constexpr INT DEFAULT_HEIGHT = 16;

    Font(IDirect3DDevice9* device, const D3DXFONT_DESCW& desc, std::unique_ptr<FontFace> face);

    const ATLAS_GLYPH* Glyph(std::uint32_t codePoint);
    HRESULT UploadPages();

    D3DXFONT_DESCW m_Desc;
    std::unique_ptr<FontFace> m_Face;
    GlyphAtlas m_Atlas;
    std::vector<IDirect3DTexture9*> m_Textures;
    std::vector<TEXT_VERTEX> m_Vertices;
};

} // namespace d3dx
