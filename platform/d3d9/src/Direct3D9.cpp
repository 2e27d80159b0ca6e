/*
 * Answers a program's questions about displays, formats and capabilities before it has a device,
 * then passes device creation on to Device::Create. Direct3DCreate9 is the way in: it checks the
 * SDK version, starts video, tunes the heap and returns an object holding one reference. The
 * format checks share an order: a bad adapter or device type gives D3DERR_INVALIDCALL, and only
 * then does an unsupported format give D3DERR_NOTAVAILABLE. Mode lists are built from SDL anew for
 * each request, unless a test has put its own list in g_TestModes, which replaces that of the
 * default adapter.
 */
#include "Direct3D9.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <malloc.h>

#include "D3dFormat.hpp"
#include "Device.hpp"
#include "win32_window_layer.h"

namespace d3d9 {
namespace {

// Splits the formats accepted here by depth, so that CheckDeviceType can compare a display with a
// back buffer. A1R5G5B5 counts although it has an alpha bit and is not a display format.
bool Is16Bit(D3DFORMAT format)
{
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

// The hardware and reference types are treated alike. For another type, such as D3DDEVTYPE_SW, the
// callers return D3DERR_INVALIDCALL.
bool IsDeviceType(D3DDEVTYPE type)
{
    return type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF;
}

// Sizes and rates a test gave in place of the default adapter's own.
std::optional<std::vector<D3DDISPLAYMODE>> g_TestModes;

// The software rasterizer allocates its bins and vertex stores by the megabyte
// each frame and frees them again; by default the C heap hands such memory
// back to the system and faults it in anew, which cost the drawing thread
// about as much as the drawing. Freed memory stays in the heap instead.
constexpr int HeapTrimThreshold = 256 * 1024 * 1024;
// Blocks below 32 MiB come from the heap and so can stay there when freed; larger ones may still
// be mapped singly and go back to the system. On 64-bit systems glibc accepts no higher value for
// this setting.
constexpr int HeapMmapThreshold = 32 * 1024 * 1024;

// The settings hold for the whole process and not just for this layer, so they also change how
// much freed memory the program's other code keeps.
void KeepFreedMemory()
{
    // A static local is initialised once, even with several threads arriving together, so creating
    // further Direct3D9 objects does not call mallopt again.
    static const bool kept = [] {
        // Setting either threshold stops glibc from adjusting them by itself, so both are given
        // here and neither is left at its small default.
        mallopt(M_MMAP_THRESHOLD, HeapMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, HeapTrimThreshold);
        return true;
    }();
    // Marks the variable as used; it exists only for its initialiser.
    static_cast<void>(kept);
}

} // namespace

// A display has no use for alpha, so A8R8G8B8 and A1R5G5B5 are turned down here, though
// IsBackBufferFormat takes them.
bool IsDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

// Takes each display format and the two with alpha as well, five in all.
bool IsBackBufferFormat(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || Is16Bit(format);
}

// Only the two interfaces this object really has are given out. For any other the caller's pointer
// is set to null, so it cannot be mistaken for an object.
HRESULT Direct3D9::QueryInterface(REFIID riid, void** ppvObj)
{
    if (!ppvObj)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3D9) {
        // The pointer handed out carries its own reference, which the caller has to give back with
        // Release.
        AddRef();
        *ppvObj = this;
        return S_OK;
    }
    *ppvObj = nullptr;
    return E_NOINTERFACE;
}

// The count starts at 1, so whoever created the object already owns a reference and does not call
// this first.
ULONG Direct3D9::AddRef()
{
    return ++m_Refs;
}

ULONG Direct3D9::Release()
{
    // The result is kept in a local because m_Refs must not be read again: the object may be gone
    // after the delete, and another thread may change the count meanwhile. The destructor is
    // private, so outside code cannot delete the object directly.
    const ULONG refs = --m_Refs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT Direct3D9::RegisterSoftwareDevice(void*)
{
    return D3DERR_NOTAVAILABLE;
}

// Adapter numbers are SDL display indices. With two displays 0 and 1 pass and 2 does not. SDL is
// asked each time, so the answer follows displays being plugged in or removed.
bool Direct3D9::IsAdapter(UINT adapter) const
{
    return static_cast<int>(adapter) < SDL_GetNumVideoDisplays();
}

UINT Direct3D9::GetAdapterCount()
{
    const int n = SDL_GetNumVideoDisplays();
    // SDL reports failure as a negative count, which would turn into a huge number as a UINT; it
    // is given as no adapters.
    return n > 0 ? static_cast<UINT>(n) : 0;
}

// The structure is cleared before the strings are filled in, so fields not set here, the vendor
// and device ids among them, read as zero. The flags are ignored.
HRESULT Direct3D9::GetAdapterIdentifier(UINT Adapter, DWORD, D3DADAPTER_IDENTIFIER9* pIdentifier)
{
    if (!pIdentifier || !IsAdapter(Adapter))
        return D3DERR_INVALIDCALL;
    *pIdentifier = D3DADAPTER_IDENTIFIER9{};
    // SDL returns null while no video driver is running, and null must not reach the %s below,
    // hence the fallback word.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::snprintf(pIdentifier->Driver, sizeof pIdentifier->Driver, "opengl");
    std::snprintf(pIdentifier->Description, sizeof pIdentifier->Description, "OpenGL on SDL %s",
                  driver ? driver : "video");
    // Windows numbers its display names from 1, so adapter 0 becomes \\.\DISPLAY1.
    std::snprintf(pIdentifier->DeviceName, sizeof pIdentifier->DeviceName, "\\\\.\\DISPLAY%u", Adapter + 1);
    pIdentifier->WHQLLevel = 1;
    return D3D_OK;
}

// The list may hold duplicates, since the desktop mode usually turns up again among the listed
// ones. Direct3D9::Modes sorts and removes them; another caller has to expect them.
std::vector<SDL_DisplayMode> DisplayModes(int display)
{
    std::vector<SDL_DisplayMode> modes;
    SDL_DisplayMode mode;
    // The desktop mode is added without the depth test used below. SDL returns 0 for success, and
    // a mode without width or height is dropped.
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
        modes.push_back(mode);
    // A negative count, SDL's sign of failure, simply ends the loop at once. A mode of unknown
    // format needs its own exemption, because its depth reads as 0 bits and would fail the test
    // for 15.
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i)
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0 &&
            (mode.format == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(mode.format) >= 15))
            modes.push_back(mode);
    return modes;
}

