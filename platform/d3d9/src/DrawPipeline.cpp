// The draw itself: the transforms as OpenGL matrices, the vertex arrays of
// the vertex format, and the OpenGL draw of a Direct3D primitive type.
#include "DrawPipeline.hpp"

#include <algorithm>

#include "Texture.hpp"

namespace d3d9 {
namespace {

// Direct3D 9 puts pixel centres at integer coordinates, OpenGL half a pixel
// in: drawing is moved right and down by this much of a pixel, a little under
// a half so that edges falling on pixel centres go the way Direct3D's
// top-left rule sends them.
constexpr float PixelCentreOffset = 63.0f / 128.0f;

// A binding the pipeline does not know.
constexpr GLuint NoBuffer = 0xFFFFFFFF;

// Clip space moved right and down by the pixel-centre offset of the viewport.
D3DMATRIX PixelCentreShift(const D3DVIEWPORT9& viewport)
{
    D3DMATRIX m = IdentityMatrix();
    // Clip space is 2 units across, so one pixel is 2 / Width: at a width of 800 the shift is
    // 0.984375 / 800, about 0.00123. The fourth row is multiplied by w, so the shift stays the
    // same on screen at any distance.
    m._41 = 2.0f * PixelCentreOffset / static_cast<float>(viewport.Width);
    // Negative because clip space has y pointing up, and the shift goes down.
    m._42 = -2.0f * PixelCentreOffset / static_cast<float>(viewport.Height);
    return m;
}

// Pre-transformed vertices give render-target pixels (y down) and depth: the
// projection that lands them there through the viewport OpenGL has.
D3DMATRIX ScreenProjection(const D3DVIEWPORT9& viewport)
{
    const float w = static_cast<float>(viewport.Width);
    const float h = static_cast<float>(viewport.Height);
    D3DMATRIX m{};
    m._11 = 2.0f / w;
    m._22 = -2.0f / h;
    // Depth passes through unchanged, and w stays 1.
    m._33 = 1.0f;
    // Works out as 2 * (x + offset - X) / w - 1. With X = 100 and w = 200, a vertex at x = 200
    // comes to 0.0049: the middle of the viewport plus the pixel-centre shift.
    m._41 = 2.0f * (PixelCentreOffset - static_cast<float>(viewport.X)) / w - 1.0f;
    m._42 = 1.0f - 2.0f * (PixelCentreOffset - static_cast<float>(viewport.Y)) / h;
    m._44 = 1.0f;
    return m;
}

// An unknown type also ends up as a fan, but VertexCountOf gives it no vertices, so nothing is
// drawn.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

} // namespace

// Four triangles take 12 vertices as a list but 6 as a strip or fan, where each one after the
// first adds a single vertex.
UINT VertexCountOf(D3DPRIMITIVETYPE type, UINT primitiveCount)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitiveCount;
    case D3DPT_LINELIST: return primitiveCount * 2;
    case D3DPT_LINESTRIP: return primitiveCount + 1;
    case D3DPT_TRIANGLELIST: return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
    default: return 0;
    }
}

// Needs a current OpenGL context, and m_UnitCount has to be set before Invalidate, which loops
// over the units.
DrawPipeline::DrawPipeline()
{
    // Preset to 1 so that a failed query still leaves one unit; the result is kept between 1 and
    // TextureStageCount.
    GLint units = 1;
    g_Gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    m_UnitCount = std::min<std::size_t>(TextureStageCount, static_cast<std::size_t>(std::max(units, 1)));
    static constexpr BYTE White[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    g_Gl.GenTextures(1, &m_WhiteTexture);
    g_Gl.ActiveTexture(GL_TEXTURE0);
    g_Gl.BindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    g_Gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, White);
    // OpenGL's default minifying filter wants mipmaps, and without them this one-level texture
    // would count as incomplete and not be sampled.
    g_Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Comes last because the calls above changed the active unit and its texture behind the
    // records' back.
    Invalidate();
}

// The context has to be current here too, as the texture is deleted through it.
DrawPipeline::~DrawPipeline()
{
    g_Gl.UseProgram(0);
    g_Gl.DeleteTextures(1, &m_WhiteTexture);
}

