// A windowed Direct3D device as frame::Dev, the resource manager, a game-data
// folder of this test's own as g_Vfs, small image files written into it, and
// a device loss with its reset as the application passes them on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <d3d9.h>
#include <d3d9_layer.h>

#include "game/frame/Framework.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/res/ResTestSupport.hpp"
#include "tests/game/vfs/VfsTestFiles.hpp"
#include "tests/platform/d3d9/DeviceFixture.hpp"
#include "win32_window_layer.h"

namespace restest {

using Bytes = std::vector<unsigned char>;

// Pixels as 0xAARRGGBB, rows from the top.
struct IMAGE {
    UINT Width;
    UINT Height;
    std::vector<D3DCOLOR> Pixels;
};

// An uncompressed 32-bit TGA with its rows from the top.
inline Bytes EncodeTga(const IMAGE& image)
{
    Bytes bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<unsigned char>(image.Width);
    bytes[13] = static_cast<unsigned char>(image.Width >> 8);
    bytes[14] = static_cast<unsigned char>(image.Height);
    bytes[15] = static_cast<unsigned char>(image.Height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (const D3DCOLOR pixel : image.Pixels)
        for (int shift : {0, 8, 16, 24})
            bytes.push_back(static_cast<unsigned char>(pixel >> shift));
    return bytes;
}

inline void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A cube-map DDS of six A8R8G8B8 faces of one level, each face one colour.
inline Bytes EncodeCubeDds(UINT edge, const D3DCOLOR (&faces)[6])
{
    Bytes bytes(128, 0);
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    bytes[3] = ' ';
    PutU32(bytes, 4, 124);
    PutU32(bytes, 8, 0x1 | 0x2 | 0x4 | 0x1000);
    PutU32(bytes, 12, edge);
    PutU32(bytes, 16, edge);
    PutU32(bytes, 20, edge * 4);
    PutU32(bytes, 28, 1);
    PutU32(bytes, 76, 32);
    PutU32(bytes, 80, 0x41);
    PutU32(bytes, 88, 32);
    PutU32(bytes, 92, 0x00FF0000);
    PutU32(bytes, 96, 0x0000FF00);
    PutU32(bytes, 100, 0x000000FF);
    PutU32(bytes, 104, 0xFF000000);
    PutU32(bytes, 108, 0x1000 | 0x8);
    PutU32(bytes, 112, 0x200 | 0xFC00);
    for (const D3DCOLOR face : faces)
        for (UINT i = 0; i < edge * edge; ++i)
            for (int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<unsigned char>(face >> shift));
    return bytes;
}

// The layer tests' window and device, with the device as frame::Dev.
class DeviceFixture : public ::DeviceFixture, protected ManagerState {
protected:
    void SetUp() override
    {
        StartManager();
        m_Data = vfstest::MakeTestFolder();
        g_Vfs = new VFS_Dir(m_Data.wstring());
        ::DeviceFixture::SetUp();
        frame::Dev = m_Device;
        frame::g_2DScaleY = 1.0f;
    }

    void TearDown() override
    {
        // Resources first: they release their objects into the device.
        StopManager();
        frame::Dev = nullptr;
        ::DeviceFixture::TearDown();
        delete g_Vfs;
        g_Vfs = nullptr;
        std::filesystem::remove_all(m_Data);
        frame::g_2DScaleY = 1.0f;
        frame::g_D3dCursor = false;
    }

    D3DPRESENT_PARAMETERS WindowedParams() const { return ::DeviceFixture::WindowedParams(Width, Height); }

    void WriteFile(const std::string& name, const Bytes& bytes)
    {
        WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    void WriteFile(const std::string& name, const std::string& bytes) { vfstest::WriteBytes(m_Data / name, bytes); }

    // The device lost as a full-screen device loses it, the resources told,
    // the device reset, the resources told again. The reset fails while any
    // default-pool object is alive.
    HRESULT LoseAndReset()
    {
        D3D9Layer_LoseDevice(frame::Dev);
        frame::g_DeviceLost = true;
        res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
        D3DPRESENT_PARAMETERS p = WindowedParams();
        const HRESULT hr = frame::Dev->Reset(&p);
        if (FAILED(hr))
            return hr;
        frame::g_DeviceLost = false;
        res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
        return hr;
    }

    std::filesystem::path m_Data;
};

} // namespace restest

namespace restest {

// Whether the layer carries out a call yet; it answers D3DERR_NOTAVAILABLE for
// those it does not. Releases what the call made.
inline bool LayerMakes(HRESULT hr, IUnknown* made)
{
    if (made != nullptr)
        made->Release();
    return hr != D3DERR_NOTAVAILABLE && SUCCEEDED(hr);
}

inline bool LayerHasTextures()
{
    IDirect3DTexture9* texture = nullptr;
    const HRESULT hr = frame::Dev->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    return LayerMakes(hr, texture);
}

inline bool LayerHasCubeTextures()
{
    IDirect3DCubeTexture9* texture = nullptr;
    const HRESULT hr = frame::Dev->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    return LayerMakes(hr, texture);
}

inline bool LayerHasTextureStages()
{
    IDirect3DBaseTexture9* bound = nullptr;
    const HRESULT hr = frame::Dev->GetTexture(0, &bound);
    return LayerMakes(hr, bound) && SUCCEEDED(frame::Dev->SetTexture(0, nullptr));
}

inline bool LayerHasVertexBuffers()
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    const HRESULT hr = frame::Dev->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, D3DFVF_XYZ, D3DPOOL_DEFAULT, &buffer, nullptr);
    return LayerMakes(hr, buffer);
}

inline bool LayerHasIndexBuffers()
{
    IDirect3DIndexBuffer9* buffer = nullptr;
    const HRESULT hr = frame::Dev->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr);
    return LayerMakes(hr, buffer);
}

inline bool LayerHasRenderTargets()
{
    IDirect3DSurface9* surface = nullptr;
    const HRESULT hr = frame::Dev->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface,
                                                     nullptr);
    return LayerMakes(hr, surface);
}

inline bool LayerHasDepthStencils()
{
    IDirect3DSurface9* surface = nullptr;
    const HRESULT hr = frame::Dev->CreateDepthStencilSurface(8, 8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface,
                                                            nullptr);
    return LayerMakes(hr, surface);
}

inline bool LayerHasCursor()
{
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(frame::Dev->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr)))
        return false;
    const HRESULT hr = frame::Dev->SetCursorProperties(0, 0, surface);
    surface->Release();
    return hr != D3DERR_NOTAVAILABLE && SUCCEEDED(hr);
}

} // namespace restest

// Ends a test that needs a call the layer fails to carry out.
#define REQUIRE_LAYER(probe, call)                                                                                     \
    do {                                                                                                               \
        ASSERT_TRUE(probe) << "the Direct3D layer does not carry out " << (call);                                      \
    } while (0)
