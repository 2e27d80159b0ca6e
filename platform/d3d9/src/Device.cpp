// The device's life: creation on the window's SDL window, references, the
// cooperative level and device loss, Reset with the window/full-screen switch,
// Present, and the calls that hand out its surfaces.
#include "Device.hpp"

#include <unistd.h>

#include <algorithm>

#include <SDL.h>

#include "Direct3D9.hpp"
#include "DrawPipeline.hpp"
#include "Query.hpp"
#include "StateBlock.hpp"
#include "Surface.hpp"
#include "win32_window_layer.h"

namespace d3d9 {

// The count kept this way decides whether Reset may go ahead: it refuses while default-pool
// objects remain.
void TrackDefaultPoolObject(Device& device, int change)
{
    device.TrackDefaultPool(change);
}

IDirect3DDevice9* DeviceInterface(Device& device)
{
    return &device;
}

namespace {

// A context of the compatibility profile, the newest first.
SDL_GLContext CreateCompatibilityContext(SDL_Window* window)
{
    // Tried in order until the driver accepts one. Attributes must be set before
    // SDL_GL_CreateContext, which reads them at creation.
    static constexpr int Versions[][2] = {{4, 5}, {3, 3}, {2, 1}};
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window only receives finished pictures; depth lives with the back buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    for (const auto& v : Versions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
        if (SDL_GLContext context = SDL_GL_CreateContext(window))
            return context;
    }
    // None of the versions could be made; Initialize reports that as D3DERR_NOTAVAILABLE.
    return nullptr;
}

int SwapInterval(UINT presentationInterval)
{
    // Default and one both wait for one vertical blank. CompleteParameters has already turned away
    // the other intervals.
    return presentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
}

bool IsPresentationInterval(UINT interval)
{
    return interval == D3DPRESENT_INTERVAL_DEFAULT || interval == D3DPRESENT_INTERVAL_ONE ||
           interval == D3DPRESENT_INTERVAL_IMMEDIATE;
}

} // namespace

Device::Device(Direct3D9& d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags)
    : m_D3d(d3d), m_Creation{adapter, type, focusWindow, behaviorFlags},
      m_SoftwareVertexProcessing((behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? TRUE : FALSE)
{
    // The device keeps its parent alive; the destructor gives this reference back.
    m_D3d.AddRef();
}

Device::~Device()
{
    // Without a context Initialize stopped before it made any OpenGL object, so there is nothing
    // to undo but the parent's reference.
    if (m_Context) {
        // Another device's context may be current, and the deletions below act on whichever one
        // is.
        MakeCurrent();
        // The pipeline and the surfaces own OpenGL objects, so they must go while the context
        // still exists, not later with the other members.
        m_Pipeline.reset();
        m_BackBuffer.reset();
        m_AutoDepthStencil.reset();
        if (m_Framebuffer)
            g_Gl.DeleteFramebuffers(1, &m_Framebuffer);
        if (m_CopyFramebuffer)
            g_Gl.DeleteFramebuffers(1, &m_CopyFramebuffer);
        // Leaves full screen while m_Sdl still holds the window, so that the desktop gets its
        // display mode back.
        if (m_FullScreen)
            SDL_SetWindowFullscreen(m_Sdl.get(), 0);
        SDL_GL_MakeCurrent(m_Sdl.get(), nullptr);
        SDL_GL_DeleteContext(m_Context);
    }
    // Last, since this may be the reference that keeps the Direct3D object alive.
    m_D3d.Release();
}

// Hands the new device to the caller with its first reference. If Initialize fails, Release
// destroys the half-made device, the destructor undoes the steps that were reached, and the
// caller's pointer is not written.
HRESULT Device::Create(Direct3D9& d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS& params, IDirect3DDevice9** device)
{
    Device* created = new Device(d3d, adapter, type, focusWindow, behaviorFlags);
    const HRESULT hr = created->Initialize(params);
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    *device = created;
    return D3D_OK;
}

// Fills in what the caller left at zero and checks the rest. It changes params even when it fails
// later on, so Initialize and Reset pass a copy and write back only on success.
HRESULT Device::CompleteParameters(D3DPRESENT_PARAMETERS& params) const
{
    const HWND window = params.hDeviceWindow ? params.hDeviceWindow : m_Creation.hFocusWindow;
    if (!IsWindow(window))
        return D3DERR_INVALIDCALL;
    if (params.Windowed) {
        RECT client{0, 0, 0, 0};
        GetClientRect(window, &client);
        // A minimised window can have an empty client area; at least 1 × 1 keeps the back buffer a
        // valid texture.
        if (!params.BackBufferWidth)
            params.BackBufferWidth = static_cast<UINT>(std::max<LONG>(client.right, 1));
        if (!params.BackBufferHeight)
            params.BackBufferHeight = static_cast<UINT>(std::max<LONG>(client.bottom, 1));
        if (params.BackBufferFormat == D3DFMT_UNKNOWN)
            params.BackBufferFormat = D3DFMT_X8R8G8B8;
        // A refresh rate can be chosen in full screen only.
        if (params.FullScreen_RefreshRateInHz)
            return D3DERR_INVALIDCALL;
    } else if (!params.BackBufferWidth || !params.BackBufferHeight) {
        return D3DERR_INVALIDCALL;
    }
    if (!IsBackBufferFormat(params.BackBufferFormat))
        return D3DERR_INVALIDCALL;
    // Comes before the swap effect test: D3DSWAPEFFECT_COPY with a count of 0 becomes a count of 1
    // and passes, while 2 is refused.
    if (!params.BackBufferCount)
        params.BackBufferCount = 1;
    if (params.BackBufferCount > D3DPRESENT_BACK_BUFFERS_MAX)
        return D3DERR_INVALIDCALL;
    if (params.SwapEffect < D3DSWAPEFFECT_DISCARD || params.SwapEffect > D3DSWAPEFFECT_COPY ||
        (params.SwapEffect == D3DSWAPEFFECT_COPY && params.BackBufferCount != 1))
        return D3DERR_INVALIDCALL;
    if (params.MultiSampleType != D3DMULTISAMPLE_NONE || !IsPresentationInterval(params.PresentationInterval))
        return D3DERR_INVALIDCALL;
    if (params.EnableAutoDepthStencil) {
        // CreateSwapBuffers dereferences the same lookup without a test and relies on this one.
        const FORMAT_INFO* depth = FindFormat(params.AutoDepthStencilFormat);
        if (!depth || !depth->depth)
            return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

// The steps depend on each other: context, then its functions, then objects made with them, then
// buffers, then states. A failure returns at once and leaves the clean-up to the destructor.
HRESULT Device::Initialize(D3DPRESENT_PARAMETERS& params)
{
    D3DPRESENT_PARAMETERS p = params;
    HRESULT hr = CompleteParameters(p);
    if (FAILED(hr))
        return hr;
    m_Window = p.hDeviceWindow ? p.hDeviceWindow : m_Creation.hFocusWindow;
    // m_Sdl shares the window layer's SDL window, so it stays valid as long as the device holds
    // it.
    m_Sdl = Win32Layer_ShareSdlWindow(m_Window);
    if (!m_Sdl)
        return D3DERR_INVALIDCALL;
    m_Context = CreateCompatibilityContext(m_Sdl.get());
    if (!m_Context)
        return D3DERR_NOTAVAILABLE;
    // The function pointers and the version can be read only with a context current.
    SDL_GL_MakeCurrent(m_Sdl.get(), m_Context);
    if (!LoadGlApi() || !HasNeededGlVersion())
        return D3DERR_NOTAVAILABLE;
    m_Pipeline = std::make_unique<DrawPipeline>();
    // Direct3D's depth range and OpenGL's usual window origin.
    g_Gl.ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // Sets which winding OpenGL calls the front, the meaning any later culling state builds on.
    g_Gl.FrontFace(GL_CW);
    g_Gl.GenFramebuffers(1, &m_Framebuffer);
    g_Gl.GenFramebuffers(1, &m_CopyFramebuffer);
    // The display mode comes before the buffers, so that an unavailable mode fails before surfaces
    // are made.
    hr = ApplyDisplayMode(p);
    if (FAILED(hr))
        return hr;
    hr = CreateSwapBuffers(p);
    if (FAILED(hr))
        return hr;
    // Reached only when every step that can fail is done; the caller now sees the sizes and
    // formats that were filled in.
    m_Params = p;
    params = p;
    m_State = DefaultState(p.EnableAutoDepthStencil != FALSE, p.BackBufferWidth, p.BackBufferHeight);
    // A new context has OpenGL's defaults, not Direct3D's, so the whole state is sent once.
    ApplyAllStates();
    SDL_GL_SetSwapInterval(SwapInterval(p.PresentationInterval));
    // FocusLost compares against this count, so deactivations from before this point do not lose
    // the device.
    m_Deactivations = Win32Layer_GetDeactivationCount(m_Window);
    return D3D_OK;
}

// Switches the window to match the parameters. Windowed parameters for a device already in a
// window change nothing, not even the window's size.
HRESULT Device::ApplyDisplayMode(const D3DPRESENT_PARAMETERS& params)
{
    SDL_Window* window = m_Sdl.get();
    if (!params.Windowed) {
        // SDL gives a negative index on failure; the first display is used then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_DisplayMode wanted{};
        bool found = false;
        // Takes the first mode of exactly the back buffer's size, with the wanted refresh rate
        // unless that is the default. With no match the call fails before the window is touched.
        for (const SDL_DisplayMode& mode : DisplayModes(display))
            if (!found && static_cast<UINT>(mode.w) == params.BackBufferWidth &&
                static_cast<UINT>(mode.h) == params.BackBufferHeight &&
                (params.FullScreen_RefreshRateInHz == D3DPRESENT_RATE_DEFAULT ||
                 RefreshRateOf(mode) == params.FullScreen_RefreshRateInHz)) {
                wanted = mode;
                found = true;
            }
        if (!found || SDL_SetWindowDisplayMode(window, &wanted) != 0 ||
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
            return D3DERR_INVALIDCALL;
        m_FullScreen = true;
    } else if (m_FullScreen) {
        SDL_SetWindowFullscreen(window, 0);
        // Back in a window, the window takes the size of the back buffer.
        SDL_SetWindowSize(window, static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight));
        m_FullScreen = false;
    }
    return D3D_OK;
}

// Builds the surfaces the device draws to and attaches them. In Reset the assignments also destroy
// the previous ones, so a failure at the end does not bring the old buffers back.
HRESULT Device::CreateSwapBuffers(const D3DPRESENT_PARAMETERS& params)
{
    const FORMAT_INFO* color = FindFormat(params.BackBufferFormat);
    if (!color)
        return D3DERR_INVALIDCALL;
    // A texture, so that BindRenderTargets can attach it by its name as a 2D texture.
    m_BackBuffer = std::make_unique<Surface>(
        *this, Surface::Storage::Texture, *color, params.BackBufferWidth, params.BackBufferHeight, D3DPOOL_DEFAULT,
        D3DUSAGE_RENDERTARGET, (params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0, Ownership::Device);
    // Frees the old depth buffer even when the new parameters ask for none.
    m_AutoDepthStencil.reset();
    if (params.EnableAutoDepthStencil)
        m_AutoDepthStencil = std::make_unique<Surface>(*this, Surface::Storage::Renderbuffer,
                                                       *FindFormat(params.AutoDepthStencilFormat),
                                                       params.BackBufferWidth, params.BackBufferHeight,
                                                       D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL, false, Ownership::Device);
    BindRenderTargets();
    // A driver may refuse a combination of colour and depth formats; the check finds that here,
    // not at the first draw.
    return g_Gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

void Device::BindRenderTargets()
{
    g_Gl.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    g_Gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_BackBuffer->GlName(), 0);
    // Name 0 detaches. Without it a Reset to parameters without depth would leave the earlier
    // attachment in place.
    const GLuint depth = m_AutoDepthStencil ? m_AutoDepthStencil->GlName() : 0;
    const bool stencil = m_AutoDepthStencil && m_AutoDepthStencil->Format().stencil;
    g_Gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // A depth format without stencil, such as D24X8, must not be attached as stencil, or the
    // framebuffer would be incomplete.
    g_Gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? depth : 0);
    g_Gl.DrawBuffer(GL_COLOR_ATTACHMENT0);
    g_Gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
}

void Device::MakeCurrent()
{
    // Switching contexts is costly, so it happens only when another one is current.
    if (SDL_GL_GetCurrentContext() != m_Context)
        SDL_GL_MakeCurrent(m_Sdl.get(), m_Context);
}

// Makes a surface the target of copies through a second framebuffer, which leaves the attachments
// of the main one alone. The surface's OpenGL name must be that of a 2D texture. RestoreAfterCopy
// has to follow, or later drawing goes to the copied surface.
GLuint Device::AttachForCopy(const Surface& surface)
{
    MakeCurrent();
    g_Gl.BindFramebuffer(GL_FRAMEBUFFER, m_CopyFramebuffer);
    g_Gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.GlName(), 0);
    g_Gl.DrawBuffer(GL_COLOR_ATTACHMENT0);
    return m_CopyFramebuffer;
}

// Ends what AttachForCopy began: binds the main framebuffer again and reapplies the write masks
// and the scissor, which a copy or clear may have had to change.
void Device::RestoreAfterCopy()
{
    g_Gl.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    ApplyRenderState(D3DRS_COLORWRITEENABLE);
    ApplyRenderState(D3DRS_ZWRITEENABLE);
    ApplyRenderState(D3DRS_STENCILWRITEMASK);
    ApplyRenderState(D3DRS_SCISSORTESTENABLE);
    ApplyScissorRect();
}

HRESULT Device::QueryInterface(REFIID riid, void** ppvObj)
{
    if (!ppvObj)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DDevice9) {
        AddRef();
        *ppvObj = this;
        return S_OK;
    }
    *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG Device::AddRef()
{
    return ++m_Refs;
}

ULONG Device::Release()
{
    // The count is kept in a local, as the member is gone after delete.
    const ULONG refs = --m_Refs;
    if (refs == 0)
        delete this;
    return refs;
}

// A windowed device is not lost this way. In full screen the count catches a switch away and back
// between two calls, when the window is active again and looks as if nothing had happened.
bool Device::FocusLost()
{
    return m_FullScreen &&
           (Win32Layer_GetDeactivationCount(m_Window) != m_Deactivations || GetActiveWindow() != m_Window);
}

bool Device::WindowUsable() const
{
    return GetActiveWindow() == m_Window && !IsIconic(m_Window);
}

// Loss is noticed when someone asks, here or in Present, and then sticks: a device whose window is
// active again answers D3DERR_DEVICENOTRESET until Reset succeeds.
HRESULT Device::TestCooperativeLevel()
{
    if (!m_Lost && FocusLost())
        m_Lost = true;
    if (!m_Lost)
        return D3D_OK;
    return WindowUsable() ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
}

// Repeats the later part of Initialize on the existing context: parameters, display mode, buffers,
// default states. Resources in the default pool must be released first.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (!pPresentationParameters)
        return D3DERR_INVALIDCALL;
    // Nothing is changed while the window is inactive or minimised; the application is expected to
    // try again.
    if (m_Lost && !WindowUsable())
        return D3DERR_DEVICELOST;
    // As on Windows, a failed Reset leaves the device lost until one succeeds.
    if (m_DefaultPoolObjects > 0) {
        m_Lost = true;
        return D3DERR_INVALIDCALL;
    }
    D3DPRESENT_PARAMETERS p = *pPresentationParameters;
    // Without this, CompleteParameters would fall back to the focus window, which need not be the
    // one the device was created on.
    if (!p.hDeviceWindow)
        p.hDeviceWindow = m_Window;
    HRESULT hr = CompleteParameters(p);
    if (SUCCEEDED(hr)) {
        MakeCurrent();
        hr = ApplyDisplayMode(p);
    }
    if (SUCCEEDED(hr))
        hr = CreateSwapBuffers(p);
    if (FAILED(hr)) {
        m_Lost = true;
        return hr;
    }
    m_Params = p;
    *pPresentationParameters = p;
    // Reset discards the render states the application had set; it must set them again.
    m_State = DefaultState(p.EnableAutoDepthStencil != FALSE, p.BackBufferWidth, p.BackBufferHeight);
    ApplyAllStates();
    SDL_GL_SetSwapInterval(SwapInterval(p.PresentationInterval));
    // A scene left open does not survive, so the next BeginScene succeeds.
    m_InScene = false;
    m_Lost = false;
    // The switch to full screen may itself deactivate the window; counting from here keeps that
    // from losing the device again.
    m_Deactivations = Win32Layer_GetDeactivationCount(m_Window);
    return D3D_OK;
}

// Copies the back buffer to the window, scaled if the sizes differ, and swaps. The window override
// and dirty region are ignored.
HRESULT Device::Present(CONST RECT* pSourceRect, CONST RECT* pDestRect, HWND, CONST RGNDATA*)
{
    if (!m_Lost && FocusLost())
        m_Lost = true;
    if (m_Lost)
        return D3DERR_DEVICELOST;
    MakeCurrent();
    int width = 0;
    int height = 0;
    // The drawable size is in pixels, which can differ from the window's size on high-density
    // displays.
    SDL_GL_GetDrawableSize(m_Sdl.get(), &width, &height);
    const RECT source = pSourceRect ? *pSourceRect
                                    : RECT{0, 0, static_cast<LONG>(m_BackBuffer->Width()),
                                           static_cast<LONG>(m_BackBuffer->Height())};
    const RECT dest = pDestRect ? *pDestRect : RECT{0, 0, width, height};
    const LONG sourceHeight = static_cast<LONG>(m_BackBuffer->Height());
    g_Gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    g_Gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would clip the blit too; the render state is applied again below.
    g_Gl.Disable(GL_SCISSOR_TEST);
    // Equal sizes need no filter, and GL_NEAREST then copies pixels exactly.
    const bool sameSize = source.right - source.left == dest.right - dest.left &&
                          source.bottom - source.top == dest.bottom - dest.top;
    // Rectangles count rows from the top, OpenGL from the bottom, so both are flipped. In a back
    // buffer 480 high, rows 10 to 110 become 370 to 470.
    g_Gl.BlitFramebuffer(source.left, sourceHeight - source.bottom, source.right, sourceHeight - source.top,
                         dest.left, height - dest.bottom, dest.right, height - dest.top, GL_COLOR_BUFFER_BIT,
                         sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(m_Sdl.get());
    // The swap is done; drawing and reading go back to the device's own framebuffer.
    g_Gl.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    ApplyRenderState(D3DRS_SCISSORTESTENABLE);
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE, IDirect3DSurface9** ppBackBuffer)
{
    if (!ppBackBuffer || iSwapChain != 0 || iBackBuffer >= m_Params.BackBufferCount)
        return D3DERR_INVALIDCALL;
    // Every back buffer of the chain is the one the device draws to.
    m_BackBuffer->AddRef();
    *ppBackBuffer = m_BackBuffer.get();
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    if (!ppRenderTarget || RenderTargetIndex >= D3D_MAX_SIMULTANEOUS_RENDERTARGETS)
        return D3DERR_INVALIDCALL;
    *ppRenderTarget = nullptr;
    // Indices 1 to 3 are valid to ask for, but only target 0 has a surface.
    if (RenderTargetIndex != 0)
        return D3DERR_NOTFOUND;
    m_BackBuffer->AddRef();
    *ppRenderTarget = m_BackBuffer.get();
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    if (!ppZStencilSurface)
        return D3DERR_INVALIDCALL;
    *ppZStencilSurface = m_AutoDepthStencil.get();
    // The caller's pointer is already null here, which goes with D3DERR_NOTFOUND.
    if (!m_AutoDepthStencil)
        return D3DERR_NOTFOUND;
    m_AutoDepthStencil->AddRef();
    return D3D_OK;
}

// Makes a surface in plain memory, with no OpenGL texture or renderbuffer behind it. Managed pool,
// shared handles, empty sizes and depth formats are refused, and the result is null then.
HRESULT Device::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    if (!ppSurface)
        return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const FORMAT_INFO* format = FindFormat(Format);
    // The cast turns a negative pool value into a large one, so one comparison refuses both ends.
    if (!Width || !Height || pSharedHandle || Pool == D3DPOOL_MANAGED || static_cast<DWORD>(Pool) > D3DPOOL_SCRATCH ||
        !format || format->depth)
        return D3DERR_INVALIDCALL;
    *ppSurface = new Surface(*this, Surface::Storage::Memory, *format, Width, Height, Pool, 0, true);
    return D3D_OK;
}

HRESULT Device::CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery)
{
    if (Type != D3DQUERYTYPE_EVENT)
        return D3DERR_NOTAVAILABLE;
    // A null pointer asks only whether the type is supported, and nothing is created.
    if (ppQuery)
        *ppQuery = new Query(*this, Type);
    return D3D_OK;
}

HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE Type, IDirect3DStateBlock9** ppSB)
{
    if (!ppSB)
        return D3DERR_INVALIDCALL;
    *ppSB = nullptr;
    if (Type != D3DSBT_ALL)
        return D3DERR_INVALIDCALL;
    *ppSB = new StateBlock(*this);
    return D3D_OK;
}

