// An image file (PNG, JPEG, BMP, TGA or DDS) through D3DX as the resources load
// one: its description, a texture, a cube texture, and a cursor's surface.
#include <cstdint>

#include <d3dx9.h>

#include "tests/fuzz/FuzzDevice.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IDirect3DDevice9* device = fuzz::Device();
    const UINT bytes = static_cast<UINT>(size);
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(data, bytes, &info)))
        return 0;
    // Half the inputs with the colour key the sprite textures use.
    const D3DCOLOR key = size % 2 == 0 ? 0 : 0xFFFF00FF;
    IDirect3DTexture9* texture = nullptr;
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(device, data, bytes, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, key,
                                                      nullptr, nullptr, &texture)))
        texture->Release();
    IDirect3DCubeTexture9* cube = nullptr;
    if (SUCCEEDED(D3DXCreateCubeTextureFromFileInMemory(device, data, bytes, &cube)))
        cube->Release();
    IDirect3DSurface9* surface = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr))) {
        D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, data, bytes, nullptr, D3DX_FILTER_NONE, key, nullptr);
        surface->Release();
    }
    return 0;
}
