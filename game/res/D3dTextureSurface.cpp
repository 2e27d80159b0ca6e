/*
 * Makes one of four kinds of Direct3D object from stored settings and releases it again.
 * CreateObject leads to CreateSurface, which logs the settings and calls MakeSurface;
 * ReleaseObject and the destructor both end in ReleaseSurface. The constructor settles the pool
 * and makes nothing, so size, usage and format stay available to make the object anew after a
 * release.
 */
#include "game/res/D3dTextureSurface.hpp"

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "game/frame/D3dNames.hpp"
#include "game/frame/Device.hpp"
#include "game/res/ComRelease.hpp"
#include "game/res/ResourceFile.hpp"
#include "game/res/TextureBinding.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"D3dTextureSurface";

// Direct3D's render target and depth-stencil calls take no pool, and MakeSurface asks for the
// default one for textures, so only a plain off-screen surface keeps the pool it was given: usage
// 0 with D3DPOOL_SYSTEMMEM stays in system memory.
bool IsDefaultPoolByNature(bool isTexture, DWORD usage)
{
    return isTexture || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
}

} // namespace

D3dTextureSurface::D3dTextureSurface(const std::wstring& name, const std::wstring& context, bool isTexture, UINT width,
                                     UINT height, D3DPOOL pool, DWORD usage, D3DFORMAT format)
    : D3dPoolResource(name, context, IsDefaultPoolByNature(isTexture, usage) ? D3DPOOL_DEFAULT : pool),
      m_IsTexture(isTexture), m_Width(width), m_Height(height), m_Usage(usage), m_Format(format)
{
}

D3dTextureSurface::~D3dTextureSurface()
{
    // The base destructors can no longer reach this class's ReleaseObject, so the release happens
    // here.
    ReleaseSurface();
}

void D3dTextureSurface::CreateSurface()
{
    const common::Formatter values =
        common::Formatter(L"Name=#, IsTexture=#, Width=#, Height=#, Pool=#, Usage=#, Format=#") % GetName() %
        m_IsTexture % static_cast<std::uint32_t>(m_Width) % static_cast<std::uint32_t>(m_Height) %
        frame::PoolToText(m_Pool) % frame::UsageToText(m_Usage) % frame::D3dFormatToText(m_Format);
    LogResource(L"D3dTextureSurface.CreateSurface: " + values.str());
    try {
        MakeSurface();
    } catch (common::Error& e) {
        // GetSurfaceLevel can fail after CreateTexture has succeeded; the texture must not outlive
        // the failed attempt.
        ReleaseSurface();
        e.AddLine(L"Cannot create resource of type D3dTextureSurface. " + values.str(), SOURCE, __LINE__);
        throw;
    }
}

void D3dTextureSurface::MakeSurface()
{
    IDirect3DDevice9* device = MustGetDevice();
    HRESULT hr;
    if (m_IsTexture) {
        hr = device->CreateTexture(m_Width, m_Height, 1, m_Usage, m_Format, D3DPOOL_DEFAULT, &m_Texture, nullptr);
        if (FAILED(hr))
            throw common::DirectXError(hr, L"IDirect3DDevice9::CreateTexture", SOURCE, __LINE__);
        // The surface comes with a reference of its own, released separately from the texture's.
        hr = m_Texture->GetSurfaceLevel(0, &m_Surface);
        if (FAILED(hr))
            throw common::DirectXError(hr, L"IDirect3DTexture9::GetSurfaceLevel", SOURCE, __LINE__);
    } else if ((m_Usage & D3DUSAGE_RENDERTARGET) != 0) {
        hr = device->CreateRenderTarget(m_Width, m_Height, m_Format, D3DMULTISAMPLE_NONE, 0, FALSE, &m_Surface,
                                            nullptr);
        if (FAILED(hr))
            throw common::DirectXError(hr, L"IDirect3DDevice9::CreateRenderTarget", SOURCE, __LINE__);
    } else if ((m_Usage & D3DUSAGE_DEPTHSTENCIL) != 0) {
        // The FALSE here turns off discarding, so depth contents survive a change of depth buffer;
        // in CreateRenderTarget it means not lockable.
        hr = device->CreateDepthStencilSurface(m_Width, m_Height, m_Format, D3DMULTISAMPLE_NONE, 0, FALSE,
                                                   &m_Surface, nullptr);
        if (FAILED(hr))
            throw common::DirectXError(hr, L"IDirect3DDevice9::CreateDepthStencilSurface", SOURCE, __LINE__);
    } else {
        hr = device->CreateOffscreenPlainSurface(m_Width, m_Height, m_Format, m_Pool, &m_Surface, nullptr);
        if (FAILED(hr))
            throw common::DirectXError(hr, L"IDirect3DDevice9::CreateOffscreenPlainSurface", SOURCE, __LINE__);
    }
}

void D3dTextureSurface::ReleaseSurface()
{
    SafeRelease(m_Surface);
    UnbindAndRelease(m_Texture);
}

} // namespace res
