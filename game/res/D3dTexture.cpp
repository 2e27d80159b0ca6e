/*
 * Loads a texture from a resource file into the managed pool, so it outlives a device reset
 * without being read again. Its pointer is kept twice, typed and as the base texture, for one
 * reference.
 */
#include "game/res/D3dTexture.hpp"

#include <vector>

#include <d3dx9.h>

#include "Common/Error.hpp"
#include "game/frame/Device.hpp"
#include "game/res/ResourceFile.hpp"
#include "game/res/TextureBinding.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"D3dTexture";

} // namespace

D3dTexture::D3dTexture(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
                       bool disableMipMapping, D3DCOLOR keyColor, D3DFORMAT format)
    : D3dBaseTexture(name, context, fileName, disableMipMapping), m_KeyColor(keyColor), m_Format(format)
{
}

D3dTexture::~D3dTexture()
{
    ReleaseTexture();
}

void D3dTexture::OnDeviceCreate()
{
    LogLoading(L"D3dTexture", GetName(), m_FileName);
    const std::vector<unsigned char> bytes = ReadResourceFile(m_FileName);
    IDirect3DTexture9* texture = nullptr;
    // One level when mipmapping is disabled, otherwise a full chain down to 1x1.
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        MustGetDevice(), bytes.data(), static_cast<UINT>(bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT,
        m_DisableMipMapping ? 1 : D3DX_DEFAULT, 0, m_Format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, m_KeyColor,
        nullptr, nullptr, &texture);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"Cannot load texture from file: " + m_FileName, SOURCE, __LINE__);
    // The size is read back from level 0 because D3DX_DEFAULT rounds the file's dimensions up to
    // powers of two: a 100x60 image becomes 128x64.
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    m_Texture = texture;
    m_BaseTexture = texture;
    m_Width = desc.Width;
    m_Height = desc.Height;
}

void D3dTexture::OnDeviceDestroy()
{
    ReleaseTexture();
}

void D3dTexture::ReleaseTexture()
{
    // Cleared first, so the base pointer does not outlast the reference given up next.
    m_BaseTexture = nullptr;
    UnbindAndRelease(m_Texture);
}

} // namespace res