HRESULT Device::BeginScene()
{
    // Scenes do not nest: a second BeginScene without EndScene fails and leaves the first open.
    if (m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = false;
    MakeCurrent();
    // Starts the GPU on the scene's commands without waiting for them to finish.
    g_Gl.Flush();
    return D3D_OK;
}

// Asks the driver through one of two extensions, both of which answer in kilobytes with the figure
// used here first, and falls back to system memory.
UINT Device::GetAvailableTextureMem()
{
    constexpr unsigned long long Megabyte = 1ull << 20;
    // 4096 megabytes would be 2 to the power of 32 and wrap to 0 in a UINT, so one megabyte less
    // is the ceiling.
    constexpr unsigned long long Most = 4095 * Megabyte;
    constexpr GLenum AvailableVideoMemoryNvx = 0x9049;
    constexpr GLenum TextureFreeMemoryAti = 0x87FC;
    MakeCurrent();
    unsigned long long available = 0;
    GLint kilobytes[4] = {0, 0, 0, 0};
    if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
        g_Gl.GetIntegerv(AvailableVideoMemoryNvx, kilobytes);
        available = static_cast<unsigned long long>(kilobytes[0]) * 1024;
    } else if (SDL_GL_ExtensionSupported("GL_ATI_meminfo")) {
        g_Gl.GetIntegerv(TextureFreeMemoryAti, kilobytes);
        available = static_cast<unsigned long long>(kilobytes[0]) * 1024;
    } else {
        // Drivers that tell nothing (Mesa's software ones keep textures in
        // system memory): the free system memory.
        const long pages = sysconf(_SC_AVPHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        available = pages > 0 && pageSize > 0
                        ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)
                        : Most;
    }
    // Rounds down to whole megabytes: 1500000000 bytes become 1430 megabytes, 1499463680 bytes.
    return static_cast<UINT>(std::min(available, Most) / Megabyte * Megabyte);
}

