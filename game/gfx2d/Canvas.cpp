/*
 * Draws sprites, plain rectangles and text in two dimensions through Direct3D 9. DrawRect turns a
 * rectangle into one or more quads, AddQuad cuts each to the current clip and appends it to a
 * batch, and DrawBatch sends the batch when it is full or the action ends. The alpha, offset and
 * clip stacks act on a quad when it is added, but the sprite is read when the batch is sent, so
 * waiting quads must be flushed before the sprite changes.
 */
#include "game/gfx2d/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"

namespace gfx2d {

Canvas* g_Canvas = nullptr;

namespace {

const wchar_t* const SOURCE = L"Canvas";

bool IsEmpty(const common::RECTF& r)
{
    // Zero width or height counts as empty, and so does a rectangle whose edges are the wrong way
    // round.
    return r.left >= r.right || r.top >= r.bottom;
}

// False when the two do not overlap; `out` is then undefined.
bool RectIntersect(common::RECTF& out, const common::RECTF& a, const common::RECTF& b)
{
    // Spans 0..10 and 5..20 give 5..10; the separate spans 0..10 and 20..30 give 20..10, which
    // IsEmpty recognises by its crossed edges.
    out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return !IsEmpty(out);
}

struct UV {
    float u, v;
};

// Corners top-left, top-right, bottom-left, bottom-right.
void ApplyFlags(UV (&c)[4], std::uint32_t flags)
{
    if (flags & FLAG_H) {
        std::swap(c[0].u, c[1].u);
        std::swap(c[2].u, c[3].u);
    }
    if (flags & FLAG_V) {
        std::swap(c[0].v, c[2].v);
        std::swap(c[1].v, c[3].v);
    }
    // Copied after the mirroring, so a turn acts on the mirrored corners. Of several turn flags
    // the first one tested wins: FLAG_CW, then FLAG_CCW, then FLAG_UD.
    const UV old[4] = {c[0], c[1], c[2], c[3]};
    if (flags & FLAG_CW) {
        // The top-left corner takes what was bottom-left and the top-right what was top-left,
        // which turns the picture a quarter clockwise.
        c[0] = old[2];
        c[1] = old[0];
        c[3] = old[1];
        c[2] = old[3];
    } else if (flags & FLAG_CCW) {
        c[0] = old[1];
        c[1] = old[3];
        c[3] = old[2];
        c[2] = old[0];
    } else if (flags & FLAG_UD) {
        // Opposite corners change places, which is a half turn.
        c[0] = old[3];
        c[3] = old[0];
        c[1] = old[2];
        c[2] = old[1];
    }
}

void SetQuad(Vertex (&quad)[4], const common::RECTF& r, D3DCOLOR color, const UV (&c)[4])
{
    quad[0] = {r.left, r.top, 1.0f, color, c[0].u, c[0].v};
    quad[1] = {r.right, r.top, 1.0f, color, c[1].u, c[1].v};
    quad[2] = {r.left, r.bottom, 1.0f, color, c[2].u, c[2].v};
    quad[3] = {r.right, r.bottom, 1.0f, color, c[3].u, c[3].v};
}

// A border is there when it has a frame and a size; a negative size is a fraction of the extent.
float BorderSize(std::uint32_t frame, float size, float extent)
{
    if (frame == FRAME_NONE || size == 0.0f)
        return 0.0f;
    // A size of -0.25 on an extent of 200 gives 50; a size of 8 stays 8.
    return size < 0.0f ? -size * extent : size;
}

// One tile of a part: 0 the whole extent, negative a fraction of it, never below one pixel.
float TileSize(float size, float extent, float unitsPerPixel)
{
    const float tile = size == 0.0f ? extent : size < 0.0f ? -size * extent : size;
    const float least = unitsPerPixel > 0.0f ? unitsPerPixel : 1.0f;
    // The lower limit bounds how many tiles a part can need. The comparison is false for a NaN
    // too, which therefore also ends at the least size.
    return tile >= least ? tile : least;
}

LONG ToPixel(float units, float scale)
{
    // Rounds halves upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where a bare
    // cast would cut towards zero.
    return static_cast<LONG>(std::floor(units * scale + 0.5f));
}

void Check(HRESULT hr, const wchar_t* message, int line)
{
    if (FAILED(hr))
        throw common::DirectXError(hr, message, SOURCE, line);
}

// Pops the part clip however the part's tiles end.
class ClipScope {
public:
    ClipScope(Canvas& canvas, const common::RECTF& rect) : m_Canvas(canvas) { m_Canvas.PushClipRect(rect); }
    ~ClipScope() { m_Canvas.PopClipRect(); }
    // A copy would pop the same clip a second time.
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& m_Canvas;
};

} // namespace

void Canvas::PopAlpha()
{
    // Calling pop_back on an empty vector is undefined, so a surplus pop is reported and otherwise
    // ignored.
    if (m_Alphas.empty())
        return ReportEmptyPop(m_ReportedAlphaPop, L"alpha");
    m_Alphas.pop_back();
}

void Canvas::PopOffset()
{
    if (m_Offsets.empty())
        return ReportEmptyPop(m_ReportedOffsetPop, L"offset");
    m_Offsets.pop_back();
}

void Canvas::PushClipRect(const common::RECTF& rect)
{
    // The rectangle arrives in the caller's coordinates and is stored with the offset added, so
    // later changes of the offset do not move it.
    const OFFSET o = CurrentOffset();
    common::RECTF r{rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y};
    // A nested clip can shrink the one in force but not widen it: 50..150 pushed inside 0..100
    // becomes 50..100.
    if (const common::RECTF* top = GetClipRect()) {
        common::RECTF cut;
        // No overlap is stored as an empty rectangle, not as the absence of a clip, so nothing
        // visible gets through while it is on top.
        r = RectIntersect(cut, r, *top) ? cut : common::RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    }
    m_ClipRects.push_back(r);
    // The flags and rectangles grow and shrink together, as GetClipRect reads the last element of
    // both.
    m_ClipFlags.push_back(true);
}

void Canvas::PopClipRect()
{
    if (m_ClipRects.empty())
        return ReportEmptyPop(m_ReportedClipPop, L"clip");
    m_ClipRects.pop_back();
    m_ClipFlags.pop_back();
}

const common::RECTF* Canvas::GetClipRect() const
{
    // The pointer leads into the vector, so it holds good just until the next push or pop.
    return !m_ClipRects.empty() && m_ClipFlags.back() ? &m_ClipRects.back() : nullptr;
}

void Canvas::ReportEmptyPop(bool& reported, const wchar_t* stack)
{
    if (reported || g_Log == nullptr)
        return;
    // Set once a message is really going to be written: with no log the flag stays clear, and a
    // later surplus pop can still be reported. Each stack has its own flag, so a pop repeated
    // every frame does not flood the log.
    reported = true;
    g_Log->Write(common::LOG_ERROR, std::wstring(L"gfx2d::Canvas: Pop of the empty ") + stack + L" stack ignored.");
}

void Canvas::BeginFrame()
{
    try {
        // The reset has to come first, or it could undo the states chosen below.
        frame::RestoreDefaultState();
        IDirect3DDevice9* dev = frame::Dev;
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        dev->SetTransform(D3DTS_PROJECTION, &frame::g_2DMatrix);
    } catch (common::Error& e) {
        e.AddLine(L"gfx2d::Canvas::BeginFrame", SOURCE, __LINE__);
        throw;
    }
}

void Canvas::SwitchAction(Action action)
{
    if (m_Action == action)
        return;
    // The old action must end while m_Action still names it, because EndAction looks there to
    // decide whether quads are waiting.
    EndAction();
    m_Action = action;
    BeginAction();
}

D3DCOLOR Canvas::ColorWithAlpha() const
{
    const float alpha = GetAlpha();
    // Limits alpha to 0..1; a NaN fails the comparison and becomes 0.
    const float a = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    // An alpha of 0.5 gives 127.5, cut to 127, in the top byte. The alpha byte held in m_Color is
    // replaced, not multiplied.
    return (m_Color & 0x00FFFFFF) | static_cast<D3DCOLOR>(a * 255.0f) << 24;
}

Canvas::OFFSET Canvas::CurrentOffset() const
{
    return m_Offsets.empty() ? OFFSET{0.0f, 0.0f} : m_Offsets.back();
}

void Canvas::DrawRect(const common::RECTF& rect, std::uint32_t frame)
{
    try {
        SwitchAction(ACTION_QUADS);
        const D3DCOLOR color = ColorWithAlpha();
        const OFFSET o = CurrentOffset();
        const common::RECTF moved{rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y};
        Vertex quad[4];
        // Without a sprite the rectangle is filled with the plain colour and the frame number is
        // not looked at, not even FRAME_NONE.
        if (m_Sprite == nullptr) {
            SetQuad(quad, moved, color, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
            AddQuad(quad, moved);
            return;
        }
        if (frame == FRAME_NONE)
            return;
        // Numbers below FRAME_COMPLEX, and FRAME_ALL, are a single picture; the others count
        // complex frames from FRAME_COMPLEX, so FRAME_COMPLEX + 2 is index 2.
        if (frame == FRAME_ALL || frame < FRAME_COMPLEX) {
            float uL, uR, vT, vB;
            if (!m_Sprite->GetFrameUV(frame, uL, uR, vT, vB))
                return;
            SetQuad(quad, moved, color, {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}});
            AddQuad(quad, moved);
            return;
        }
        // The rectangle is passed unmoved with the offset beside it, because the clip pushed for
        // each part adds the offset itself; a moved one would be shifted twice.
        if (const ComplexFrame* complex = m_Sprite->GetComplexFrame(frame - FRAME_COMPLEX))
            AddComplexFrame(rect, o, *complex);
    } catch (common::Error& e) {
        e.AddLine(L"gfx2d::Canvas::DrawRect", SOURCE, __LINE__);
        throw;
    }
}

// Cuts the rectangle into up to nine parts: sides, corners where two sides meet, and the centre in
// what remains. With borders of 8 on a 100 x 60 rectangle at the origin, the left side covers x
// 0..8, y 8..52 and the centre x 8..92, y 8..52. A missing border has size 0, so its neighbours
// reach to the edge.
void Canvas::AddComplexFrame(const common::RECTF& rect, OFFSET o, const ComplexFrame& f)
{
    const float L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const float lw = BorderSize(f.BorderFrames[BORDER_LEFT], f.BorderSizeX[BORDER_LEFT], R - L);
    const float rw = BorderSize(f.BorderFrames[BORDER_RIGHT], f.BorderSizeX[BORDER_RIGHT], R - L);
    const float th = BorderSize(f.BorderFrames[BORDER_TOP], f.BorderSizeY[BORDER_TOP], B - T);
    const float bh = BorderSize(f.BorderFrames[BORDER_BOTTOM], f.BorderSizeY[BORDER_BOTTOM], B - T);
    const bool left = lw != 0.0f, right = rw != 0.0f, top = th != 0.0f, bottom = bh != 0.0f;
    // Across its thickness a side gets a tile size of 0, one tile for the whole; along its length
    // the other border size sets the tile.
    const auto border = [&](int b, const common::RECTF& part, float tileWidth, float tileHeight) {
        AddSpriteFrame(part, o, f.BorderFrames[b], f.BorderFlags[b], tileWidth, tileHeight);
    };
    const auto corner = [&](int c, const common::RECTF& part) {
        AddSpriteFrame(part, o, f.CornerFrames[c], f.CornerFlags[c], 0.0f, 0.0f);
    };
    if (left)
        border(BORDER_LEFT, {L, T + th, L + lw, B - bh}, 0.0f, f.BorderSizeY[BORDER_LEFT]);
    if (right)
        border(BORDER_RIGHT, {R - rw, T + th, R, B - bh}, 0.0f, f.BorderSizeY[BORDER_RIGHT]);
    if (top)
        border(BORDER_TOP, {L + lw, T, R - rw, T + th}, f.BorderSizeX[BORDER_TOP], 0.0f);
    if (bottom)
        border(BORDER_BOTTOM, {L + lw, B - bh, R - rw, B}, f.BorderSizeX[BORDER_BOTTOM], 0.0f);
    if (left && top)
        corner(CORNER_LEFT_TOP, {L, T, L + lw, T + th});
    if (right && top)
        corner(CORNER_RIGHT_TOP, {R - rw, T, R, T + th});
    if (left && bottom)
        corner(CORNER_LEFT_BOTTOM, {L, B - bh, L + lw, B});
    if (right && bottom)
        corner(CORNER_RIGHT_BOTTOM, {R - rw, B - bh, R, B});
    // When the borders meet or cross, this part is empty and AddSpriteFrame returns without
    // drawing.
    AddSpriteFrame({L + lw, T + th, R - rw, B - bh}, o, f.CenterFrame, f.CenterFlags, f.CenterSizeX, f.CenterSizeY);
}

void Canvas::AddSpriteFrame(const common::RECTF& part, OFFSET o, std::uint32_t frame, std::uint32_t flags,
                            float tileWidth, float tileHeight)
{
    if (IsEmpty(part) || frame == FRAME_NONE)
        return;
    float uL, uR, vT, vB;
    if (!m_Sprite->GetFrameUV(frame, uL, uR, vT, vB))
        return;
    UV corners[4] = {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}};
    ApplyFlags(corners, flags);
    const D3DCOLOR color = ColorWithAlpha();

