// Points: their size from D3DRS_POINTSIZE or the vertex (D3DFVF_PSIZE),
// scaled with the eye distance under D3DRS_POINTSCALEENABLE as Direct3D
// scales it (with the viewport height), clamped to POINTSIZE_MIN..MAX and the
// device's largest point; and sprites, whose texture coordinates run from
// (0, 0) at the top left to (1, 1) at the bottom right.
#include <algorithm>

#include "DrawPipeline.hpp"
#include "RenderStateFunctions.hpp"

namespace d3d9 {
namespace {

// D3DCAPS9::MaxPointSize of the device.
constexpr float MaxPointSize = 64.0f;

} // namespace

void DrawPipeline::ApplyPoints(const D3D9_STATE& state, D3DPRIMITIVETYPE type)
{
    const auto& rs = state.renderStates;
    const bool points = type == D3DPT_POINTLIST;
    const bool scaled = rs[D3DRS_POINTSCALEENABLE] != FALSE && !m_Layout.transformed;
    const float size = FloatOf(rs[D3DRS_POINTSIZE]);
    const float minimum = std::max(FloatOf(rs[D3DRS_POINTSIZE_MIN]), 0.0f);
    const float maximum = std::clamp(FloatOf(rs[D3DRS_POINTSIZE_MAX]), minimum, MaxPointSize);
    bool program = points && (m_Layout.pointSize != NoElement || scaled);
    if (program) {
        const POINT_SIZING sizing{scaled,
                                  static_cast<float>(state.viewport.Height),
                                  FloatOf(rs[D3DRS_POINTSCALE_A]),
                                  FloatOf(rs[D3DRS_POINTSCALE_B]),
                                  FloatOf(rs[D3DRS_POINTSCALE_C]),
                                  minimum,
                                  maximum};
        program = m_Points.Use(sizing);
        if (program && m_Layout.pointSize == NoElement)
            g_Gl.VertexAttrib1f(PointSizeAttribute, size);
    } else if (m_ProgramPoints) {
        g_Gl.UseProgram(0);
    }
    m_ProgramPoints = program;
    // Left on, the driver's texturing of later triangles takes sprite
    // coordinates and samples their smallest levels: sprites stay on for points only.
    const bool sprites = points && rs[D3DRS_POINTSPRITEENABLE] != FALSE;
    if (sprites != m_Sprites) {
        if (sprites)
            g_Gl.Enable(GL_POINT_SPRITE);
        else
            g_Gl.Disable(GL_POINT_SPRITE);
        m_Sprites = sprites;
    }
    if (!points)
        return;
    const float fixedSize = std::clamp(size, minimum, maximum);
    if (!program && fixedSize != m_PointSize) {
        g_Gl.PointSize(fixedSize);
        m_PointSize = fixedSize;
    }
}

} // namespace d3d9
