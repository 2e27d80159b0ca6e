// Lights and the material: the device's SetLight, LightEnable and
// SetMaterial on the state record, the render states of the light model, and
// what the pipeline tells OpenGL before a lit draw. Direct3D lights are in
// world space: OpenGL takes their positions with the view matrix loaded.
#include <algorithm>

#include "Device.hpp"
#include "DrawPipeline.hpp"
#include "RenderStateFunctions.hpp"

namespace d3d9 {
namespace {

// OpenGL guarantees at least eight fixed-function lights, so GL_LIGHT0 to GL_LIGHT7 exist without
// asking the driver.
constexpr std::size_t MaxActiveLights = 8;

// The light LightEnable switches on when SetLight never gave one: white,
// directional, down the z axis.
D3DLIGHT9 DefaultLight()
{
    // Value initialization leaves ambient, specular, position and the attenuations at zero.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
    return light;
}

void Color(GLfloat out[4], const D3DCOLORVALUE& c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Attenuation and the spot cone have no range in OpenGL: a light reaches
// beyond D3DLIGHT9::Range, and the cone falls off from the outer angle Phi.
void SetGlLight(GLenum id, const D3DLIGHT9& light)
{
    GLfloat c[4];
    Color(c, light.Ambient);
    g_Gl.Lightfv(id, GL_AMBIENT, c);
    Color(c, light.Diffuse);
    g_Gl.Lightfv(id, GL_DIFFUSE, c);
    Color(c, light.Specular);
    g_Gl.Lightfv(id, GL_SPECULAR, c);
    if (light.Type == D3DLIGHT_DIRECTIONAL) {
        // Direct3D's direction points from the light, OpenGL's position towards it.
        const GLfloat towards[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z, 0.0f};
        g_Gl.Lightfv(id, GL_POSITION, towards);
        // The same OpenGL light may have been a spot or a point light before, so its cone and
        // attenuation are set back; a cutoff of 180 means no cone.
        g_Gl.Lightf(id, GL_SPOT_CUTOFF, 180.0f);
        g_Gl.Lightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
        g_Gl.Lightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        g_Gl.Lightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
        return;
    }
    // The w of 1 makes the light positional. OpenGL transforms it by the modelview matrix current
    // at this call, which is why ApplyLights loads the view first.
    const GLfloat position[4] = {light.Position.x, light.Position.y, light.Position.z, 1.0f};
    g_Gl.Lightfv(id, GL_POSITION, position);
    g_Gl.Lightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation0);
    g_Gl.Lightf(id, GL_LINEAR_ATTENUATION, light.Attenuation1);
    g_Gl.Lightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
    if (light.Type == D3DLIGHT_SPOT) {
        const GLfloat direction[3] = {light.Direction.x, light.Direction.y, light.Direction.z};
        constexpr float Degrees = 57.29577951f;
        g_Gl.Lightfv(id, GL_SPOT_DIRECTION, direction);
        // Phi is the whole cone in radians, the cutoff half of it in degrees: a Phi of 1.5708
        // gives 45. OpenGL refuses cutoffs outside 0 to 90, other than 180, hence the clamp.
        g_Gl.Lightf(id, GL_SPOT_CUTOFF, std::clamp(light.Phi * 0.5f * Degrees, 0.0f, 90.0f));
        // OpenGL accepts exponents from 0 to 128 only.
        g_Gl.Lightf(id, GL_SPOT_EXPONENT, std::clamp(light.Falloff, 0.0f, 128.0f));
    } else {
        g_Gl.Lightf(id, GL_SPOT_CUTOFF, 180.0f);
    }
}

// A spot light needs 0 <= Theta <= Phi. A NaN in a compared field fails its comparison and so
// refuses the light; a directional light is accepted without looking at these fields.
bool ValidLight(const D3DLIGHT9& light)
{
    switch (light.Type) {
    case D3DLIGHT_DIRECTIONAL: return true;
    case D3DLIGHT_POINT: return light.Range >= 0.0f;
    case D3DLIGHT_SPOT: return light.Range >= 0.0f && light.Theta >= 0.0f && light.Phi >= light.Theta;
    default: return false;
    }
}

// The one material property OpenGL may take from the vertex colour: Direct3D
// takes a property from the diffuse vertex colour when its source is COLOR1.
GLenum ColorMaterialMode(const RenderStates& rs)
{
    // OpenGL tracks one mode at a time, and only ambient and diffuse share one. The tests
    // therefore set a priority: with both diffuse and specular from COLOR1, diffuse wins. 0 means
    // that no property is tracked.
    const bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool ambient = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
    if (diffuse && ambient)
        return GL_AMBIENT_AND_DIFFUSE;
    if (diffuse)
        return GL_DIFFUSE;
    if (ambient)
        return GL_AMBIENT;
    if (rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1)
        return GL_EMISSION;
    if (rs[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1)
        return GL_SPECULAR;
    return 0;
}

} // namespace

// This is the scene's global ambient light, which OpenGL adds apart from the ambient part of each
// light.
void Ambient(const RenderStates& rs)
{
    GLfloat c[4];
    ColorOf(rs[D3DRS_AMBIENT], c);
    g_Gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

void NormalizeNormals(const RenderStates& rs)
{
    if (rs[D3DRS_NORMALIZENORMALS])
        g_Gl.Enable(GL_NORMALIZE);
    else
        g_Gl.Disable(GL_NORMALIZE);
}

void LocalViewer(const RenderStates& rs)
{
    g_Gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
}

// Brings OpenGL's lighting up to date before a draw, doing only what the dirty flags ask for. The
// switches come first, because a change of colour tracking marks the material dirty, and the
// material is applied last.
void DrawPipeline::ApplyLighting(const D3D9_STATE& state)
{
    const RenderStates& rs = state.renderStates;
    if (m_Dirty[LightingDirty]) {
        m_Dirty.reset(LightingDirty);
        // Vertices that arrive already transformed are not lit, whatever D3DRS_LIGHTING says.
        const bool lit = rs[D3DRS_LIGHTING] != FALSE && !m_Layout.transformed;
        if (lit != m_Lighting) {
            if (lit)
                g_Gl.Enable(GL_LIGHTING);
            else
                g_Gl.Disable(GL_LIGHTING);
            m_Lighting = lit;
            m_CurrentNormalZero = false;
        }
        const GLenum mode = lit && rs[D3DRS_COLORVERTEX] && m_Layout.diffuse != NoElement ? ColorMaterialMode(rs) : 0;
        if (mode != m_ColorMaterial) {
            if (mode) {
                // The mode is set before the enable: enabling first would let the current colour
                // overwrite the property of the previous mode.
                g_Gl.ColorMaterial(GL_FRONT_AND_BACK, mode);
                g_Gl.Enable(GL_COLOR_MATERIAL);
            } else {
                g_Gl.Disable(GL_COLOR_MATERIAL);
            }
            // The tracked property keeps the last vertex colour: the material sets it back.
            m_Dirty.set(MaterialDirty);
            m_ColorMaterial = mode;
        }
    }
    // An unlit draw leaves the light and material flags set, so the next lit draw still picks up
    // the changes.
    if (!m_Lighting)
        return;
    if (m_Dirty[LightsDirty])
        ApplyLights(state);
    if (m_Dirty[MaterialDirty])
        ApplyMaterial(state);
}

// Packs the enabled lights into consecutive OpenGL lights from GL_LIGHT0: with only lights 3 and 7
// enabled, GL_LIGHT0 and GL_LIGHT1 are used. Enabled lights after the eighth are skipped.
void DrawPipeline::ApplyLights(const D3D9_STATE& state)
{
    m_Dirty.reset(LightsDirty);
    SelectMatrix(GL_MODELVIEW);
    // Direct3D's row-vector matrices lie in memory just as OpenGL's column-vector ones do, so no
    // transpose is needed.
    g_Gl.LoadMatrixf(&state.transforms[D3DTS_VIEW]._11);
    // The view alone now stands in the modelview matrix, so the flag must be set to have the
    // matrix for the vertices loaded again.
    m_Dirty.set(ModelViewDirty);
    std::size_t count = 0;
    for (const auto& [index, entry] : state.lights) {
        if (!entry.enabled || count == MaxActiveLights)
            continue;
        const GLenum id = static_cast<GLenum>(GL_LIGHT0 + count);
        SetGlLight(id, entry.light);
        g_Gl.Enable(id);
        ++count;
    }
    // Switches off what the last call used beyond the new count: going from three lights to one
    // disables GL_LIGHT1 and GL_LIGHT2.
    for (std::size_t i = count; i < m_LightCount; ++i)
        g_Gl.Disable(static_cast<GLenum>(GL_LIGHT0 + i));
    m_LightCount = count;
}

void DrawPipeline::ApplyMaterial(const D3D9_STATE& state)
{
    m_Dirty.reset(MaterialDirty);
    const D3DMATERIAL9& m = state.material;
    GLfloat c[4];
    Color(c, m.Ambient);
    g_Gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
    Color(c, m.Diffuse);
    g_Gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
    // Without D3DRS_SPECULARENABLE Direct3D adds no specular light at all.
    const bool specular = state.renderStates[D3DRS_SPECULARENABLE] != FALSE;
    // D3DRS_SPECULARENABLE is read only here, so a change of that state has to set MaterialDirty
    // to take effect.
    Color(c, specular ? m.Specular : D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f});
    g_Gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
    Color(c, m.Emissive);
    g_Gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    // OpenGL refuses a shininess outside 0 to 128, so a larger Power is cut to 128.
    g_Gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
}

// A new light starts disabled, while an existing one keeps its enabled flag and only has its
// values replaced. The pipeline is told only for an enabled light; a disabled one reaches OpenGL
// once LightEnable switches it on.
HRESULT Device::SetLight(DWORD Index, CONST D3DLIGHT9* pLight)
{
    if (!pLight || !ValidLight(*pLight))
        return D3DERR_INVALIDCALL;
    auto [entry, added] = m_State.lights.try_emplace(Index, D3D9_LIGHT{*pLight, false});
    if (!added)
        entry->second.light = *pLight;
    if (entry->second.enabled)
        m_Pipeline->LightsChanged();
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD Index, D3DLIGHT9* pLight)
{
    const auto entry = m_State.lights.find(Index);
    if (!pLight || entry == m_State.lights.end())
        return D3DERR_INVALIDCALL;
    *pLight = entry->second.light;
    return D3D_OK;
}

// An index not seen before gets the default light, even when Enable is FALSE, so GetLight succeeds
// for it afterwards. Repeating the current setting does not mark the lights dirty.
HRESULT Device::LightEnable(DWORD Index, BOOL Enable)
{
    auto entry = m_State.lights.try_emplace(Index, D3D9_LIGHT{DefaultLight(), false}).first;
    if (entry->second.enabled != (Enable != FALSE)) {
        entry->second.enabled = Enable != FALSE;
        m_Pipeline->LightsChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD Index, BOOL* pEnable)
{
    // An index that neither SetLight nor LightEnable has touched has no entry and is an invalid
    // call, not a disabled light.
    const auto entry = m_State.lights.find(Index);
    if (!pEnable || entry == m_State.lights.end())
        return D3DERR_INVALIDCALL;
    *pEnable = entry->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT Device::SetMaterial(CONST D3DMATERIAL9* pMaterial)
{
    if (!pMaterial)
        return D3DERR_INVALIDCALL;
    m_State.material = *pMaterial;
    m_Pipeline->MaterialChanged();
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* pMaterial)
{
    if (!pMaterial)
        return D3DERR_INVALIDCALL;
    *pMaterial = m_State.material;
    return D3D_OK;
}

} // namespace d3d9
