/*
 * Turns laid-out glyph quads into vertices and atlas coverage into texels. CountTextQuads and
 * WriteTextVertices apply the same page test, so a count taken from the same layout times
 * TEXT_QUAD_VERTICES is the room the writer needs; it does no bounds check of its own.
 */
#include "TextDrawing.hpp"

#include <cstring>

namespace d3dx {

UINT CountTextQuads(const TEXT_LAYOUT& layout, UINT page)
{
    UINT count = 0;
    for (const TEXT_QUAD& q : layout.quads)
        count += q.page == page ? 1 : 0;
    return count;
}

void WriteTextVertices(const TEXT_LAYOUT& layout, UINT page, UINT width, UINT height, D3DCOLOR color,
                       TEXT_VERTEX* vertices)
{
    // Direct3D 9 puts pixel centres on whole coordinates.
    const float du = 1.0f / width, dv = 1.0f / height;
    for (const TEXT_QUAD& q : layout.quads) {
        if (q.page != page)
            continue;
        // The half-pixel shift lines texels up with pixels: a quad from 10 to 18 becomes 9.5 to
        // 17.5 and covers pixels 10 to 17, one texel each.
        const TEXT_VERTEX tl{q.left - 0.5f, q.top - 0.5f, 0, 1, color, q.texLeft * du, q.texTop * dv};
        const TEXT_VERTEX tr{q.right - 0.5f, q.top - 0.5f, 0, 1, color, q.texRight * du, q.texTop * dv};
        const TEXT_VERTEX bl{q.left - 0.5f, q.bottom - 0.5f, 0, 1, color, q.texLeft * du, q.texBottom * dv};
        const TEXT_VERTEX br{q.right - 0.5f, q.bottom - 0.5f, 0, 1, color, q.texRight * du, q.texBottom * dv};
        *vertices++ = tl;
        *vertices++ = tr;
        *vertices++ = bl;
        *vertices++ = bl;
        *vertices++ = tr;
        *vertices++ = br;
    }
}

void CopyCoverage(const ATLAS_PAGE& page, const RECT& rect, BYTE* bits, INT pitch)
{
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        // bits starts at the rectangle's top left corner, while coverage is indexed from the
        // page's.
        BYTE* row = bits + static_cast<std::ptrdiff_t>(y - rect.top) * pitch;
        const BYTE* coverage = page.coverage.data() + static_cast<std::size_t>(y) * page.width;
        for (LONG x = rect.left; x < rect.right; ++x) {
            const std::uint32_t texel = static_cast<std::uint32_t>(coverage[x]) << 24 | 0x00FFFFFF;
            std::memcpy(row + 4 * (x - rect.left), &texel, 4);
        }
    }
}

} // namespace d3dx
