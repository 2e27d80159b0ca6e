#include "GlApi.hpp"

#include <SDL.h>

namespace d3d9 {

GL_API g_Gl;

bool LoadGlApi()
{
    bool complete = true;
#define D3D9_GL_LOAD(name, gl)                                                                  \
    g_Gl.name = reinterpret_cast<decltype(&::gl)>(SDL_GL_GetProcAddress(#gl));                 \
    complete = complete && g_Gl.name != nullptr;
    D3D9_GL_FUNCTIONS(D3D9_GL_LOAD)
    D3D9_GL_DRAW_FUNCTIONS(D3D9_GL_LOAD)
#undef D3D9_GL_LOAD
    return complete;
}

} // namespace d3d9