// A rate of 75 stays 75, while 0 becomes 60, so callers always get a usable rate.
UINT RefreshRateOf(const SDL_DisplayMode& mode)
{
    return mode.refresh_rate > 0 ? static_cast<UINT>(mode.refresh_rate) : UnknownRefreshRate;
}

// Yields an empty list for a bad adapter or a format that is no display format.
// GetAdapterModeCount and EnumAdapterModes both go through here, so an index counted with the one
// fits the other as long as the displays and the test modes stay the same.
std::vector<D3DDISPLAYMODE> Direct3D9::Modes(UINT adapter, D3DFORMAT format) const
{
    std::vector<D3DDISPLAYMODE> modes;
    if (!IsAdapter(adapter) || !IsDisplayFormat(format))
        return modes;
    // A test list counts even when empty, and the adapter then has no modes. The format stored in
    // its entries is ignored in favour of the one asked for.
    if (adapter == D3DADAPTER_DEFAULT && g_TestModes) {
        for (const D3DDISPLAYMODE& mode : *g_TestModes)
            modes.push_back(D3DDISPLAYMODE{mode.Width, mode.Height, mode.RefreshRate, format});
    } else {
        for (const SDL_DisplayMode& mode : DisplayModes(static_cast<int>(adapter)))
            modes.push_back(
                D3DDISPLAYMODE{static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), RefreshRateOf(mode), format});
    }
    // The format is left out of the key because it is the same throughout the list.
    const auto key = [](const D3DDISPLAYMODE& m) { return std::tuple(m.Width, m.Height, m.RefreshRate); };
    // Sorting has to come first, as std::unique drops only neighbours that are equal. From
    // 800x600, 640x480 and 800x600, all at 60 Hz, there remain 640x480 and 800x600. Modes with an
    // unknown rate were set to 60 before this and merge with real 60 Hz ones.
    std::sort(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    modes.erase(std::unique(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) == key(b); }),
                modes.end());
    return modes;
}

