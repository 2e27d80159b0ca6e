/*
 * Creates a window that is never shown and a Direct3D device on it, whose back buffer has the
 * requested size whatever the window's own. A failure at any step of the construction and the
 * normal end of the object both go through Release, which copes with a partly built state.
 */
#include "tools/headless/HeadlessDevice.hpp"

#include <string>

#include "Common/Error.hpp"
#include "tools/headless/BackBufferPng.hpp"

namespace headless {

namespace {

[[noreturn]] void Fail(const std::wstring& message)
{
    throw common::Error(message, L"HeadlessDevice", __LINE__);
}

} // namespace

// Only the pointer to windowClass is kept and it is used again in Release, so the string must
// outlive the object.
HeadlessDevice::HeadlessDevice(const wchar_t* windowClass, UINT width, UINT height)
    : m_Class(windowClass)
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
        // Without this flag the back buffer could not be locked, and SavePng depends on that.
        p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       &p, &m_Device)))
            Fail(L"CreateDevice failed.");
    } catch (...) {
        // C++ does not run the destructor of an object whose constructor throws, so the parts
        // already made are released here.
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
    // Released in the reverse order of creation; the class goes last because its window must be
    // destroyed first.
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
    SaveBackBufferPng(m_Device, pngFile, downsample);
}

} // namespace headless