    // The last tile of a row or column may reach past the part; this clip makes AddQuad cut it,
    // texture coordinates included. It takes the unmoved part because PushClipRect adds the
    // offset.
    const ClipScope clip(*this, part);
    const common::RECTF d{part.left + o.x, part.top + o.y, part.right + o.x, part.bottom + o.y};
    const float w = TileSize(tileWidth, d.right - d.left, frame::g_2DInvScaleX);
    const float h = TileSize(tileHeight, d.bottom - d.top, frame::g_2DInvScaleY);
    // Tiles are placed by count, not by adding steps, so a step lost to rounding cannot stall the walk.
    Vertex quad[4];
    // A part 25 wide with tiles of 10 starts them at 0, 10 and 20, and the last is cut at 25. The
    // negated comparisons also end the loops if a coordinate is NaN.
    for (std::uint64_t row = 0;; ++row) {
        const float y = d.top + static_cast<float>(row) * h;
        if (!(y < d.bottom))
            break;
        for (std::uint64_t column = 0;; ++column) {
            const float x = d.left + static_cast<float>(column) * w;
            if (!(x < d.right))
                break;
            const common::RECTF tile{x, y, x + w, y + h};
            SetQuad(quad, tile, color, corners);
            AddQuad(quad, tile);
        }
    }
}