UINT Direct3D9::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format)
{
    return static_cast<UINT>(Modes(Adapter, Format).size());
}

HRESULT Direct3D9::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode)
{
    if (!pMode || !IsAdapter(Adapter))
        return D3DERR_INVALIDCALL;
    const std::vector<D3DDISPLAYMODE> modes = Modes(Adapter, Format);
    // An empty list means that the format has no modes here, while an index past the end of a
    // filled list is the caller's mistake: with three modes, index 3 gives D3DERR_INVALIDCALL.
    if (Mode >= modes.size())
        return modes.empty() ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL;
    *pMode = modes[Mode];
    return D3D_OK;
}

HRESULT Direct3D9::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    SDL_DisplayMode mode;
    // SDL is asked last, once the pointer and the adapter are known to be good; a failure leaves
    // the caller's structure untouched.
    if (!pMode || !IsAdapter(Adapter) || SDL_GetDesktopDisplayMode(static_cast<int>(Adapter), &mode) != 0)
        return D3DERR_INVALIDCALL;
    pMode->Width = static_cast<UINT>(mode.w);
    pMode->Height = static_cast<UINT>(mode.h);
    pMode->RefreshRate = RefreshRateOf(mode);
    // The test is for 16 bits and not for 32 because SDL counts the usual XRGB8888 desktop as 24
    // bits.
    pMode->Format = SDL_BITSPERPIXEL(mode.format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return D3D_OK;
}