HRESULT Device::EvictManagedResources()
{
    return D3D_OK;
}

HRESULT Device::GetDirect3D(IDirect3D9** ppD3D9)
{
    if (!ppD3D9)
        return D3DERR_INVALIDCALL;
    m_D3d.AddRef();
    *ppD3D9 = &m_D3d;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* pCaps)
{
    return m_D3d.GetDeviceCaps(m_Creation.AdapterOrdinal, m_Creation.DeviceType, pCaps);
}

HRESULT Device::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode)
{
    if (!pMode || iSwapChain != 0)
        return D3DERR_INVALIDCALL;
    // In a window the mode is the desktop's; in full screen it follows from the parameters the
    // device was last set up with.
    if (!m_FullScreen)
        return m_D3d.GetAdapterDisplayMode(m_Creation.AdapterOrdinal, pMode);
    pMode->Width = m_Params.BackBufferWidth;
    pMode->Height = m_Params.BackBufferHeight;
    pMode->RefreshRate =
        m_Params.FullScreen_RefreshRateInHz ? m_Params.FullScreen_RefreshRateInHz : UnknownRefreshRate;
    // A display mode has no alpha, so an A8R8G8B8 back buffer is reported as its X8 counterpart.
    pMode->Format = m_Params.BackBufferFormat == D3DFMT_A8R8G8B8 ? D3DFMT_X8R8G8B8 : m_Params.BackBufferFormat;
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters)
{
    if (!pParameters)
        return D3DERR_INVALIDCALL;
    *pParameters = m_Creation;
    return D3D_OK;
}

