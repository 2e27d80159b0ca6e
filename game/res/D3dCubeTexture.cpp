/*
 * Loads a cube texture from memory when the device is created and drops it when the device goes or
 * the object dies. m_CubeTexture and m_BaseTexture point to the same COM object and share one
 * reference, so they are set and cleared together.
 */
#include "game/res/D3dCubeTexture.hpp"

#include <vector>

#include <d3dx9.h>

#include "Common/Error.hpp"
#include "game/frame/Device.hpp"
#include "game/res/ResourceFile.hpp"
#include "game/res/TextureBinding.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"D3dCubeTexture";

} // namespace

D3dCubeTexture::D3dCubeTexture(const std::wstring& name, const std::wstring& context, const std::wstring& fileName)
    : D3dBaseTexture(name, context, fileName, false)
{
}

D3dCubeTexture::~D3dCubeTexture()
{
    ReleaseTexture();
}

void D3dCubeTexture::OnDeviceCreate()
{
    LogLoading(L"D3dCubeTexture", GetName(), m_FileName);
    const std::vector<unsigned char> bytes = ReadResourceFile(m_FileName);
    IDirect3DCubeTexture9* texture = nullptr;
    const HRESULT hr =
        D3DXCreateCubeTextureFromFileInMemory(MustGetDevice(), bytes.data(), static_cast<UINT>(bytes.size()), &texture);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"Cannot load cube texture from file: " + m_FileName, SOURCE, __LINE__);
    // The members are set only after success, so a failed load leaves them untouched. Cube faces
    // are square, so the width alone is the edge length.
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    m_CubeTexture = texture;
    m_BaseTexture = texture;
    m_EdgeLength = desc.Width;
}

void D3dCubeTexture::OnDeviceDestroy()
{
    ReleaseTexture();
}

void D3dCubeTexture::ReleaseTexture()
{
    // Just cleared, not released: the single reference goes with m_CubeTexture.
    m_BaseTexture = nullptr;
    UnbindAndRelease(m_CubeTexture);
}

} // namespace res