// A window may pair an R5G6B5 display with an A8R8G8B8 back buffer; in full screen the same pair
// is refused because the depths differ.
HRESULT Direct3D9::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT BackBufferFormat, BOOL bWindowed)
{
    if (!IsAdapter(Adapter) || !IsDeviceType(DevType))
        return D3DERR_INVALIDCALL;
    if (!IsDisplayFormat(AdapterFormat))
        return D3DERR_NOTAVAILABLE;
    // In a window an unknown back buffer format stands for the display's own, so it passes before
    // the format test that would refuse it. In full screen it falls through and is refused.
    if (BackBufferFormat == D3DFMT_UNKNOWN && bWindowed)
        return D3D_OK;
    if (!IsBackBufferFormat(BackBufferFormat))
        return D3DERR_NOTAVAILABLE;
    // In full screen the back buffer has the display's depth; a window converts.
    if (!bWindowed && Is16Bit(AdapterFormat) != Is16Bit(BackBufferFormat))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                     D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    if (!IsAdapter(Adapter) || !IsDeviceType(DeviceType))
        return D3DERR_INVALIDCALL;
    if (!IsDisplayFormat(AdapterFormat))
        return D3DERR_NOTAVAILABLE;
    // A format missing from the table gives null, which has to be caught before the flags below
    // are read.
    const FORMAT_INFO* info = FindFormat(CheckFormat);
    if (!info)
        return D3DERR_NOTAVAILABLE;
    if ((Usage & D3DUSAGE_DEPTHSTENCIL) && !info->depth)
        return D3DERR_NOTAVAILABLE;
    if ((Usage & D3DUSAGE_RENDERTARGET) && !info->renderTarget)
        return D3DERR_NOTAVAILABLE;
    // A depth format asked about without depth-stencil usage passes only as a plain surface, not
    // as a texture.
    if (info->depth && !(Usage & D3DUSAGE_DEPTHSTENCIL) && RType != D3DRTYPE_SURFACE)
        return D3DERR_NOTAVAILABLE;
    // Vertex and index buffers are refused whatever the pixel format.
    if (RType == D3DRTYPE_VERTEXBUFFER || RType == D3DRTYPE_INDEXBUFFER)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL,
                                              D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels)
{
    if (!IsAdapter(Adapter) || !IsDeviceType(DeviceType))
        return D3DERR_INVALIDCALL;
    if (!FindFormat(SurfaceFormat) || MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    // The pointer is optional. One level means that quality 0 is the only one to ask for; on
    // failure the value is not written.
    if (pQualityLevels)
        *pQualityLevels = 1;
    return D3D_OK;
}

// A renderable target goes with any depth format the table knows; their bit depths need not agree.
// The null tests stand before the flags they protect.
HRESULT Direct3D9::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                          D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat)
{
    if (!IsAdapter(Adapter) || !IsDeviceType(DeviceType))
        return D3DERR_INVALIDCALL;
    const FORMAT_INFO* target = FindFormat(RenderTargetFormat);
    const FORMAT_INFO* depth = FindFormat(DepthStencilFormat);
    if (!IsDisplayFormat(AdapterFormat) || !target || !target->renderTarget || !depth || !depth->depth)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

// Conversion is allowed both ways between any two back buffer formats, a format with itself
// included.
HRESULT Direct3D9::CheckDeviceFormatConversion(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SourceFormat,
                                               D3DFORMAT TargetFormat)
{
    if (!IsAdapter(Adapter) || !IsDeviceType(DeviceType))
        return D3DERR_INVALIDCALL;
    return IsBackBufferFormat(SourceFormat) && IsBackBufferFormat(TargetFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D9::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps)
{
    if (!pCaps || !IsAdapter(Adapter) || !IsDeviceType(DeviceType))
        return D3DERR_INVALIDCALL;
    // Starting from zero makes anything not set below read as absent. That includes the vertex and
    // pixel shader versions, in keeping with the shader calls the device turns down. The caller's
    // structure is written in one go at the end.
    D3DCAPS9 c{};
    c.DeviceType = DeviceType;
    c.AdapterOrdinal = Adapter;
    c.Caps2 = D3DCAPS2_CANAUTOGENMIPMAP | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_FULLSCREENGAMMA;
    c.Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD | D3DCAPS3_COPY_TO_VIDMEM | D3DCAPS3_COPY_TO_SYSTEMMEM;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    c.CursorCaps = D3DCURSORCAPS_COLOR;
    c.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                D3DDEVCAPS_TLVERTEXVIDEOMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY |
                D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
                D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
    c.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                          D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_SEPARATEALPHABLEND;
    c.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                   D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_SCISSORTEST |
                   D3DPRASTERCAPS_ZFOG;
    // The depth and alpha tests support all eight comparisons, so they share one mask.
    const DWORD compare = D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL | D3DPCMPCAPS_LESSEQUAL |
                          D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL | D3DPCMPCAPS_GREATEREQUAL | D3DPCMPCAPS_ALWAYS;
    c.ZCmpCaps = compare;
    c.AlphaCmpCaps = compare;
    const DWORD blend = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR | D3DPBLENDCAPS_INVSRCCOLOR |
                        D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA | D3DPBLENDCAPS_DESTALPHA |
                        D3DPBLENDCAPS_INVDESTALPHA | D3DPBLENDCAPS_DESTCOLOR | D3DPBLENDCAPS_INVDESTCOLOR |
                        D3DPBLENDCAPS_SRCALPHASAT | D3DPBLENDCAPS_BOTHSRCALPHA | D3DPBLENDCAPS_BOTHINVSRCALPHA |
                        D3DPBLENDCAPS_BLENDFACTOR;
    c.SrcBlendCaps = blend;
    c.DestBlendCaps = blend;
    c.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND |
                  D3DPSHADECAPS_FOGGOURAUD;
    // The power-of-two and square-only bits are restrictions, so leaving them out says that
    // textures may have any proportions. Volume maps are left out as unsupported.
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                    D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
                          D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                          D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    c.CubeTextureFilterCaps = c.TextureFilterCaps;
    c.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                              D3DPTFILTERCAPS_MAGFLINEAR;
    c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                           D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
    c.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP | D3DLINECAPS_FOG;
    c.MaxTextureWidth = 8192;
    c.MaxTextureHeight = 8192;
    c.MaxTextureRepeat = 8192;
    // Equal to the largest side, so even an 8192 by 1 texture is within the limit.
    c.MaxTextureAspectRatio = 8192;
    c.MaxAnisotropy = 16;
    c.MaxVertexW = 1e10f;
    c.GuardBandLeft = -32768.0f;
    c.GuardBandTop = -32768.0f;
    c.GuardBandRight = 32768.0f;
    c.GuardBandBottom = 32768.0f;
    c.StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_ZERO | D3DSTENCILCAPS_REPLACE | D3DSTENCILCAPS_INCRSAT |
                    D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INVERT | D3DSTENCILCAPS_INCR | D3DSTENCILCAPS_DECR |
                    D3DSTENCILCAPS_TWOSIDED;
    // The low 16 bits of FVFCaps are a count and not flags: up to eight sets of texture
    // coordinates.
    c.FVFCaps = 8 | D3DFVFCAPS_PSIZE;
    c.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                      D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X | D3DTEXOPCAPS_ADD |
                      D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_ADDSIGNED2X | D3DTEXOPCAPS_SUBTRACT |
                      D3DTEXOPCAPS_ADDSMOOTH | D3DTEXOPCAPS_BLENDDIFFUSEALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHA |
                      D3DTEXOPCAPS_BLENDFACTORALPHA | D3DTEXOPCAPS_BLENDCURRENTALPHA | D3DTEXOPCAPS_DOTPRODUCT3 |
                      D3DTEXOPCAPS_MULTIPLYADD | D3DTEXOPCAPS_LERP;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                             D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 4;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xFFFFFF;
    // A limit above 0xFFFF tells programs that 32-bit indices work; DrawPipeline::Draw takes both
    // sizes.
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = 16;
    c.MaxStreamStride = 255;
    c.NumSimultaneousRTs = 1;
    // Each adapter is the master of a group of its own, hence the count of 1 below.
    c.MasterAdapterOrdinal = Adapter;
    c.NumberOfAdaptersInGroup = 1;
    *pCaps = c;
    return D3D_OK;
}

// Adapter 0 gives the handle 1, since 0 itself would read as null.
HMONITOR Direct3D9::GetAdapterMonitor(UINT Adapter)
{
    // A distinct, non-null handle per adapter; nothing dereferences it.
    return IsAdapter(Adapter) ? reinterpret_cast<HMONITOR>(static_cast<ULONG_PTR>(Adapter) + 1) : nullptr;
}

HRESULT Direct3D9::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                D3DPRESENT_PARAMETERS* pPresentationParameters,
                                IDirect3DDevice9** ppReturnedDeviceInterface)
{
    // Checked on its own first, so that the output can be set to null before any other failure
    // returns.
    if (!ppReturnedDeviceInterface)
        return D3DERR_INVALIDCALL;
    *ppReturnedDeviceInterface = nullptr;
    // Exactly one kind of vertex processing must be chosen. With none the masked value is 0, and
    // with software and hardware together it is both bits; neither equals any of the three flags,
    // so both are refused.
    const DWORD processing = BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    if (!pPresentationParameters || !IsAdapter(Adapter) || !IsDeviceType(DeviceType) ||
        (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
         processing != D3DCREATE_MIXED_VERTEXPROCESSING))
        return D3DERR_INVALIDCALL;
    return Device::Create(*this, Adapter, DeviceType, hFocusWindow, BehaviorFlags, *pPresentationParameters,
                          ppReturnedDeviceInterface);
}

} // namespace d3d9

IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion)
{
    // The version is tested first, so a mismatch returns null without starting video.
    if (SDKVersion != D3D_SDK_VERSION || !Win32Layer_StartVideo())
        return nullptr;
    // Done before any device exists, so the drawing code's large blocks come under these
    // thresholds from the start.
    d3d9::KeepFreedMemory();
    return new d3d9::Direct3D9();
}

// With replace false the display's own modes come back. The modes are copied, so the caller's
// array need not outlive the call.
void D3D9Layer_SetTestAdapterModes(BOOL replace, const D3DDISPLAYMODE* modes, UINT count)
{
    if (!replace) {
        d3d9::g_TestModes.reset();
        return;
    }
    // Emptied first, so an earlier test list never mixes with the new one. A null pointer leaves
    // it empty whatever the count, and the default adapter then reports no modes.
    d3d9::g_TestModes.emplace();
    if (modes != nullptr)
        d3d9::g_TestModes->assign(modes, modes + count);
}