// Puts OpenGL into a known state and makes the records agree with it, so that later calls can be
// skipped when nothing changes. Each value set in OpenGL here has a matching member; change one
// only together with the other.
void DrawPipeline::Invalidate()
{
    m_Dirty.set();
    for (UNIT& unit : m_Units)
        unit = UNIT{};
    m_ArraysKnown = false;
    // Not a matrix mode, so the next SelectMatrix is sure to issue its call.
    m_MatrixMode = 0;
    // Direct3D adds the specular term after texturing, and lights from a
    // scene ambient of its own (D3DRS_AMBIENT) rather than OpenGL's 0.2.
    g_Gl.LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    g_Gl.Enable(GL_VERTEX_PROGRAM_POINT_SIZE);
    // Direct3D counts texture rows from the top, so sprites must do the same.
    g_Gl.PointParameterf(GL_POINT_SPRITE_COORD_ORIGIN, static_cast<GLfloat>(GL_UPPER_LEFT));
    g_Gl.UseProgram(0);
    m_ProgramPoints = false;
    g_Gl.Disable(GL_POINT_SPRITE);
    m_Sprites = false;
    m_PointSize = -1.0f;
    g_Gl.Disable(GL_LIGHTING);
    m_Lighting = false;
    g_Gl.Disable(GL_COLOR_MATERIAL);
    m_ColorMaterial = 0;
    m_LightCount = 8;
    m_ActiveUnits = 0;
    m_Transformed = false;
    m_LayoutValid = false;
    BindArrayBuffer(0);
    BindElementBuffer(0);
    g_Gl.EnableClientState(GL_VERTEX_ARRAY);
    // The records are first set to true, whatever the real state, because ClientState does nothing
    // when record and wish agree. This way the three calls below really switch the arrays off.
    m_NormalArray = m_ColorArray = m_SpecularArray = true;
    ClientState(GL_NORMAL_ARRAY, m_NormalArray, false);
    ClientState(GL_COLOR_ARRAY, m_ColorArray, false);
    ClientState(GL_SECONDARY_COLOR_ARRAY, m_SpecularArray, false);
    g_Gl.DisableVertexAttribArray(PointSizeAttribute);
    m_SizeArray = false;
    g_Gl.Disable(GL_COLOR_SUM);
    m_ColorSum = false;
    // Cleared so that the next draw lacking colours or normals sets the constant value again.
    m_CurrentColorWhite = false;
    m_CurrentNormalZero = false;
    for (std::size_t unit = 0; unit < m_UnitCount; ++unit) {
        g_Gl.ClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        g_Gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Replacement only acts while GL_POINT_SPRITE is on.
        g_Gl.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        g_Gl.TexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    }
    // The loop leaves its last unit selected: with eight units, number 7.
    m_ClientUnit = static_cast<GLuint>(m_UnitCount - 1);
    m_ActiveUnit = static_cast<GLuint>(m_UnitCount - 1);
}

// Only states whose results are cached behind a dirty flag matter here; others are ignored.
// ApplyArrays compares the specular switch by itself, so it needs no flag for that.
void DrawPipeline::RenderStateChanged(D3DRENDERSTATETYPE state)
{
    switch (state) {
    case D3DRS_LIGHTING:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE: m_Dirty.set(LightingDirty); break;
    case D3DRS_SPECULARENABLE:
        m_Dirty.set(LightingDirty);
        m_Dirty.set(MaterialDirty);
        break;
    case D3DRS_TEXTUREFACTOR: m_Dirty.set(StagesDirty); break;
    default: break;
    }
}

void DrawPipeline::TransformChanged(D3DTRANSFORMSTATETYPE state)
{
    if (state == D3DTS_PROJECTION) {
        m_Dirty.set(ProjectionDirty);
    } else if (state == D3DTS_VIEW) {
        // OpenGL turns light positions into eye space when they are given, so a new view matrix
        // means giving the lights again. A new world matrix does not.
        m_Dirty.set(ModelViewDirty);
        m_Dirty.set(LightsDirty);
    } else if (state == D3DTS_WORLD) {
        m_Dirty.set(ModelViewDirty);
    }
}

// Marks all derived state for reworking but keeps the records of what OpenGL holds, unlike
// Invalidate.
void DrawPipeline::StateReplaced()
{
    m_Dirty.set();
}

void DrawPipeline::ForgetBuffers()
{
    // The records are set to a value that matches no binding, not even 0, so the next bind goes
    // through. The arrays are forgotten too, because a deleted buffer's name can be reused and
    // would then look unchanged.
    m_ArrayBuffer = m_ElementBuffer = NoBuffer;
    m_ArraysKnown = false;
}

void DrawPipeline::SelectMatrix(GLenum mode)
{
    if (m_MatrixMode != mode) {
        g_Gl.MatrixMode(mode);
        m_MatrixMode = mode;
    }
}

