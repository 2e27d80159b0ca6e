// A window with a windowed Direct3D 9 device for the D3DX tests, probes that
// fail a test whose device does not carry out a call it needs, and a read-back
// of the back buffer through the Direct3D calls a game would use.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <d3dx9.h>

// SetUp builds window, Direct3D object and device in that order, and TearDown undoes them in
// reverse. Googletest runs TearDown even after a fatal failure in SetUp, so each handle starts
// null and is checked before it is released. The Missing... probes return an empty string on
// success or the name of a Direct3D call, which REQUIRE_WORKING turns into a test failure.
class D3dxDeviceFixture : public ::testing::Test {
protected:
    static constexpr UINT Width = 160;
    static constexpr UINT Height = 120;

    void SetUp() override
    {
        // The counter is shared by the whole process and raised first, so each SetUp registers a
        // name of its own and cannot collide with a class still registered from an earlier test.
        // The member keeps the name for UnregisterClassW.
        m_ClassName = L"TidewickD3dxTest" + std::to_wstring(++s_Classes);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = m_ClassName.c_str();
        ASSERT_NE(RegisterClassW(&wc), 0);
        // The outer size is 200 by 180, leaving 40 and 60 pixels for borders and caption around
        // the 160 by 120 picture.
        m_Wnd = CreateWindowW(m_ClassName.c_str(), L"D3DX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                              Width + 40, Height + 60, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Wnd, nullptr);
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_D3d, nullptr);
        // Params reads m_Wnd, so the window has to exist by now. CreateDevice takes the structure
        // by non-const pointer and may write to it, hence the member copy.
        m_Params = Params();
        ASSERT_EQ(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &m_Params, &m_Device),
                  D3D_OK);
    }

    void TearDown() override
    {
        // Release returns the references that remain, so zero proves that nothing still holds the
        // device. A test must therefore release its own textures, fonts and other device objects
        // before it ends.
        if (m_Device) {
            EXPECT_EQ(m_Device->Release(), 0u) << "every D3DX object gave its device reference back";
        }
        if (m_D3d)
            m_D3d->Release();
        // The window may never have been created, or a test may have destroyed it already. It has
        // to go before the class, because a class with live windows cannot be unregistered.
        if (IsWindow(m_Wnd))
            DestroyWindow(m_Wnd);
        UnregisterClassW(m_ClassName.c_str(), nullptr);
    }

    D3DPRESENT_PARAMETERS Params() const
    {
        // Zeroing leaves the fields not named below at their defaults, among them no
        // multisampling, which GetRenderTargetData in ReadBackBuffer depends on. Every call builds
        // a fresh copy that a caller can change without touching m_Params.
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = Width;
        p.BackBufferHeight = Height;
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

    // Empty when the device can make, lock and fill a managed texture;
    // otherwise the call it lacks.
    std::string MissingTextureCall()
    {
        IDirect3DTexture9* texture = nullptr;
        HRESULT hr = m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        if (FAILED(hr))
            return "IDirect3DDevice9::CreateTexture";
        D3DLOCKED_RECT locked{};
        hr = texture->LockRect(0, &locked, nullptr, 0);
        // Unlock only follows a successful lock, and its result is not stored, so hr still tells
        // whether the lock worked once the texture is gone. Releasing on both paths keeps the
        // device count right for TearDown.
        if (SUCCEEDED(hr))
            texture->UnlockRect(0);
        texture->Release();
        return FAILED(hr) ? "IDirect3DTexture9::LockRect" : "";
    }

    std::string MissingCubeTextureCall()
    {
        IDirect3DCubeTexture9* texture = nullptr;
        HRESULT hr = m_Device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        if (FAILED(hr))
            return "IDirect3DDevice9::CreateCubeTexture";
        D3DLOCKED_RECT locked{};
        // One face other than the first is tried, so the face argument has to be accepted as well
        // as the level.
        hr = texture->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &locked, nullptr, 0);
        if (SUCCEEDED(hr))
            texture->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0);
        texture->Release();
        return FAILED(hr) ? "IDirect3DCubeTexture9::LockRect" : "";
    }

    // Copying a system-memory texture into a default-pool one.
    std::string MissingUpdateTextureCall()
    {
        // The managed texture probe runs first, so a device that lacks basic textures is reported
        // under that call rather than under UpdateTexture.
        std::string missing = MissingTextureCall();
        if (!missing.empty())
            return missing;
        IDirect3DTexture9* source = nullptr;
        IDirect3DTexture9* target = nullptr;
        HRESULT hr = m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source, nullptr);
        // Each step runs only if the one before it succeeded, and hr keeps the first failure.
        // UpdateTexture requires exactly this pair of pools: system memory as source, default as
        // target. A failed creation here is also reported as UpdateTexture.
        if (SUCCEEDED(hr))
            hr = m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
        if (SUCCEEDED(hr))
            hr = m_Device->UpdateTexture(source, target);
        if (target)
            target->Release();
        if (source)
            source->Release();
        return FAILED(hr) ? "IDirect3DDevice9::UpdateTexture" : "";
    }

    // Textures, plus textured pre-transformed triangles from memory.
    std::string MissingDrawCall()
    {
        std::string missing = MissingTextureCall();
        if (!missing.empty())
            return missing;
        // The field order must match the FVF set below: 16 bytes of position with rhw, 4 of
        // diffuse colour and 8 of texture coordinates, which makes the stride 28.
        struct VERTEX {
            float x, y, z, rhw;
            D3DCOLOR color;
            float u, v;
        };
        const VERTEX triangle[3] = {{0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 1}};
        // The probe leaves stage 0 without a texture and the FVF changed, so a test has to set the
        // state it needs afterwards.
        if (FAILED(m_Device->SetTexture(0, nullptr)))
            return "IDirect3DDevice9::SetTexture";
        if (FAILED(m_Device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1)))
            return "IDirect3DDevice9::SetFVF";
        m_Device->BeginScene();
        // The result is held until after EndScene, so the scene is closed even when the draw
        // fails.
        const HRESULT hr = m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(VERTEX));
        m_Device->EndScene();
        return FAILED(hr) ? "IDirect3DDevice9::DrawPrimitiveUP" : "";
    }

    // The back buffer as 0xAARRGGBB pixels, row after row.
    std::vector<D3DCOLOR> ReadBackBuffer()
    {
        std::vector<D3DCOLOR> pixels;
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        // EXPECT is used because the fatal ASSERT forms cannot appear in a function that returns a
        // value. On failure the result stays empty.
        EXPECT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        // The back buffer is not created lockable, so it is copied to system memory first.
        // GetRenderTargetData needs the same size and format on both sides, which ties this
        // surface to the values in Params. Pixel (x, y) ends up at index y * Width + x, and its
        // top byte is the unused X channel, not alpha.
        EXPECT_EQ(m_Device->CreateOffscreenPlainSurface(Width, Height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                        nullptr),
                  D3D_OK);
        if (back && copy && SUCCEEDED(m_Device->GetRenderTargetData(back, copy)))
            pixels = ReadTexels(copy, Width, Height);
        if (copy)
            copy->Release();
        if (back)
            back->Release();
        return pixels;
    }

    // Locked texels of one level or surface as 0xAARRGGBB words (A8R8G8B8 or X8R8G8B8).
    template <class Lockable, class... Where>
    static std::vector<D3DCOLOR> ReadTexels(Lockable* resource, UINT width, UINT height, Where... where)
    {
        std::vector<D3DCOLOR> texels;
        D3DLOCKED_RECT locked{};
        // The where arguments come first in the call: none for a surface, a level for a texture, a
        // face and a level for a cube texture. A failed lock gives an empty vector.
        if (FAILED(resource->LockRect(where..., &locked, nullptr, D3DLOCK_READONLY)))
            return texels;
        for (UINT y = 0; y < height; ++y) {
            // Pitch is in bytes and may exceed width * 4. With width 160 and a pitch of 768, row 2
            // starts at byte 1536, not 1280. The cast keeps the product signed, as Pitch is.
            const auto* row = reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) +
                                                                static_cast<std::ptrdiff_t>(y) * locked.Pitch);
            texels.insert(texels.end(), row, row + width);
        }
        // The same arguments must be passed again to unlock the level or face that was locked.
        resource->UnlockRect(where...);
        return texels;
    }

    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
    D3DPRESENT_PARAMETERS m_Params{};
    std::wstring m_ClassName;
    static inline int s_Classes = 0;
};

// FAIL returns from the enclosing function, so this belongs directly in a test body or another
// void function, ahead of the calls it guards. The argument is evaluated once, and the do/while
// makes the macro a single statement.
#define REQUIRE_WORKING(missing)                                                                                      \
    do {                                                                                                              \
        const std::string call = (missing);                                                                           \
        if (!call.empty())                                                                                            \
            FAIL() << call << " does not work in the Direct3D 9 layer";                                               \
    } while (0)
