/*
 * Collects world-space lines and triangles as flat vertex lists and sends each list to the device
 * in one call from system memory. The order is Clear with a camera, the Add methods, then Render,
 * which empties the lists whether or not it drew. Render draws no labels, so they must be read
 * through GetLabels and placed with GetLabelPosition before it runs.
 */
#include "game/engine/DebugOverlay.hpp"

#include "Common/MathMatrix.hpp"
#include "Common/MathVector.hpp"
#include "game/engine/Camera.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"

DebugOverlay* g_DebugOverlay = nullptr;

namespace {

const DWORD OVERLAY_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// The device reads the vertices as raw memory, so the struct must match the FVF: three floats and
// a 32-bit colour, 12 + 4 bytes.
static_assert(sizeof(DebugOverlay::Vertex) == 16);

DebugOverlay::Vertex At(const common::VEC3& p, D3DCOLOR color)
{
    return {p.x, p.y, p.z, color};
}

void SetTransform(D3DTRANSFORMSTATETYPE state, const common::MATRIX& m)
{
    // The cast relies on common::MATRIX having the memory layout of D3DMATRIX.
    frame::Dev->SetTransform(state, reinterpret_cast<const D3DMATRIX*>(&m));
}

} // namespace

void DebugOverlay::Clear(Camera* camera)
{
    m_Camera = camera;
    m_Triangles.clear();
    m_Lines.clear();
    m_Labels.clear();
}

void DebugOverlay::AddLine(const common::VEC3& start, const common::VEC3& end, D3DCOLOR color,
                           const std::wstring& label)
{
    m_Lines.push_back(At(start, color));
    m_Lines.push_back(At(end, color));
    if (!label.empty())
        m_Labels.push_back({(start + end) * 0.5f, color, label});
}

void DebugOverlay::AddBox(const common::AABB& box, D3DCOLOR color, const std::wstring& label)
{
    const common::VEC3& a = box.min;
    const common::VEC3& b = box.max;
    // Corners 0 to 3 go round at the lowest y and 4 to 7 repeat them at the highest, so upright k
    // joins corners k and k + 4.
    const common::VEC3 corners[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z},
                                     {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    // The bottom ring, the top ring and the four uprights.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) {
        m_Lines.push_back(At(corners[e[0]], color));
        m_Lines.push_back(At(corners[e[1]], color));
    }
    if (!label.empty())
        m_Labels.push_back({(a + b) * 0.5f, color, label});
}

void DebugOverlay::AddTriangle(const common::VEC3& a, const common::VEC3& b, const common::VEC3& c, D3DCOLOR color)
{
    m_Triangles.push_back(At(a, color));
    m_Triangles.push_back(At(b, color));
    m_Triangles.push_back(At(c, color));
}

void DebugOverlay::AddGlobalLine(const common::VEC3& start, const common::VEC3& end, D3DCOLOR color)
{
    // Call only while g_DebugOverlay is set; the pointer is used without a test.
    g_DebugOverlay->AddLine(start, end, color, std::wstring());
}

void DebugOverlay::AddGlobalBox(const common::AABB& box, D3DCOLOR color)
{
    g_DebugOverlay->AddBox(box, color, std::wstring());
}

void DebugOverlay::Render()
{
    if (m_Camera != nullptr && (!m_Triangles.empty() || !m_Lines.empty())) {
        IDirect3DDevice9* dev = frame::Dev;
        frame::RestoreDefaultState();
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Callers may give a triangle's corners in either winding, so culling is off.
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Stage 0 passes the vertex colour and alpha through; no texture takes part.
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        SetTransform(D3DTS_WORLD, common::MatrixIdentity());
        // The view must be fetched before the projection: GetViewMatrix rebuilds both,
        // GetProjectionMatrix only returns what is stored.
        SetTransform(D3DTS_VIEW, m_Camera->GetViewMatrix());
        SetTransform(D3DTS_PROJECTION, m_Camera->GetProjectionMatrix());
        dev->SetFVF(OVERLAY_FVF);
        if (!m_Triangles.empty()) {
            const auto count = static_cast<UINT>(m_Triangles.size() / 3);
            // The call takes a count of primitives, not vertices: 6 vertices are 2 triangles.
            dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count, m_Triangles.data(), sizeof(Vertex));
            ++frame::g_DrawCalls;
            frame::g_Triangles += count;
        }
        if (!m_Lines.empty()) {
            const auto count = static_cast<UINT>(m_Lines.size() / 2);
            dev->DrawPrimitiveUP(D3DPT_LINELIST, count, m_Lines.data(), sizeof(Vertex));
            ++frame::g_DrawCalls;
            // Lines go into the triangle statistic too, one for each line.
            frame::g_Triangles += count;
        }
    }
    m_Triangles.clear();
    m_Lines.clear();
    m_Labels.clear();
}

bool DebugOverlay::GetLabelPosition(Camera& camera, const common::VEC3& position, float& x, float& y)
{
    // Brings the camera's matrices up to date before the combined one is asked for.
    camera.GetViewMatrix();
    const common::VEC3 p = common::TransformCoord(position, camera.GetViewProjMatrix());
    // The negated form also refuses a depth that is not a number. Points off to the side of the
    // screen still pass; on false, x and y are left unchanged.
    if (!(p.z >= 0.0f && p.z <= 1.0f))
        return false;
    // Maps -1..1 to 0..width; y is flipped because 2D y grows downwards. At width 800, p.x = 0.5
    // gives 800 * 1.5 * 0.5 + 4 = 604.
    x = frame::Get2DWidth() * (p.x + 1.0f) * 0.5f + 4.0f;
    y = frame::Get2DHeight() * (1.0f - p.y) * 0.5f + 4.0f;
    return true;
}
