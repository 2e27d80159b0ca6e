// A visible window with a windowed Direct3D 9 device on it, and helpers to
// read the back buffer and to move the window's activation with SDL events.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <SDL.h>
#include <d3d9.h>

#include "d3d9_layer.h"
#include "win32_window_layer.h"

// Gives each test its own visible window, Direct3D object and windowed device. SetUp builds them
// in that order because each step needs the one before, and TearDown undoes them in reverse.
// Google Test runs TearDown even when an ASSERT in SetUp fails, so every handle is checked before
// use. A test that releases the device itself must set m_Device to null.
class DeviceFixture : public ::testing::Test {
protected:
    static constexpr UINT Width = 64;
    static constexpr UINT Height = 48;

    void SetUp() override
    {
        // The counter gives every test in the process a class name of its own, so a class left
        // behind by one test cannot make the next RegisterClassW fail.
        m_ClassName = L"TidewickDeviceTest" + std::to_wstring(++s_Classes);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = m_ClassName.c_str();
        ASSERT_NE(RegisterClassW(&wc), 0);
        RECT frame{0, 0, 320, 240};
        // Grows the 320 by 240 client area to the outer size that CreateWindowW expects.
        // DeviceTest counts on that client size for zero-sized back buffers.
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        m_Wnd = CreateWindowW(m_ClassName.c_str(), L"Device", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Wnd, nullptr);
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_D3d, nullptr);
        m_Params = WindowedParams(Width, Height);
        ASSERT_EQ(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &m_Params, &m_Device),
                  D3D_OK);
    }

    void TearDown() override
    {
        if (m_Device)
            m_Device->Release();
        if (m_D3d)
            m_D3d->Release();
        if (IsWindow(m_Wnd))
            DestroyWindow(m_Wnd);
        // Comes after DestroyWindow, since a class with a living window cannot be unregistered.
        UnregisterClassW(m_ClassName.c_str(), nullptr);
    }

    D3DPRESENT_PARAMETERS WindowedParams(UINT width, UINT height) const
    {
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
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return p;
    }

    D3DCOLOR Pixel(UINT x, UINT y) const
    {
        D3DCOLOR color = 0;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(D3D9Layer_ReadBackBufferPixel(m_Device, x, y, &color), D3D_OK);
        return color;
    }

    // Moves the window's activation as the system would, through SDL.
    void PushFocus(bool gained)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(Win32Layer_ShareSdlWindow(m_Wnd).get());
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        // Callers check the device right after this returns, so the queue is emptied here.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    static ULONG RefCount(IUnknown* object)
    {
        // Release returns the count after its decrement, so the pair reads the count and leaves it
        // unchanged.
        object->AddRef();
        return object->Release();
    }

    HWND m_Wnd = nullptr;
    std::wstring m_ClassName;
    IDirect3D9* m_D3d = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
    D3DPRESENT_PARAMETERS m_Params{};
    static inline int s_Classes = 0;
};
