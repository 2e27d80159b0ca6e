// The Direct3D 9 object: adapters are SDL's displays, their modes SDL's
// display modes; the capabilities are those of the layer's device.
#pragma once

#include <atomic>
#include <vector>

#include <SDL.h>
#include <d3d9.h>

namespace d3d9 {

class Direct3D9 final : public IDirect3D9 {
public:
    Direct3D9() = default;

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObj) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(RegisterSoftwareDevice)(void* pInitializeFunction) override;
    STDMETHOD_(UINT, GetAdapterCount)() override;
    STDMETHOD(GetAdapterIdentifier)(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) override;
    STDMETHOD_(UINT, GetAdapterModeCount)(UINT Adapter, D3DFORMAT Format) override;
    STDMETHOD(EnumAdapterModes)(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override;
    STDMETHOD(GetAdapterDisplayMode)(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    STDMETHOD(CheckDeviceType)(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                               D3DFORMAT BackBufferFormat, BOOL bWindowed) override;
    STDMETHOD(CheckDeviceFormat)(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                 D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    STDMETHOD(CheckDeviceMultiSampleType)(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                          BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                          DWORD* pQualityLevels) override;
    STDMETHOD(CheckDepthStencilMatch)(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                      D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override;
    STDMETHOD(CheckDeviceFormatConversion)(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SourceFormat,
                                           D3DFORMAT TargetFormat) override;
    STDMETHOD(GetDeviceCaps)(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override;
    STDMETHOD_(HMONITOR, GetAdapterMonitor)(UINT Adapter) override;
    STDMETHOD(CreateDevice)(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                            D3DPRESENT_PARAMETERS* pPresentationParameters,
                            IDirect3DDevice9** ppReturnedDeviceInterface) override;

    // The adapter's modes of a format, in Direct3D's order (width, height,
    // refresh rate ascending). Displays report 32-bit modes; the 16-bit formats
    // get the same resolutions, as Windows offers them by emulation.
    std::vector<D3DDISPLAYMODE> Modes(UINT adapter, D3DFORMAT format) const;
    bool IsAdapter(UINT adapter) const;

private:
    ~Direct3D9() = default;

    std::atomic<ULONG> m_Refs{1};
};

// Refresh rates SDL leaves unknown (0) are reported as this.
constexpr UINT UnknownRefreshRate = 60;

bool IsBackBufferFormat(D3DFORMAT format);

// The display's modes of at least 15 bits per pixel, its desktop mode always
// among them (some video drivers list nothing else, or an empty mode).
std::vector<SDL_DisplayMode> DisplayModes(int display);
UINT RefreshRateOf(const SDL_DisplayMode& mode);
bool IsDisplayFormat(D3DFORMAT format);

} // namespace d3d9
