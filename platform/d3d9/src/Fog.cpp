// Fog: Direct3D's table (pixel) fog and vertex fog as OpenGL's fixed-function
// fog. Both use the same formulas on the eye-space depth: linear
// (end - d) / (end - start), exponential 1 / e^(d·density) and squared
// 1 / e^((d·density)²). Table fog is worked out per pixel; OpenGL's default
// fog coordinate is the eye-plane distance, as for Direct3D's w-based fog.
#include "RenderStateFunctions.hpp"

namespace d3d9 {
namespace {

GLint FogMode(DWORD mode)
{
    switch (mode) {
    case D3DFOG_EXP: return GL_EXP;
    case D3DFOG_EXP2: return GL_EXP2;
    default: return GL_LINEAR;
    }
}

} // namespace

// Fog needs a mode: table fog wins over vertex fog, as in Direct3D.
void FogEnable(const RenderStates& rs)
{
    const DWORD table = rs[D3DRS_FOGTABLEMODE];
    const DWORD vertex = rs[D3DRS_FOGVERTEXMODE];
    if (!rs[D3DRS_FOGENABLE] || (table == D3DFOG_NONE && vertex == D3DFOG_NONE)) {
        g_Gl.Disable(GL_FOG);
        return;
    }
    g_Gl.Fogi(GL_FOG_MODE, FogMode(table != D3DFOG_NONE ? table : vertex));
    g_Gl.Hint(GL_FOG_HINT, table != D3DFOG_NONE ? GL_NICEST : GL_FASTEST);
    g_Gl.Enable(GL_FOG);
}

// Direct3D ignores the alpha of the fog colour; OpenGL never fogs alpha.
void FogColor(const RenderStates& rs)
{
    GLfloat color[4];
    ColorOf(rs[D3DRS_FOGCOLOR], color);
    g_Gl.Fogfv(GL_FOG_COLOR, color);
}

void FogStart(const RenderStates& rs)
{
    g_Gl.Fogf(GL_FOG_START, FloatOf(rs[D3DRS_FOGSTART]));
}

void FogEnd(const RenderStates& rs)
{
    g_Gl.Fogf(GL_FOG_END, FloatOf(rs[D3DRS_FOGEND]));
}

void FogDensity(const RenderStates& rs)
{
    g_Gl.Fogf(GL_FOG_DENSITY, FloatOf(rs[D3DRS_FOGDENSITY]));
}

} // namespace d3d9