UINT Device::GetNumberOfSwapChains()
{
    return 1;
}

HRESULT Device::GetRasterStatus(UINT iSwapChain, D3DRASTER_STATUS* pRasterStatus)
{
    if (!pRasterStatus || iSwapChain != 0)
        return D3DERR_INVALIDCALL;
    *pRasterStatus = D3DRASTER_STATUS{FALSE, 0};
    return D3D_OK;
}

HRESULT Device::SetSoftwareVertexProcessing(BOOL bSoftware)
{
    // Only a device made for mixed processing may switch; for the others the choice made at
    // creation stands.
    if (!(m_Creation.BehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING))
        return D3DERR_INVALIDCALL;
    m_SoftwareVertexProcessing = bSoftware ? TRUE : FALSE;
    return D3D_OK;
}

BOOL Device::GetSoftwareVertexProcessing()
{
    return m_SoftwareVertexProcessing;
}

HRESULT Device::SetDialogBoxMode(BOOL)
{
    return D3D_OK;
}

// No gamma ramp reaches the display: the ramp read back is the identity.
void Device::SetGammaRamp(UINT, DWORD, CONST D3DGAMMARAMP*)
{
}

void Device::GetGammaRamp(UINT, D3DGAMMARAMP* pRamp)
{
    if (!pRamp)
        return;
    // Multiplying by 257 spreads 8 bits evenly over 16: 0 stays 0, 128 gives 32896 and 255 gives
    // 65535.
    for (WORD i = 0; i < 256; ++i)
        pRamp->red[i] = pRamp->green[i] = pRamp->blue[i] = static_cast<WORD>(i * 257);
}

HRESULT Device::ValidateDevice(DWORD* pNumPasses)
{
    if (!pNumPasses)
        return D3DERR_INVALIDCALL;
    *pNumPasses = 1;
    return D3D_OK;
}

} // namespace d3d9
