// The OpenGL entry points the Direct3D layer uses, loaded through SDL from the
// current context. The prototypes only give the pointer types: nothing links
// against libGL directly.
#pragma once

// windows.h first: its APIENTRY is the one OpenGL's headers then keep.
#include <windows.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "GlApiDraw.hpp"

namespace d3d9 {

#define D3D9_GL_FUNCTIONS(X)                                                                                          \
    X(GetString, glGetString) X(GetIntegerv, glGetIntegerv) X(GetError, glGetError) X(Enable, glEnable)               \
    X(Disable, glDisable) X(Clear, glClear) X(ClearColor, glClearColor) X(ClearDepth, glClearDepth)                   \
    X(ClearStencil, glClearStencil) X(ColorMask, glColorMask) X(DepthMask, glDepthMask) X(StencilMask, glStencilMask) \
    X(Scissor, glScissor) X(Viewport, glViewport) X(DepthRange, glDepthRange) X(DepthFunc, glDepthFunc)               \
    X(StencilFuncSeparate, glStencilFuncSeparate) X(StencilOpSeparate, glStencilOpSeparate) X(CullFace, glCullFace)   \
    X(FrontFace, glFrontFace) X(BlendFuncSeparate, glBlendFuncSeparate)                                               \
    X(BlendEquationSeparate, glBlendEquationSeparate) X(BlendColor, glBlendColor) X(PolygonMode, glPolygonMode)       \
    X(ShadeModel, glShadeModel) X(Finish, glFinish) X(Flush, glFlush) X(PixelStorei, glPixelStorei)                   \
    X(ReadPixels, glReadPixels) X(GenTextures, glGenTextures) X(DeleteTextures, glDeleteTextures)                     \
    X(BindTexture, glBindTexture) X(TexImage2D, glTexImage2D) X(TexSubImage2D, glTexSubImage2D)                       \
    X(TexParameteri, glTexParameteri) X(GenFramebuffers, glGenFramebuffers)                                           \
    X(DeleteFramebuffers, glDeleteFramebuffers) X(BindFramebuffer, glBindFramebuffer)                                 \
    X(FramebufferTexture2D, glFramebufferTexture2D) X(FramebufferRenderbuffer, glFramebufferRenderbuffer)             \
    X(CheckFramebufferStatus, glCheckFramebufferStatus) X(GenRenderbuffers, glGenRenderbuffers)                       \
    X(DeleteRenderbuffers, glDeleteRenderbuffers) X(BindRenderbuffer, glBindRenderbuffer)                             \
    X(RenderbufferStorage, glRenderbufferStorage) X(BlitFramebuffer, glBlitFramebuffer) X(DrawBuffer, glDrawBuffer)   \
    X(ReadBuffer, glReadBuffer) X(ClipControl, glClipControl) X(FenceSync, glFenceSync)                               \
    X(ClientWaitSync, glClientWaitSync) X(DeleteSync, glDeleteSync)                                                   \
    D3D9_GL_RESOURCE_FUNCTIONS(X)

// Textures and buffers go through direct state access, so creating and
// updating them never disturbs the bindings the drawing code keeps.
#define D3D9_GL_RESOURCE_FUNCTIONS(X)                                                                                 \
    X(CreateTextures, glCreateTextures) X(TextureStorage2D, glTextureStorage2D)                                       \
    X(TextureSubImage2D, glTextureSubImage2D) X(TextureSubImage3D, glTextureSubImage3D)                               \
    X(CompressedTextureSubImage2D, glCompressedTextureSubImage2D)                                                     \
    X(CompressedTextureSubImage3D, glCompressedTextureSubImage3D) X(TextureParameteri, glTextureParameteri)          \
    X(TextureParameteriv, glTextureParameteriv) X(GenerateTextureMipmap, glGenerateTextureMipmap)                     \
    X(CreateBuffers, glCreateBuffers) X(DeleteBuffers, glDeleteBuffers) X(NamedBufferData, glNamedBufferData)         \
    X(NamedBufferSubData, glNamedBufferSubData) X(MapNamedBufferRange, glMapNamedBufferRange)                         \
    X(UnmapNamedBuffer, glUnmapNamedBuffer)

struct GL_API {
#define D3D9_GL_MEMBER(name, gl) decltype(&::gl) name = nullptr;
    D3D9_GL_FUNCTIONS(D3D9_GL_MEMBER)
    D3D9_GL_DRAW_FUNCTIONS(D3D9_GL_MEMBER)
#undef D3D9_GL_MEMBER
};

// Filled by LoadGlApi once a context is current; the pointers are the same for
// every context of the process.
extern GL_API g_Gl;

// False when an entry point is missing (the context is too old).
bool LoadGlApi();

// The OpenGL version the layer needs: 4.5, for glClipControl and direct state
// access. A driver may hand out entry points its context cannot run, so the
// context's version decides, not the loading.
struct GL_VERSION_NEED {
    int Major = 4;
    int Minor = 5;
};
extern GL_VERSION_NEED g_GlVersionNeed;

// The major and minor numbers at the start of a GL_VERSION text
// ("4.5 (Compatibility Profile) Mesa ..."); false for a text without them.
bool ParseGlVersion(const char* text, int& major, int& minor);
// With the API loaded and the context current: true when the context is at
// least the needed version; otherwise logs why through SDL and gives false.
bool HasNeededGlVersion();

} // namespace d3d9