void Canvas::AddQuad(Vertex (&quad)[4], const common::RECTF& q)
{
    if (const common::RECTF* clip = GetClipRect()) {
        const common::RECTF& k = *clip;
        // A cheap test for quads wholly outside. Those that just touch the clip pass it and are
        // dropped by the intersection below, having no area in common.
        if (k.right < q.left || k.left > q.right || k.bottom < q.top || k.top > q.bottom)
            return;
        const bool inside = k.left <= q.left && q.right <= k.right && k.top <= q.top && q.bottom <= k.bottom;
        if (!inside) {
            common::RECTF cut;
            if (!RectIntersect(cut, k, q))
                return;
            // The affine map from position to texture coordinates the top-left,
            // top-right and bottom-left vertices give.
            const Vertex &a = quad[0], &b = quad[1], &c = quad[2];
            const float bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
            const float det = bx * cy - by * cx;
            // A quad without area has no map from position to texture, and the divisions below
            // would be by zero.
            if (det == 0.0f)
                return;
            const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = c.u - a.u, dv2 = c.v - a.v;
            // For a 10 x 10 quad at the origin with u running 0..1 from left to right, det is 100,
            // ux is 0.1 and uy is 0, so a cut at x = 4 gets u = 0.4. Both slopes are needed
            // because in a turned picture u changes with y.
            const float ux = (du1 * cy - du2 * by) / det, uy = (du2 * bx - du1 * cx) / det;
            const float vx = (dv1 * cy - dv2 * by) / det, vy = (dv2 * bx - dv1 * cx) / det;
            // A copy, since a refers to quad[0], which the first call of place overwrites while
            // the later ones still need the old corner.
            const Vertex origin = a;
            const auto place = [&](Vertex& vertex, float x, float y) {
                vertex.x = x;
                vertex.y = y;
                vertex.u = origin.u + ux * (x - origin.x) + uy * (y - origin.y);
                vertex.v = origin.v + vx * (x - origin.x) + vy * (y - origin.y);
            };
            place(quad[0], cut.left, cut.top);
            place(quad[1], cut.right, cut.top);
            place(quad[2], cut.left, cut.bottom);
            place(quad[3], cut.right, cut.bottom);
        }
    }
    // Must come before base is taken: DrawBatch empties the vertices, and the indices count from
    // the start of the batch.
    if (m_QuadCount >= MAX_BATCH_QUADS)
        DrawBatch();
    const auto base = static_cast<std::uint16_t>(m_Vertices.size());
    m_Vertices.insert(m_Vertices.end(), quad, quad + 4);
    // Two triangles share the diagonal from top-right to bottom-left. The second quad of a batch
    // has base 4 and the indices 4, 5, 6 and 6, 5, 7.
    m_Indices.insert(m_Indices.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                       static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                       static_cast<std::uint16_t>(base + 3)});
    ++m_QuadCount;
}

