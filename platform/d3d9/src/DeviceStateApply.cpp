// The device's states: the Set and Get calls on the shadow state, and one small
// function per render state mapping its Direct3D value to OpenGL. States that
// depend on the draw (lighting, texture factor, points) are settled by the
// pipeline when it draws; states without a function are kept in the shadow only.
#include <array>
#include <cstring>

#include "Device.hpp"
#include "DrawPipeline.hpp"
#include "RenderStateFunctions.hpp"
#include "Surface.hpp"

namespace d3d9 {
namespace {

using StateFunction = void (*)(const RenderStates&);

// SetRenderState stores values without checking them, so the default case serves D3DCMP_ALWAYS and
// also any number that is no comparison, such as 0. The three mappings below have a default for
// the same reason.
GLenum CompareFunction(DWORD value)
{
    switch (value) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// The names cross over: Direct3D's INCRSAT clamps, as GL_INCR does, while its INCR wraps, as
// GL_INCR_WRAP does. With 8 stencil bits, 255 stays 255 under INCRSAT and becomes 0 under INCR;
// the decrements differ in the same way at 0.
GLenum StencilOperation(DWORD value)
{
    switch (value) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

// The default case serves D3DBLEND_ONE. The two "both" factors have no case here, because
// BlendFunc replaces them before it asks for the source and destination factors. The constant
// colour factors use the colour that BlendFactorColor sets.
GLenum BlendFactor(DWORD value)
{
    switch (value) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    case D3DBLEND_SRCCOLOR2: return GL_SRC1_COLOR;
    case D3DBLEND_INVSRCCOLOR2: return GL_ONE_MINUS_SRC1_COLOR;
    default: return GL_ONE;
    }
}

// The order of subtraction agrees in both libraries: SUBTRACT is source minus destination,
// REVSUBTRACT destination minus source.
GLenum BlendEquation(DWORD value)
{
    switch (value) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

void Enable(GLenum capability, bool on)
{
    if (on)
        g_Gl.Enable(capability);
    else
        g_Gl.Disable(capability);
}

// Any value but D3DZB_FALSE turns the test on, D3DZB_USEW included. With GL_DEPTH_TEST off, OpenGL
// writes no depth either, whatever ZWriteEnable has set.
void ZEnable(const RenderStates& rs)
{
    Enable(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != D3DZB_FALSE);
}

// In OpenGL the depth mask also limits glClear, as the colour and stencil write masks do, so code
// that clears has to reckon with the masks set by these functions.
void ZWriteEnable(const RenderStates& rs)
{
    g_Gl.DepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
}

void ZFunc(const RenderStates& rs)
{
    g_Gl.DepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
}

void ColorWriteEnable(const RenderStates& rs)
{
    // One bit per channel, alpha being the highest of the four: 0x0F writes all of them, while
    // 0x07 writes red, green and blue and leaves the target's alpha alone.
    const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
    g_Gl.ColorMask((mask & D3DCOLORWRITEENABLE_RED) ? GL_TRUE : GL_FALSE,
                   (mask & D3DCOLORWRITEENABLE_GREEN) ? GL_TRUE : GL_FALSE,
                   (mask & D3DCOLORWRITEENABLE_BLUE) ? GL_TRUE : GL_FALSE,
                   (mask & D3DCOLORWRITEENABLE_ALPHA) ? GL_TRUE : GL_FALSE);
}

void ScissorTestEnable(const RenderStates& rs)
{
    Enable(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != FALSE);
}

void StencilEnable(const RenderStates& rs)
{
    Enable(GL_STENCIL_TEST, rs[D3DRS_STENCILENABLE] != FALSE);
}

// Front faces are clockwise (glFrontFace(GL_CW)); the CCW states are the back's.
void StencilFunc(const RenderStates& rs)
{
    // With the two-sided mode off, the back faces get the front's function, because OpenGL keeps
    // separate settings for each side. The reference and the mask are common to both sides in
    // either mode.
    const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != FALSE;
    const GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF]);
    const GLuint mask = rs[D3DRS_STENCILMASK];
    g_Gl.StencilFuncSeparate(GL_FRONT, CompareFunction(rs[D3DRS_STENCILFUNC]), ref, mask);
    g_Gl.StencilFuncSeparate(GL_BACK, CompareFunction(rs[twoSided ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]), ref,
                             mask);
}

// glStencilOpSeparate takes its operations in the order stencil fail, depth fail, pass. The back's
// three come from the CCW states only in two-sided mode; otherwise they repeat the front's.
void StencilOp(const RenderStates& rs)
{
    const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != FALSE;
    g_Gl.StencilOpSeparate(GL_FRONT, StencilOperation(rs[D3DRS_STENCILFAIL]), StencilOperation(rs[D3DRS_STENCILZFAIL]),
                           StencilOperation(rs[D3DRS_STENCILPASS]));
    g_Gl.StencilOpSeparate(GL_BACK, StencilOperation(rs[twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
                           StencilOperation(rs[twoSided ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
                           StencilOperation(rs[twoSided ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
}

// The mode decides which states the back faces use for the comparison and for the operations, so a
// change has to send both again.
void TwoSidedStencil(const RenderStates& rs)
{
    StencilFunc(rs);
    StencilOp(rs);
}

// glStencilMask sets the front and the back together, which suits Direct3D's single write mask.
void StencilWriteMask(const RenderStates& rs)
{
    g_Gl.StencilMask(rs[D3DRS_STENCILWRITEMASK]);
}

void AlphaBlendEnable(const RenderStates& rs)
{
    Enable(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != FALSE);
}

void BlendFunc(const RenderStates& rs)
{
    DWORD src = rs[D3DRS_SRCBLEND];
    DWORD dst = rs[D3DRS_DESTBLEND];
    // The "both" factors set the destination too, whatever it says.
    if (src == D3DBLEND_BOTHSRCALPHA) {
        src = D3DBLEND_SRCALPHA;
        dst = D3DBLEND_INVSRCALPHA;
    } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        src = D3DBLEND_INVSRCALPHA;
        dst = D3DBLEND_SRCALPHA;
    }
    // Without separate alpha blending, alpha uses the colour factors as resolved above. With
    // D3DBLEND_BOTHSRCALPHA, that gives source alpha and one minus source alpha for colour and
    // alpha alike.
    const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    g_Gl.BlendFuncSeparate(BlendFactor(src), BlendFactor(dst), BlendFactor(separate ? rs[D3DRS_SRCBLENDALPHA] : src),
                           BlendFactor(separate ? rs[D3DRS_DESTBLENDALPHA] : dst));
}

// The colour operation also serves alpha until separate alpha blending is on; D3DRS_BLENDOPALPHA
// has no effect before that.
void BlendOp(const RenderStates& rs)
{
    const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    g_Gl.BlendEquationSeparate(BlendEquation(rs[D3DRS_BLENDOP]),
                               BlendEquation(rs[separate ? D3DRS_BLENDOPALPHA : D3DRS_BLENDOP]));
}

// The switch chooses the alpha half of both the factors and the equation, so both are sent again.
void SeparateAlphaBlend(const RenderStates& rs)
{
    BlendFunc(rs);
    BlendOp(rs);
}

void BlendFactorColor(const RenderStates& rs)
{
    GLfloat c[4];
    ColorOf(rs[D3DRS_BLENDFACTOR], c);
    g_Gl.BlendColor(c[0], c[1], c[2], c[3]);
}

// Clockwise faces are the front here, so D3DCULL_CW drops GL_FRONT and D3DCULL_CCW drops GL_BACK.
// With D3DCULL_NONE the face is still set, but has no effect while culling is disabled.
void CullMode(const RenderStates& rs)
{
    const DWORD mode = rs[D3DRS_CULLMODE];
    Enable(GL_CULL_FACE, mode != D3DCULL_NONE);
    g_Gl.CullFace(mode == D3DCULL_CW ? GL_FRONT : GL_BACK);
}

void FillMode(const RenderStates& rs)
{
    const DWORD mode = rs[D3DRS_FILLMODE];
    g_Gl.PolygonMode(GL_FRONT_AND_BACK, mode == D3DFILL_POINT ? GL_POINT : mode == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
}

// Only D3DSHADE_FLAT is flat; every other value is drawn smooth.
void ShadeMode(const RenderStates& rs)
{
    g_Gl.ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
}

void DitherEnable(const RenderStates& rs)
{
    Enable(GL_DITHER, rs[D3DRS_DITHERENABLE] != FALSE);
}

void AlphaTestEnable(const RenderStates& rs)
{
    Enable(GL_ALPHA_TEST, rs[D3DRS_ALPHATESTENABLE] != FALSE);
}

// D3DRS_ALPHAREF is on the 0-255 scale of a D3DCOLOR's alpha.
void AlphaFunc(const RenderStates& rs)
{
    // Only the low byte counts: 0x80 and 0x180 both give 128 / 255, about 0.502.
    g_Gl.AlphaFunc(CompareFunction(rs[D3DRS_ALPHAFUNC]), static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
}

// The table from a render state to its function, built once on the first call. A function that
// reads several states must be entered under each of them: if D3DRS_STENCILREF lacked its entry, a
// new reference value would never be queued for OpenGL.
const std::array<StateFunction, RenderStateCount>& StateFunctions()
{
    static const std::array<StateFunction, RenderStateCount> functions = [] {
        // The braces make all entries null, and null marks a state that has no function.
        std::array<StateFunction, RenderStateCount> f{};
        f[D3DRS_ZENABLE] = ZEnable;
        f[D3DRS_ZWRITEENABLE] = ZWriteEnable;
        f[D3DRS_ZFUNC] = ZFunc;
        f[D3DRS_COLORWRITEENABLE] = ColorWriteEnable;
        f[D3DRS_SCISSORTESTENABLE] = ScissorTestEnable;
        f[D3DRS_STENCILENABLE] = StencilEnable;
        f[D3DRS_STENCILFUNC] = StencilFunc;
        f[D3DRS_STENCILREF] = StencilFunc;
        f[D3DRS_STENCILMASK] = StencilFunc;
        f[D3DRS_CCW_STENCILFUNC] = StencilFunc;
        f[D3DRS_STENCILFAIL] = StencilOp;
        f[D3DRS_STENCILZFAIL] = StencilOp;
        f[D3DRS_STENCILPASS] = StencilOp;
        f[D3DRS_CCW_STENCILFAIL] = StencilOp;
        f[D3DRS_CCW_STENCILZFAIL] = StencilOp;
        f[D3DRS_CCW_STENCILPASS] = StencilOp;
        f[D3DRS_TWOSIDEDSTENCILMODE] = TwoSidedStencil;
        f[D3DRS_STENCILWRITEMASK] = StencilWriteMask;
        f[D3DRS_ALPHABLENDENABLE] = AlphaBlendEnable;
        f[D3DRS_SRCBLEND] = BlendFunc;
        f[D3DRS_DESTBLEND] = BlendFunc;
        f[D3DRS_SRCBLENDALPHA] = BlendFunc;
        f[D3DRS_DESTBLENDALPHA] = BlendFunc;
        f[D3DRS_BLENDOP] = BlendOp;
        f[D3DRS_BLENDOPALPHA] = BlendOp;
        f[D3DRS_SEPARATEALPHABLENDENABLE] = SeparateAlphaBlend;
        f[D3DRS_BLENDFACTOR] = BlendFactorColor;
        f[D3DRS_CULLMODE] = CullMode;
        f[D3DRS_FILLMODE] = FillMode;
        f[D3DRS_SHADEMODE] = ShadeMode;
        f[D3DRS_DITHERENABLE] = DitherEnable;
        f[D3DRS_ALPHATESTENABLE] = AlphaTestEnable;
        f[D3DRS_ALPHAFUNC] = AlphaFunc;
        f[D3DRS_ALPHAREF] = AlphaFunc;
        f[D3DRS_FOGENABLE] = FogEnable;
        f[D3DRS_FOGTABLEMODE] = FogEnable;
        f[D3DRS_FOGVERTEXMODE] = FogEnable;
        f[D3DRS_FOGCOLOR] = FogColor;
        f[D3DRS_FOGSTART] = FogStart;
        f[D3DRS_FOGEND] = FogEnd;
        f[D3DRS_FOGDENSITY] = FogDensity;
        f[D3DRS_AMBIENT] = Ambient;
        f[D3DRS_NORMALIZENORMALS] = NormalizeNormals;
        f[D3DRS_LOCALVIEWER] = LocalViewer;
        return f;
    }();
    return functions;
}

// The structure is four DWORDs and two floats with no padding, so comparing bytes is enough.
// Depths of 0.0 and -0.0 count as different, which costs no more than a repeated OpenGL call.
bool SameViewport(const D3DVIEWPORT9& a, const D3DVIEWPORT9& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// ApplyViewport and ApplyScissorRect measure from this height when they turn Direct3D's top-down
// rows into OpenGL's bottom-up ones.
UINT Device::RenderTargetHeight() const
{
    return m_BackBuffer->Height();
}

// Sends one state at once, past the pending list. The value is copied before the call because the
// function reads it from m_GlRenderStates, not from m_State.
void Device::ApplyRenderState(D3DRENDERSTATETYPE state)
{
    const std::size_t index = static_cast<std::size_t>(state);
    m_GlRenderStates[index] = m_State.renderStates[index];
    if (const StateFunction function = StateFunctions()[index])
        function(m_GlRenderStates);
}

// The pipeline reads the record when it draws; the states with a function
// wait for the draw.
void Device::ChangeRenderState(std::size_t state)
{
    m_Pipeline->RenderStateChanged(static_cast<D3DRENDERSTATETYPE>(state));
    // A state already waiting needs no second entry, since its value is read from m_State only
    // when the list is worked off. The bit thus keeps each state in the list at most once.
    if (!StateFunctions()[state] || m_PendingRenderStates[state])
        return;
    m_PendingRenderStates.set(state);
    m_PendingList[m_PendingCount++] = state;
}

// Functions of several states read the others as OpenGL has them, so that
// OpenGL always holds what m_GlRenderStates says.
void Device::ApplyPendingRenderStates()
{
    const auto& functions = StateFunctions();
    for (std::size_t i = 0; i < m_PendingCount; ++i) {
        const std::size_t state = m_PendingList[i];
        m_PendingRenderStates.reset(state);
        // A state changed and then put back before the draw ends up equal to what OpenGL has, so
        // its call is saved.
        if (m_GlRenderStates[state] == m_State.renderStates[state])
            continue;
        // One value is taken over at a time. If source and destination factor both changed, the
        // first BlendFunc call still uses one old factor and the second call has both new ones, so
        // the result is right once the loop ends.
        m_GlRenderStates[state] = m_State.renderStates[state];
        functions[state](m_GlRenderStates);
    }
    m_PendingCount = 0;
}

void Device::ApplyViewport()
{
    const D3DVIEWPORT9& v = m_State.viewport;
    // OpenGL counts rows from the bottom and wants the lower edge. On a target 480 high, a
    // viewport with Y 100 and Height 200 ends at row 300, so its OpenGL y is 480 - 300 = 180.
    g_Gl.Viewport(static_cast<GLint>(v.X), static_cast<GLint>(RenderTargetHeight() - (v.Y + v.Height)),
                  static_cast<GLsizei>(v.Width), static_cast<GLsizei>(v.Height));
    g_Gl.DepthRange(v.MinZ, v.MaxZ);
    m_Pipeline->ViewportChanged();
}

void Device::ApplyScissorRect()
{
    const RECT& r = m_State.scissorRect;
    // The same flip as for the viewport, but a RECT already holds its lower edge: bottom 300 on a
    // target 480 high gives y 180.
    g_Gl.Scissor(r.left, static_cast<GLint>(RenderTargetHeight()) - r.bottom, r.right - r.left, r.bottom - r.top);
}

// Sends the whole record without comparing, for when OpenGL's present state cannot be relied on.
// The context has to be current before the first OpenGL call.
void Device::ApplyAllStates()
{
    MakeCurrent();
    m_Pipeline->Invalidate();
    // All values are copied before the loop, so a function that reads several states finds the
    // final ones at its first call. The pending list can be dropped, as the loop covers every
    // state in it.
    m_GlRenderStates = m_State.renderStates;
    m_PendingRenderStates.reset();
    m_PendingCount = 0;
    for (std::size_t i = 0; i < RenderStateCount; ++i)
        ApplyRenderState(static_cast<D3DRENDERSTATETYPE>(i));
    ApplyViewport();
    ApplyScissorRect();
}

// Moves the device to another record, such as a state block's. Render states that differ are only
// queued for the next draw, while a changed viewport or scissor rectangle goes to OpenGL before
// this returns.
void Device::ApplyState(const D3D9_STATE& state)
{
    MakeCurrent();
    for (std::size_t i = 0; i < RenderStateCount; ++i)
        if (state.renderStates[i] != m_State.renderStates[i]) {
            // The record is written before ChangeRenderState, because the pipeline reads its
            // values from there.
            m_State.renderStates[i] = state.renderStates[i];
            ChangeRenderState(i);
        }
    // Both comparisons must come before the copies below, after which the two records would look
    // the same.
    const bool viewport = !SameViewport(state.viewport, m_State.viewport);
    const bool scissor = !SameRect(state.scissorRect, m_State.scissorRect);
    m_State.textureStageStates = state.textureStageStates;
    m_State.samplerStates = state.samplerStates;
    m_State.transforms = state.transforms;
    m_State.worldTransforms = state.worldTransforms;
    m_State.viewport = state.viewport;
    m_State.scissorRect = state.scissorRect;
    m_State.material = state.material;
    m_State.fvf = state.fvf;
    // Lights set since the block was taken stay set, switched off.
    for (auto& [index, light] : m_State.lights)
        if (!state.lights.contains(index))
            light.enabled = false;
    // Overwrites the light and its enabled flag together, and adds lights the device does not have
    // yet.
    for (const auto& [index, light] : state.lights)
        m_State.lights[index] = light;
    m_State.textures = state.textures;
    // The pipeline is told only once the whole record is in place, so it never sees a mixture of
    // old and new states.
    m_Pipeline->StateReplaced();
    if (viewport)
        ApplyViewport();
    if (scissor)
        ApplyScissorRect();
}

// Any value is accepted for an index below 256. A repeated value returns early; a new one goes
// into the record, and its OpenGL function, if it has one, waits for ApplyPendingRenderStates.
HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    const std::size_t index = static_cast<std::size_t>(State);
    if (index >= RenderStateCount)
        return D3DERR_INVALIDCALL;
    if (m_State.renderStates[index] == Value)
        return D3D_OK;
    m_State.renderStates[index] = Value;
    ChangeRenderState(index);
    return D3D_OK;
}

// Answers from the shadow record, so a value still waiting for the draw is already returned.
HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    const std::size_t index = static_cast<std::size_t>(State);
    if (!pValue || index >= RenderStateCount)
        return D3DERR_INVALIDCALL;
    *pValue = m_State.renderStates[index];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    if (Stage >= TextureStageCount || static_cast<std::size_t>(Type) >= TextureStageStateCount)
        return D3DERR_INVALIDCALL;
    // A reference into the record, so the assignment below changes the device's state. The
    // pipeline hears of it only when the value really differs.
    DWORD& state = m_State.textureStageStates[Stage][Type];
    if (state != Value) {
        state = Value;
        m_Pipeline->TextureStagesChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    if (!pValue || Stage >= TextureStageCount || static_cast<std::size_t>(Type) >= TextureStageStateCount)
        return D3DERR_INVALIDCALL;
    *pValue = m_State.textureStageStates[Stage][Type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    // The sampler's number cannot index the array itself: D3DVERTEXTEXTURESAMPLER0 is 257 but has
    // slot 17. The || makes sure that slot is used only after SamplerSlot has accepted the number.
    std::size_t slot = 0;
    if (!SamplerSlot(Sampler, slot) || static_cast<std::size_t>(Type) >= SamplerStateCount)
        return D3DERR_INVALIDCALL;
    DWORD& state = m_State.samplerStates[slot][Type];
    if (state != Value) {
        state = Value;
        m_Pipeline->TextureStagesChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    std::size_t slot = 0;
    if (!pValue || !SamplerSlot(Sampler, slot) || static_cast<std::size_t>(Type) >= SamplerStateCount)
        return D3DERR_INVALIDCALL;
    *pValue = m_State.samplerStates[slot][Type];
    return D3D_OK;
}

// The matrix is not compared with the old one, so the pipeline is notified on each successful
// call, even for an equal matrix.
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix)
{
    D3DMATRIX* target = TransformOf(m_State, State);
    if (!pMatrix || !target)
        return D3DERR_INVALIDCALL;
    *target = *pMatrix;
    m_Pipeline->TransformChanged(State);
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix)
{
    D3DMATRIX* source = TransformOf(m_State, State);
    if (!pMatrix || !source)
        return D3DERR_INVALIDCALL;
    *pMatrix = *source;
    return D3D_OK;
}

// Reads and writes the same matrix, which works because MultiplyMatrices returns a separate
// result. Its operands are ordered so that the new matrix acts on a row vector before the current
// one.
HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix)
{
    D3DMATRIX* target = TransformOf(m_State, State);
    if (!pMatrix || !target)
        return D3DERR_INVALIDCALL;
    // The new transform is pMatrix * current.
    *target = MultiplyMatrices(*pMatrix, *target);
    m_Pipeline->TransformChanged(State);
    return D3D_OK;
}

HRESULT Device::SetViewport(CONST D3DVIEWPORT9* pViewport)
{
    // An empty viewport is refused, while one that just reaches the edge passes: X 0 and Width 640
    // fit a back buffer 640 wide.
    if (!pViewport || !pViewport->Width || !pViewport->Height ||
        pViewport->X + pViewport->Width > m_BackBuffer->Width() ||
        pViewport->Y + pViewport->Height > m_BackBuffer->Height())
        return D3DERR_INVALIDCALL;
    if (SameViewport(*pViewport, m_State.viewport))
        return D3D_OK;
    m_State.viewport = *pViewport;
    // ApplyViewport calls OpenGL straight away instead of waiting for the draw, so the context
    // must be current first.
    MakeCurrent();
    ApplyViewport();
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* pViewport)
{
    if (!pViewport)
        return D3DERR_INVALIDCALL;
    *pViewport = m_State.viewport;
    return D3D_OK;
}

// Unlike SetViewport, this does not compare the rectangle with the back buffer's size. It is sent
// even while the scissor test is off, so turning the test on later needs no second call.
HRESULT Device::SetScissorRect(CONST RECT* pRect)
{
    if (!pRect)
        return D3DERR_INVALIDCALL;
    if (SameRect(*pRect, m_State.scissorRect))
        return D3D_OK;
    m_State.scissorRect = *pRect;
    MakeCurrent();
    ApplyScissorRect();
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* pRect)
{
    if (!pRect)
        return D3DERR_INVALIDCALL;
    *pRect = m_State.scissorRect;
    return D3D_OK;
}

// Any code is accepted, and the pipeline is told only when it changes.
HRESULT Device::SetFVF(DWORD FVF)
{
    if (m_State.fvf != FVF) {
        m_State.fvf = FVF;
        m_Pipeline->FvfChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* pFVF)
{
    if (!pFVF)
        return D3DERR_INVALIDCALL;
    *pFVF = m_State.fvf;
    return D3D_OK;
}

} // namespace d3d9
