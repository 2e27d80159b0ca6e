// The OpenGL entry points of the drawing pipeline: the fixed-function
// transform, lighting, fog and texture environment, client vertex arrays, and
// the one small program that gives points a size per vertex.
#pragma once

// Lists the drawing pipeline's OpenGL functions once, as pairs of a short name and the gl function
// it stands for. The list generates nothing by itself: the code that uses it passes a macro of two
// parameters as X, which is expanded once per pair, so declarations and loading can be made from
// the same list and cannot drift apart. The short names are those the pipeline calls through g_Gl,
// as in g_Gl.LoadMatrixf for glLoadMatrixf. A function added here needs both names, and each line
// but the last must end in its backslash, with no line comment before it, or the macro is cut
// short.
#define D3D9_GL_DRAW_FUNCTIONS(X)                                                                                     \
    X(MatrixMode, glMatrixMode) X(LoadMatrixf, glLoadMatrixf) X(Lightfv, glLightfv) X(Lightf, glLightf)               \
    X(LightModelfv, glLightModelfv) X(LightModeli, glLightModeli) X(Materialfv, glMaterialfv)                         \
    X(Materialf, glMaterialf) X(ColorMaterial, glColorMaterial) X(Fogf, glFogf) X(Fogfv, glFogfv) X(Fogi, glFogi)     \
    X(Hint, glHint) X(TexEnvi, glTexEnvi) X(TexEnvfv, glTexEnvfv) X(TexParameterf, glTexParameterf)                   \
    X(TexParameterfv, glTexParameterfv) X(ActiveTexture, glActiveTexture)                                             \
    X(ClientActiveTexture, glClientActiveTexture) X(EnableClientState, glEnableClientState)                           \
    X(DisableClientState, glDisableClientState) X(VertexPointer, glVertexPointer) X(NormalPointer, glNormalPointer)   \
    X(ColorPointer, glColorPointer) X(SecondaryColorPointer, glSecondaryColorPointer)                                 \
    X(TexCoordPointer, glTexCoordPointer) X(Color4f, glColor4f) X(Normal3f, glNormal3f)                               \
    X(MultiTexCoord4f, glMultiTexCoord4f) X(DrawArrays, glDrawArrays) X(DrawRangeElements, glDrawRangeElements)       \
    X(DrawRangeElementsBaseVertex, glDrawRangeElementsBaseVertex)                                                     \
    X(AlphaFunc, glAlphaFunc) X(PointSize, glPointSize) X(PointParameterf, glPointParameterf) X(BindBuffer, glBindBuffer) \
    X(CreateShader, glCreateShader) X(ShaderSource, glShaderSource) X(CompileShader, glCompileShader)                 \
    X(GetShaderiv, glGetShaderiv) X(DeleteShader, glDeleteShader) X(CreateProgram, glCreateProgram)                   \
    X(AttachShader, glAttachShader) X(BindAttribLocation, glBindAttribLocation) X(LinkProgram, glLinkProgram)         \
    X(GetProgramiv, glGetProgramiv) X(UseProgram, glUseProgram) X(DeleteProgram, glDeleteProgram)                     \
    X(GetUniformLocation, glGetUniformLocation) X(Uniform3f, glUniform3f) X(Uniform4f, glUniform4f)                   \
    X(VertexAttribPointer, glVertexAttribPointer) X(EnableVertexAttribArray, glEnableVertexAttribArray)               \
    X(DisableVertexAttribArray, glDisableVertexAttribArray) X(VertexAttrib1f, glVertexAttrib1f)