void Canvas::EndAction()
{
    // Text is drawn at once by DrawText_, so quads are the one action with something left to send.
    if (m_Action != ACTION_QUADS || m_QuadCount == 0)
        return;
    try {
        DrawBatch();
    } catch (common::Error& e) {
        e.AddLine(L"gfx2d::Canvas::EndAction", SOURCE, __LINE__);
        throw;
    }
}

void Canvas::DrawBatch()
{
    // The destructor empties the batch even when the draw throws, so quads that failed are not
    // sent again with the next ones.
    struct Clear {
        Canvas& canvas;
        ~Clear() { canvas.DropBatch(); }
    } clear{*this};
    IDirect3DDevice9* dev = frame::Dev;
    // With culling off the triangles show whichever way round their corners run.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    if (m_Sprite == nullptr) {
        // The colour comes from the vertices alone, so the texture coordinates of a plain
        // rectangle have no effect.
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    } else {
        res::D3dTexture* texture = m_Sprite->GetTexture();
        // Loaded before its Direct3D texture is fetched and bound below.
        texture->Load();
        // Texture and vertex colour are multiplied: opaque white shows the sprite unchanged, and a
        // lower vertex alpha fades it.
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        dev->SetTexture(0, texture->GetTexture());
        dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    dev->SetFVF(VERTEX_FVF);
    // Three quads make 6 triangles from 12 vertices and 18 indices.
    const UINT primitives = 2 * m_QuadCount;
    Check(dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(m_Vertices.size()), primitives,
                                      m_Indices.data(), D3DFMT_INDEX16, m_Vertices.data(), sizeof(Vertex)),
          L"Cannot draw sprites.", __LINE__);
    // Counted after the check, so a failed draw does not enter the statistics.
    ++frame::g_DrawCalls;
    frame::g_Triangles += primitives;
}

