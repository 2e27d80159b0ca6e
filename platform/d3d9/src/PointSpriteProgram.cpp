/*
 * Sizes points on the GPU with a vertex program that is built at the first Use and kept until the
 * destructor. Use makes the program current and uploads the sizing only when it differs from the
 * last one, which works because uniform values stay with the program while others are in use. A
 * failed build is remembered, so later calls return false at once and the caller falls back to a
 * fixed size. Construction touches no OpenGL, but Use and the deletion of a built program need the
 * context current.
 */
#include "PointSpriteProgram.hpp"

namespace d3d9 {
namespace {

// The eye-space distance guard keeps a point at the eye at the largest size
// instead of dividing by zero. Fog reads gl_FogFragCoord as fixed-function
// fog reads the eye-plane depth.
constexpr const char* VertexSource = R"(#version 120
attribute float pointSize;
uniform vec4 scale;
uniform vec3 limits;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = gl_ProjectionMatrix * eye;
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FogFragCoord = abs(eye.z);
    float size = pointSize;
    if (scale.w > 0.5) {
        float d = length(eye.xyz);
        size = limits.x * size * inversesqrt(max(scale.x + scale.y * d + scale.z * d * d, 1e-20));
    }
    gl_PointSize = clamp(size, limits.y, limits.z);
}
)";

bool SameSizing(const POINT_SIZING& a, const POINT_SIZING& b)
{
    return a.scaled == b.scaled && a.viewportHeight == b.viewportHeight && a.a == b.a && a.b == b.b && a.c == b.c &&
           a.minimum == b.minimum && a.maximum == b.maximum;
}

} // namespace

PointSpriteProgram::~PointSpriteProgram()
{
    if (m_Program)
        g_Gl.DeleteProgram(m_Program);
}

bool PointSpriteProgram::Build()
{
    const GLuint shader = g_Gl.CreateShader(GL_VERTEX_SHADER);
    g_Gl.ShaderSource(shader, 1, &VertexSource, nullptr);
    g_Gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    g_Gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        g_Gl.DeleteShader(shader);
        return false;
    }
    m_Program = g_Gl.CreateProgram();
    g_Gl.AttachShader(m_Program, shader);
    // Attribute locations take effect at linking, so the binding must come before LinkProgram.
    g_Gl.BindAttribLocation(m_Program, PointSizeAttribute, "pointSize");
    g_Gl.LinkProgram(m_Program);
    // The attached shader is only marked for deletion here and goes with the program.
    g_Gl.DeleteShader(shader);
    GLint linked = GL_FALSE;
    g_Gl.GetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        g_Gl.DeleteProgram(m_Program);
        m_Program = 0;
        return false;
    }
    m_Scale = g_Gl.GetUniformLocation(m_Program, "scale");
    m_Limits = g_Gl.GetUniformLocation(m_Program, "limits");
    return true;
}

bool PointSpriteProgram::Use(const POINT_SIZING& sizing)
{
    if (!m_Program) {
        if (m_Failed)
            return false;
        if (!Build()) {
            m_Failed = true;
            return false;
        }
    }
    g_Gl.UseProgram(m_Program);
    if (!m_SizingKnown || !SameSizing(sizing, m_Sizing)) {
        // With A = B = 0 and C = 1, a point of size 10 at distance 100 in a viewport 600 high
        // becomes 600 * 10 / 100 = 60 pixels, before the clamp.
        g_Gl.Uniform4f(m_Scale, sizing.a, sizing.b, sizing.c, sizing.scaled ? 1.0f : 0.0f);
        g_Gl.Uniform3f(m_Limits, sizing.viewportHeight, sizing.minimum, sizing.maximum);
        m_Sizing = sizing;
        m_SizingKnown = true;
    }
    return true;
}

} // namespace d3d9