void DrawPipeline::ApplyTransforms(const D3D9_STATE& state)
{
    if (m_Dirty[ModelViewDirty]) {
        SelectMatrix(GL_MODELVIEW);
        // World comes before view because Direct3D multiplies row vectors from the left. Its
        // matrices in memory already look like OpenGL's column-major ones, so they are loaded
        // without transposing.
        const D3DMATRIX modelView =
            m_Transformed ? IdentityMatrix() : MultiplyMatrices(state.worldTransforms[0], state.transforms[D3DTS_VIEW]);
        g_Gl.LoadMatrixf(&modelView._11);
        m_Dirty.reset(ModelViewDirty);
    }
    if (m_Dirty[ProjectionDirty]) {
        SelectMatrix(GL_PROJECTION);
        // Both forms use the viewport, so a new viewport has to set ProjectionDirty as well as a
        // new projection does.
        const D3DMATRIX projection =
            m_Transformed ? ScreenProjection(state.viewport)
                          : MultiplyMatrices(state.transforms[D3DTS_PROJECTION], PixelCentreShift(state.viewport));
        g_Gl.LoadMatrixf(&projection._11);
        m_Dirty.reset(ProjectionDirty);
    }
}

void DrawPipeline::BindArrayBuffer(GLuint buffer)
{
    if (buffer != m_ArrayBuffer) {
        g_Gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        m_ArrayBuffer = buffer;
    }
}

void DrawPipeline::BindElementBuffer(GLuint buffer)
{
    if (buffer != m_ElementBuffer) {
        g_Gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        m_ElementBuffer = buffer;
    }
}

// The record is passed by reference and updated with the call, so the two cannot drift apart.
void DrawPipeline::ClientState(GLenum array, bool& enabled, bool on)
{
    if (enabled == on)
        return;
    if (on)
        g_Gl.EnableClientState(array);
    else
        g_Gl.DisableClientState(array);
    enabled = on;
}

void DrawPipeline::ApplyArrays(const D3D9_STATE& state, const VERTEX_SOURCE& vertices)
{
    // Holds the inputs that decide the arrays. Anything new that the code below depends on has to
    // be added here, or a change in it would be missed by the comparison.
    ARRAYS arrays{state.fvf,
                  vertices.buffer,
                  vertices.data,
                  vertices.stride,
                  m_Lighting,
                  state.renderStates[D3DRS_SPECULARENABLE] != FALSE,
                  m_ProgramPoints,
                  m_ActiveUnits,
                  {}};
    for (std::size_t unit = 0; unit < m_ActiveUnits; ++unit)
        arrays.coordinates[unit] = state.textureStageStates[unit][D3DTSS_TEXCOORDINDEX];
    // OpenGL reads vertices in memory when it draws, so memory at the same
    // address needs its arrays no more given again than a buffer does.
    if (m_ArraysKnown && arrays == m_Arrays)
        return;
    m_Arrays = arrays;
    m_ArraysKnown = true;
    const FVF_LAYOUT& layout = m_Layout;
    const BYTE* base = vertices.data;
    const GLsizei stride = static_cast<GLsizei>(vertices.stride);
    // Must come before the pointer calls, since each one takes the buffer bound at that moment.
    // With a buffer bound, base is a byte offset into it and not an address.
    BindArrayBuffer(vertices.buffer);
    // A pre-transformed vertex's RHW is not needed: its depth is already final.
    g_Gl.VertexPointer(layout.transformed ? 3 : layout.positionComponents, GL_FLOAT, stride, base);

    const bool normals = layout.normal != NoElement;
    ClientState(GL_NORMAL_ARRAY, m_NormalArray, normals);
    if (normals) {
        g_Gl.NormalPointer(GL_FLOAT, stride, base + layout.normal);
        // Drawing with a normal array leaves OpenGL's current normal undefined, so the zero normal
        // has to be set again afterwards. Colours below follow the same rule.
        m_CurrentNormalZero = false;
    } else if (m_Lighting && !m_CurrentNormalZero) {
        // Without normals Direct3D lights only with the ambient and emissive terms.
        g_Gl.Normal3f(0.0f, 0.0f, 0.0f);
        m_CurrentNormalZero = true;
    }

    // D3DCOLOR is 0xAARRGGBB: bytes B, G, R, A in memory.
    const bool colors = layout.diffuse != NoElement;
    ClientState(GL_COLOR_ARRAY, m_ColorArray, colors);
    if (colors) {
        g_Gl.ColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.diffuse);
        m_CurrentColorWhite = false;
    } else if (!m_CurrentColorWhite) {
        // Without a vertex colour Direct3D's diffuse is opaque white.
        g_Gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        m_CurrentColorWhite = true;
    }

    // The vertex's own specular colour is used only without lighting.
    const bool specular =
        layout.specular != NoElement && !m_Lighting && state.renderStates[D3DRS_SPECULARENABLE] != FALSE;
    ClientState(GL_SECONDARY_COLOR_ARRAY, m_SpecularArray, specular);
    if (specular)
        g_Gl.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.specular);
    if (specular != m_ColorSum) {
        if (specular)
            g_Gl.Enable(GL_COLOR_SUM);
        else
            g_Gl.Disable(GL_COLOR_SUM);
        m_ColorSum = specular;
    }

    // Goes over all units and not just the active ones, so that arrays left on by an earlier draw
    // are switched off.
    for (std::size_t unit = 0; unit < m_UnitCount; ++unit) {
        UNIT& u = m_Units[unit];
        // The low 16 bits pick the coordinate set and the high ones select generated coordinates:
        // 0x00010001 means set 1. A set the vertex lacks gives -1, which stands for no array.
        const DWORD set = state.textureStageStates[unit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        const int coordinates = unit < m_ActiveUnits && set < layout.texCoordCount ? static_cast<int>(set) : -1;
        if (coordinates < 0 && u.coordinates < 0)
            continue;
        if (m_ClientUnit != unit) {
            g_Gl.ClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            m_ClientUnit = static_cast<GLuint>(unit);
        }
        if (coordinates < 0) {
            g_Gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            if (u.coordinates < 0)
                g_Gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
            g_Gl.TexCoordPointer(layout.texCoordComponents[set], GL_FLOAT, stride, base + layout.texCoord[set]);
        }
        u.coordinates = coordinates;
    }

    const bool sizes = m_ProgramPoints && layout.pointSize != NoElement;
    if (sizes != m_SizeArray) {
        if (sizes)
            g_Gl.EnableVertexAttribArray(PointSizeAttribute);
        else
            g_Gl.DisableVertexAttribArray(PointSizeAttribute);
        m_SizeArray = sizes;
    }
    if (sizes)
        g_Gl.VertexAttribPointer(PointSizeAttribute, 1, GL_FLOAT, GL_FALSE, stride, base + layout.pointSize);
}