void Canvas::DropBatch()
{
    // Clearing a vector keeps its memory, which the next batch fills again.
    m_Vertices.clear();
    m_Indices.clear();
    m_QuadCount = 0;
}

void Canvas::DrawText_(const common::RECTF& rect, unsigned long format, const wchar_t* text, unsigned int length)
{
    if (m_Font == nullptr)
        return;
    try {
        m_Font->Load();
        // Leaving the quad action sends the waiting quads first, so the text lands on top of what
        // was drawn before it.
        SwitchAction(ACTION_TEXT);
        const D3DCOLOR color = ColorWithAlpha();
        const OFFSET o = CurrentOffset();
        // The font draws in whole pixels, so units are scaled and rounded: 10.5 units at a scale
        // of 2 become pixel 21.
        RECT pixels{ToPixel(rect.left + o.x, frame::g_2DScaleX), ToPixel(rect.top + o.y, frame::g_2DScaleY),
                    ToPixel(rect.right + o.x, frame::g_2DScaleX), ToPixel(rect.bottom + o.y, frame::g_2DScaleY)};
        // Rounding can bring both edges to the same pixel; the rectangle is then widened to one
        // pixel, and likewise in height.
        if (pixels.right <= pixels.left)
            pixels.right = pixels.left + 1;
        if (pixels.bottom <= pixels.top)
            pixels.bottom = pixels.top + 1;
        // The font answers 0 both for a failure and for no text at all.
        if (text == nullptr || length == 0 || text[0] == L'\0')
            return;
        ID3DXFont* font = m_Font->GetFont();
        // A lost device has released the font until its reset.
        if (font == nullptr)
            return;
        if (font->DrawTextW(nullptr, text, static_cast<INT>(length), &pixels, format, color) == 0)
            throw common::DirectXError(E_FAIL, L"ID3DXFont::DrawText failed.", SOURCE, __LINE__);
    } catch (common::Error& e) {
        e.AddLine(L"gfx2d::Canvas::DrawText_", SOURCE, __LINE__);
        throw;
    }
}

} // namespace gfx2d
