// What the font draws its glyphs with: the device states it sets and the
// pre-transformed, textured quads, two triangles each.
#pragma once

#include <d3d9.h>

#include "TextLayout.hpp"

namespace d3dx {

struct TEXT_VERTEX {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD TEXT_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct TEXT_RENDER_STATE {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
struct TEXT_STAGE_STATE {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
struct TEXT_SAMPLER_STATE {
    D3DSAMPLERSTATETYPE type;
    DWORD value;
};

// Alpha-blended, untested by depth, stencil and fog, texel colour times the
// vertex colour, texels picked unfiltered (glyphs sit on whole pixels).
inline constexpr TEXT_RENDER_STATE TEXT_RENDER_STATES[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_SCISSORTESTENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_LIGHTING, FALSE},
};
inline constexpr TEXT_STAGE_STATE TEXT_STAGE_STATES[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},
    {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};
// Of sampler 0.
inline constexpr TEXT_SAMPLER_STATE TEXT_SAMPLER_STATES[] = {
    {D3DSAMP_MINFILTER, D3DTEXF_POINT},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
};

constexpr UINT TEXT_QUAD_VERTICES = 6;

// How many of the layout's quads show the page.
UINT CountTextQuads(const TEXT_LAYOUT& layout, UINT page);

// The vertices of the page's quads, TEXT_QUAD_VERTICES each, for a page of
// width x height texels, in the colour.
void WriteTextVertices(const TEXT_LAYOUT& layout, UINT page, UINT width, UINT height, D3DCOLOR color,
                       TEXT_VERTEX* vertices);

// The texels of a page's rectangle: coverage becomes the alpha of white
// texels, so the vertex colour tints them.
void CopyCoverage(const ATLAS_PAGE& page, const RECT& rect, BYTE* bits, INT pitch);

} // namespace d3dx