bool DrawPipeline::Draw(const D3D9_STATE& state, const DRAW_CALL& call, const VERTEX_SOURCE& vertices,
                        const INDEX_SOURCE* indices)
{
    // The layout is settled first, because the steps below rely on m_Layout and m_Transformed.
    // Lighting is redone along with it.
    if (m_Dirty[LayoutDirty]) {
        m_LayoutValid = FvfLayoutOf(state.fvf, m_Layout);
        m_Dirty.reset(LayoutDirty);
        m_Dirty.set(LightingDirty);
        // Both matrices change kind between pre-transformed and ordinary vertices; a new format of
        // the same kind leaves them alone.
        if (m_LayoutValid && m_Layout.transformed != m_Transformed) {
            m_Transformed = m_Layout.transformed;
            m_Dirty.set(ModelViewDirty);
            m_Dirty.set(ProjectionDirty);
        }
    }
    // Nothing is drawn for a vertex format that cannot be laid out, and this stays so until
    // LayoutDirty is set again.
    if (!m_LayoutValid)
        return false;
    if (!m_Dirty[StagesDirty] && BoundTextureGone())
        m_Dirty.set(StagesDirty);
    ApplyLighting(state);
    ApplyTransforms(state);
    ApplyStages(state);
    ApplyPoints(state, call.type);
    // Last of the steps, as it reads m_Lighting, m_ActiveUnits and m_ProgramPoints, which have to
    // be up to date by then.
    ApplyArrays(state, vertices);

    const GLenum mode = PrimitiveMode(call.type);
    const GLsizei count = static_cast<GLsizei>(VertexCountOf(call.type, call.primitiveCount));
    if (!indices) {
        g_Gl.DrawArrays(mode, static_cast<GLint>(call.first), count);
        return true;
    }
    BindElementBuffer(indices->buffer);
    const UINT indexSize = indices->type == GL_UNSIGNED_INT ? 4 : 2;
    // Start index 6 with 16-bit indices lies 12 bytes in; with a buffer bound the sum is again an
    // offset.
    const BYTE* first = indices->data + static_cast<std::size_t>(call.first) * indexSize;
    // The last index is inclusive: from 10 with 4 vertices it is 13. A count of 0 gives minIndex
    // itself and does not wrap below it.
    const GLuint last = call.minIndex + (call.vertexCount ? call.vertexCount - 1 : 0);
    // The range is that of the indices as stored; OpenGL adds baseVertex afterwards, so it is not
    // included in minIndex or last.
    if (call.baseVertex)
        g_Gl.DrawRangeElementsBaseVertex(mode, call.minIndex, last, count, indices->type, first, call.baseVertex);
    else
        g_Gl.DrawRangeElements(mode, call.minIndex, last, count, indices->type, first);
    return true;
}

} // namespace d3d9
