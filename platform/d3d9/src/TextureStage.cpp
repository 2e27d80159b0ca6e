// Texture stages as OpenGL texture units in GL_COMBINE mode, and sampler
// states as the parameters of the texture each unit samples. A stage is one
// unit: its operation and arguments become the unit's combiner, D3DTA_TFACTOR
// the unit's constant colour (OpenGL keeps one per unit, Direct3D one for all
// stages, so every active unit gets it). A unit without a texture of its own
// samples a white texture, because OpenGL skips a unit whose texturing is off.
#include "Device.hpp"
#include "DrawPipeline.hpp"
#include "RenderStateFunctions.hpp"
#include "Texture.hpp"

namespace d3d9 {
namespace {

using StageStates = std::array<DWORD, TextureStageStateCount>;

// What a Direct3D operation becomes: an OpenGL function, its scale, and for
// each OpenGL source which Direct3D argument feeds it.
enum class Source { Arg0, Arg1, Arg2, Arg1Alpha, Arg1Complement, Arg1InverseAlpha, Fixed };

struct OPERATION {
    GLint function;
    GLint scale;
    std::array<Source, 3> sources;
    // The fixed third source of the blend operations (GL_INTERPOLATE's weight).
    GLint fixedSource = GL_PREVIOUS;
    GLint fixedOperand = GL_SRC_ALPHA;
};

OPERATION Operation(DWORD op, bool alpha)
{
    using S = Source;
    switch (op) {
    case D3DTOP_SELECTARG2: return {GL_REPLACE, 1, {S::Arg2, S::Arg2, S::Arg2}};
    case D3DTOP_MODULATE: return {GL_MODULATE, 1, {S::Arg1, S::Arg2, S::Arg2}};
    case D3DTOP_MODULATE2X: return {GL_MODULATE, 2, {S::Arg1, S::Arg2, S::Arg2}};
    case D3DTOP_MODULATE4X: return {GL_MODULATE, 4, {S::Arg1, S::Arg2, S::Arg2}};
    case D3DTOP_ADD: return {GL_ADD, 1, {S::Arg1, S::Arg2, S::Arg2}};
    case D3DTOP_ADDSIGNED: return {GL_ADD_SIGNED, 1, {S::Arg1, S::Arg2, S::Arg2}};
    case D3DTOP_ADDSIGNED2X: return {GL_ADD_SIGNED, 2, {S::Arg1, S::Arg2, S::Arg2}};
    case D3DTOP_SUBTRACT: return {GL_SUBTRACT, 1, {S::Arg1, S::Arg2, S::Arg2}};
    // arg1 + arg2 - arg1·arg2 = arg2·(1 - arg1) + arg1.
    case D3DTOP_ADDSMOOTH: return {GL_MODULATE_ADD_ATI, 1, {S::Arg2, S::Arg1, S::Arg1Complement}};
    case D3DTOP_BLENDDIFFUSEALPHA:
        return {GL_INTERPOLATE, 1, {S::Arg1, S::Arg2, S::Fixed}, GL_PRIMARY_COLOR, GL_SRC_ALPHA};
    case D3DTOP_BLENDTEXTUREALPHA: return {GL_INTERPOLATE, 1, {S::Arg1, S::Arg2, S::Fixed}, GL_TEXTURE, GL_SRC_ALPHA};
    case D3DTOP_BLENDFACTORALPHA: return {GL_INTERPOLATE, 1, {S::Arg1, S::Arg2, S::Fixed}, GL_CONSTANT, GL_SRC_ALPHA};
    case D3DTOP_BLENDCURRENTALPHA:
        return {GL_INTERPOLATE, 1, {S::Arg1, S::Arg2, S::Fixed}, GL_PREVIOUS, GL_SRC_ALPHA};
    // arg1 + arg2·(1 - texture alpha).
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return {GL_MODULATE_ADD_ATI, 1, {S::Arg2, S::Arg1, S::Fixed}, GL_TEXTURE, GL_ONE_MINUS_SRC_ALPHA};
    case D3DTOP_DOTPRODUCT3: return {GL_DOT3_RGBA, 1, {S::Arg1, S::Arg2, S::Arg2}};
    // arg0 + arg1·arg2.
    case D3DTOP_MULTIPLYADD: return {GL_MODULATE_ADD_ATI, 1, {S::Arg1, S::Arg0, S::Arg2}};
    // arg0·arg1 + (1 - arg0)·arg2.
    case D3DTOP_LERP: return {GL_INTERPOLATE, 1, {S::Arg1, S::Arg2, S::Arg0}};
    default: break;
    }
    if (!alpha) {
        switch (op) {
        // arg1 + arg1 alpha·arg2.
        case D3DTOP_MODULATEALPHA_ADDCOLOR: return {GL_MODULATE_ADD_ATI, 1, {S::Arg1Alpha, S::Arg1, S::Arg2}};
        // arg1·arg2 + arg1 alpha.
        case D3DTOP_MODULATECOLOR_ADDALPHA: return {GL_MODULATE_ADD_ATI, 1, {S::Arg1, S::Arg1Alpha, S::Arg2}};
        // (1 - arg1 alpha)·arg2 + arg1.
        case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
            return {GL_MODULATE_ADD_ATI, 1, {S::Arg1InverseAlpha, S::Arg1, S::Arg2}};
        // (1 - arg1)·arg2 + arg1 alpha.
        case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
            return {GL_MODULATE_ADD_ATI, 1, {S::Arg1Complement, S::Arg1Alpha, S::Arg2}};
        default: break;
        }
    }
    // SELECTARG1, and what OpenGL's combiners cannot do (bump mapping, premodulation).
    return {GL_REPLACE, 1, {S::Arg1, S::Arg1, S::Arg1}};
}

GLint ArgumentSource(DWORD argument)
{
    switch (argument & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR:
    case D3DTA_CONSTANT: return GL_CONSTANT;
    // No combiner source reads the specular colour: the diffuse one stands in.
    case D3DTA_SPECULAR: return GL_PRIMARY_COLOR;
    // CURRENT, and TEMP, which has no register here.
    default: return GL_PREVIOUS;
    }
}

GLint ArgumentOperand(DWORD argument, bool alpha)
{
    const bool complement = (argument & D3DTA_COMPLEMENT) != 0;
    if (alpha || (argument & D3DTA_ALPHAREPLICATE))
        return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// Direct3D passes the stage by when it would read a texture it does not have:
// the stage becomes SELECTARG1(CURRENT), so untextured draws show the diffuse colour.
bool ReadsMissingTexture(DWORD op, DWORD arg0, DWORD arg1, DWORD arg2)
{
    const auto texture = [](DWORD argument) { return (argument & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
    if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM)
        return true;
    if (texture(arg1) && op != D3DTOP_SELECTARG2)
        return true;
    if (texture(arg2) && op != D3DTOP_SELECTARG1)
        return true;
    return texture(arg0) && (op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP);
}

// One half (colour or alpha) of a unit's combiner.
void Combine(const StageStates& ts, bool alpha, bool textured, GLint& function, GLint& scale,
             std::array<GLint, 3>& sources, std::array<GLint, 3>& operands)
{
    DWORD op = ts[alpha ? D3DTSS_ALPHAOP : D3DTSS_COLOROP];
    DWORD args[3] = {ts[alpha ? D3DTSS_ALPHAARG0 : D3DTSS_COLORARG0], ts[alpha ? D3DTSS_ALPHAARG1 : D3DTSS_COLORARG1],
                     ts[alpha ? D3DTSS_ALPHAARG2 : D3DTSS_COLORARG2]};
    // An alpha operation cannot be disabled while the colour one runs: it passes alpha on.
    if (op == D3DTOP_DISABLE || (!textured && ReadsMissingTexture(op, args[0], args[1], args[2]))) {
        op = D3DTOP_SELECTARG1;
        args[1] = D3DTA_CURRENT;
    }
    const OPERATION operation = Operation(op, alpha);
    function = operation.function;
    scale = operation.scale;
    for (std::size_t i = 0; i < 3; ++i) {
        const Source source = operation.sources[i];
        if (source == Source::Fixed) {
            sources[i] = operation.fixedSource;
            operands[i] = operation.fixedOperand;
            continue;
        }
        const DWORD argument = source == Source::Arg0 ? args[0] : source == Source::Arg2 ? args[2] : args[1];
        sources[i] = ArgumentSource(argument);
        operands[i] = ArgumentOperand(argument, alpha);
        if (source == Source::Arg1Alpha)
            operands[i] = GL_SRC_ALPHA;
        else if (source == Source::Arg1InverseAlpha)
            operands[i] = GL_ONE_MINUS_SRC_ALPHA;
        else if (source == Source::Arg1Complement)
            operands[i] = alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE_MINUS_SRC_COLOR;
    }
}

GLint MinFilter(DWORD min, DWORD mip)
{
    const bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
    switch (mip) {
    case D3DTEXF_NONE: return linear ? GL_LINEAR : GL_NEAREST;
    case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

GLint MagFilter(DWORD mag)
{
    return mag == D3DTEXF_POINT || mag == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR;
}

GLint Wrap(DWORD address)
{
    switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

void SetParameter(GLenum target, GLenum name, GLint value, GLint& applied)
{
    if (applied != value) {
        g_Gl.TexParameteri(target, name, value);
        applied = value;
    }
}

void SetCombine(GLenum name, GLint value, GLint& applied, bool known)
{
    if (!known || applied != value) {
        g_Gl.TexEnvi(GL_TEXTURE_ENV, name, value);
        applied = value;
    }
}

} // namespace

bool DrawPipeline::BoundTextureGone() const
{
    for (std::size_t unit = 0; unit < m_ActiveUnits; ++unit)
        if (m_Units[unit].texture != m_WhiteTexture && m_Units[unit].bound.expired())
            return true;
    return false;
}

void DrawPipeline::ApplyStages(const D3D9_STATE& state)
{
    if (!m_Dirty[StagesDirty])
        return;
    m_Dirty.reset(StagesDirty);
    std::size_t active = 0;
    while (active < m_UnitCount && state.textureStageStates[active][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++active;
    m_ActiveUnits = active;
    for (std::size_t unit = 0; unit < m_UnitCount; ++unit)
        ApplyUnit(unit, state, unit < active);
}

void DrawPipeline::ApplyUnit(std::size_t unit, const D3D9_STATE& state, bool active)
{
    UNIT& u = m_Units[unit];
    const auto select = [this, unit] {
        if (m_ActiveUnit != unit) {
            g_Gl.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            m_ActiveUnit = static_cast<GLuint>(unit);
        }
    };
    if (!active) {
        if (!u.known || u.target) {
            select();
            g_Gl.Disable(GL_TEXTURE_2D);
            g_Gl.Disable(GL_TEXTURE_CUBE_MAP);
            u.target = 0;
            u.known = true;
        }
        return;
    }
    const std::shared_ptr<Texture> texture = state.textures[unit].lock();
    const GLenum target = texture ? texture->GlTarget() : GL_TEXTURE_2D;
    const GLuint name = texture ? texture->GlName() : m_WhiteTexture;
    select();
    if (!u.known || u.target != target) {
        g_Gl.Disable(target == GL_TEXTURE_2D ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
        g_Gl.Enable(target);
        u.target = target;
    }
    if (!u.known || u.texture != name || u.bound.lock() != texture) {
        g_Gl.BindTexture(target, name);
        u.texture = name;
        u.bound = texture;
    }
    if (texture)
        ApplySampler(state, unit, *texture);

    const StageStates& ts = state.textureStageStates[unit];
    COMBINE c{};
    Combine(ts, false, texture != nullptr, c.rgbFunction, c.rgbScale, c.rgbSources, c.rgbOperands);
    Combine(ts, true, texture != nullptr, c.alphaFunction, c.alphaScale, c.alphaSources, c.alphaOperands);
    if (!u.known || c != u.combine) {
        if (!u.known)
            g_Gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        static constexpr GLenum RgbSources[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
        static constexpr GLenum RgbOperands[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
        static constexpr GLenum AlphaSources[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
        static constexpr GLenum AlphaOperands[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
        COMBINE& a = u.combine;
        SetCombine(GL_COMBINE_RGB, c.rgbFunction, a.rgbFunction, u.known);
        SetCombine(GL_RGB_SCALE, c.rgbScale, a.rgbScale, u.known);
        SetCombine(GL_COMBINE_ALPHA, c.alphaFunction, a.alphaFunction, u.known);
        SetCombine(GL_ALPHA_SCALE, c.alphaScale, a.alphaScale, u.known);
        for (std::size_t i = 0; i < 3; ++i) {
            SetCombine(RgbSources[i], c.rgbSources[i], a.rgbSources[i], u.known);
            SetCombine(RgbOperands[i], c.rgbOperands[i], a.rgbOperands[i], u.known);
            SetCombine(AlphaSources[i], c.alphaSources[i], a.alphaSources[i], u.known);
            SetCombine(AlphaOperands[i], c.alphaOperands[i], a.alphaOperands[i], u.known);
        }
    }
    const DWORD factor = state.renderStates[D3DRS_TEXTUREFACTOR];
    if (!u.known || u.factor != factor) {
        GLfloat color[4];
        ColorOf(factor, color);
        g_Gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        u.factor = factor;
    }
    u.known = true;
}

// OpenGL keeps filters and addressing per texture: the sampler's values go
// to the texture it samples, at draw time, where they differ.
void DrawPipeline::ApplySampler(const D3D9_STATE& state, std::size_t stage, Texture& texture)
{
    const auto& ss = state.samplerStates[stage];
    const GLenum target = texture.GlTarget();
    SAMPLER_GL& applied = texture.AppliedSampler();
    SetParameter(target, GL_TEXTURE_MIN_FILTER, MinFilter(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER]),
                 applied.minFilter);
    SetParameter(target, GL_TEXTURE_MAG_FILTER, MagFilter(ss[D3DSAMP_MAGFILTER]), applied.magFilter);
    SetParameter(target, GL_TEXTURE_WRAP_S, Wrap(ss[D3DSAMP_ADDRESSU]), applied.wrapS);
    SetParameter(target, GL_TEXTURE_WRAP_T, Wrap(ss[D3DSAMP_ADDRESSV]), applied.wrapT);
    SetParameter(target, GL_TEXTURE_WRAP_R, Wrap(ss[D3DSAMP_ADDRESSW]), applied.wrapR);
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    std::size_t slot = 0;
    if (!SamplerSlot(Stage, slot))
        return D3DERR_INVALIDCALL;
    Texture* texture = Texture::From(pTexture);
    if (pTexture && !texture)
        return D3DERR_INVALIDCALL;
    // Setting the texture a stage has changes nothing to draw.
    if (m_State.textures[slot].lock().get() == texture)
        return D3D_OK;
    std::weak_ptr<Texture> watch = texture ? texture->Watch() : std::weak_ptr<Texture>{};
    m_State.textures[slot] = std::move(watch);
    m_Pipeline->TextureStagesChanged();
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    std::size_t slot = 0;
    if (!ppTexture || !SamplerSlot(Stage, slot))
        return D3DERR_INVALIDCALL;
    const std::shared_ptr<Texture> texture = m_State.textures[slot].lock();
    *ppTexture = texture ? texture->Interface() : nullptr;
    if (*ppTexture)
        (*ppTexture)->AddRef();
    return D3D_OK;
}

} // namespace d3d9
