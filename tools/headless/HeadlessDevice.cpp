#include "tools/headless/HeadlessDevice.hpp"

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "Common/Error.hpp"

namespace headless {

namespace {

[[noreturn]] void Fail(const std::wstring& message)
{
    throw common::Error(message, L"HeadlessDevice", __LINE__);
}

} // namespace

HeadlessDevice::HeadlessDevice(const wchar_t* windowClass, UINT width, UINT height)
    : m_Class(windowClass), m_Width(width), m_Height(height)
{
    try {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = windowClass;
        if (RegisterClassW(&wc) == 0)
            Fail(L"RegisterClass failed.");
        m_Wnd = CreateWindowW(windowClass, windowClass, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 320, 240, nullptr,
                              nullptr, nullptr, nullptr);
        if (m_Wnd == nullptr)
            Fail(L"CreateWindow failed.");
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_D3d == nullptr)
            Fail(L"Direct3DCreate9 failed.");
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_Wnd;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       &p, &m_Device)))
            Fail(L"CreateDevice failed.");
    } catch (...) {
        Release();
        throw;
    }
}

HeadlessDevice::~HeadlessDevice()
{
    Release();
}

void HeadlessDevice::Release()
{
    if (m_Device)
        m_Device->Release();
    if (m_D3d)
        m_D3d->Release();
    if (m_Wnd)
        DestroyWindow(m_Wnd);
    m_Device = nullptr;
    m_D3d = nullptr;
    m_Wnd = nullptr;
    UnregisterClassW(m_Class, nullptr);
}

void HeadlessDevice::SavePng(const std::filesystem::path& pngFile, unsigned downsample) const
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        Fail(L"GetBackBuffer failed.");
    D3DLOCKED_RECT locked{};
    if (FAILED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        back->Release();
        Fail(L"Cannot read the back buffer.");
    }
    const unsigned width = m_Width / downsample, height = m_Height / downsample;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    const auto* bits = static_cast<const unsigned char*>(locked.pBits);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned sum = 0;
                for (unsigned dy = 0; dy < downsample; ++dy)
                    for (unsigned dx = 0; dx < downsample; ++dx)
                        sum += bits[static_cast<std::size_t>(y * downsample + dy) * locked.Pitch +
                                    (x * downsample + dx) * 4 + (2 - c)];
                rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>(sum / (downsample * downsample));
            }
    back->UnlockRect();
    back->Release();
    if (stbi_write_png(pngFile.string().c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                       static_cast<int>(width * 3)) == 0)
        Fail(L"Cannot write " + pngFile.wstring());
}

} // namespace headless
