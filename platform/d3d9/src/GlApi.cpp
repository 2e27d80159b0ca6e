/*
 * Fills the shared table of OpenGL pointers and judges whether the current context is new enough.
 * LoadGlApi must succeed before HasNeededGlVersion, which calls through the table.
 * D3D9Layer_NeedOpenGLVersion replaces the required version and affects only checks made
 * afterwards.
 */
#include "GlApi.hpp"

#include <cstdio>

#include <SDL.h>

#include "d3d9_layer.h"

namespace d3d9 {

GL_API g_Gl;
GL_VERSION_NEED g_GlVersionNeed;

bool LoadGlApi()
{
    bool complete = true;
#define D3D9_GL_LOAD(name, gl)                                                                  \
    g_Gl.name = reinterpret_cast<decltype(&::gl)>(SDL_GL_GetProcAddress(#gl));                 \
    complete = complete && g_Gl.name != nullptr;
    // A missing entry point clears the result but does not stop the loading of the rest.
    D3D9_GL_FUNCTIONS(D3D9_GL_LOAD)
    D3D9_GL_DRAW_FUNCTIONS(D3D9_GL_LOAD)
#undef D3D9_GL_LOAD
    return complete;
}

bool ParseGlVersion(const char* text, int& major, int& minor)
{
    // Both numbers must be read: "4.5 Mesa" gives 4 and 5, while "4" alone fails.
    return text != nullptr && std::sscanf(text, "%d.%d", &major, &minor) == 2 && major >= 0 && minor >= 0;
}

bool HasNeededGlVersion()
{
    const char* text = reinterpret_cast<const char*>(g_Gl.GetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    const bool parsed = ParseGlVersion(text, major, minor);
    // The minor number counts only when the majors are equal, so 5.0 satisfies a need for 4.5.
    if (parsed && (major > g_GlVersionNeed.Major || (major == g_GlVersionNeed.Major && minor >= g_GlVersionNeed.Minor)))
        return true;
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                 "Direct3D 9 layer: the OpenGL context is version %s; the device needs OpenGL %d.%d "
                 "(compatibility profile, glClipControl and direct state access)",
                 text != nullptr ? text : "(unknown)", g_GlVersionNeed.Major, g_GlVersionNeed.Minor);
    return false;
}

} // namespace d3d9

void D3D9Layer_NeedOpenGLVersion(int major, int minor)
{
    d3d9::g_GlVersionNeed = {major, minor};
}
