// The calls that make resources: textures, cube textures, vertex and index
// buffers, render targets and depth-stencil surfaces, with Direct3D's rules
// on sizes, formats, usages and pools; and UpdateTexture, which fills a
// default-pool texture from one in system memory.
#include "CubeTexture.hpp"
#include "Device.hpp"
#include "IndexBuffer.hpp"
#include "Surface.hpp"
#include "Texture2D.hpp"
#include "VertexBuffer.hpp"

namespace d3d9 {
namespace {

// The largest texture the device's capabilities announce.
constexpr UINT MaxTextureSize = 8192;

// The format of a texture, or null when Direct3D refuses the description.
const FORMAT_INFO* TextureFormat(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                 HANDLE* sharedHandle)
{
    const FORMAT_INFO* info = FindFormat(format);
    // Levels 0 gets past the mip-chain limit and reaches the texture's constructor as 0. The pool
    // is compared as an unsigned number, so a negative value turns huge and is refused along with
    // those above D3DPOOL_SCRATCH. A shared handle is refused whatever the other arguments are.
    if (!info || !width || !height || width > MaxTextureSize || height > MaxTextureSize || sharedHandle ||
        static_cast<DWORD>(pool) > D3DPOOL_SCRATCH || levels > FullMipChain(width, height))
        return nullptr;
    const bool target = (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
    // Render targets and depth-stencil textures must be in the default pool, and a managed texture
    // cannot be dynamic.
    if ((target && pool != D3DPOOL_DEFAULT) || ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED))
        return nullptr;
    // The depth comparison works both ways: a depth format without D3DUSAGE_DEPTHSTENCIL is
    // refused, and so is that usage with a format that holds no depth.
    if (((usage & D3DUSAGE_RENDERTARGET) && !info->renderTarget) ||
        info->depth != ((usage & D3DUSAGE_DEPTHSTENCIL) != 0))
        return nullptr;
    // With automatic mipmaps the caller may ask for one level at most, so Levels 0 and 1 pass and
    // 2 is refused.
    if ((usage & D3DUSAGE_AUTOGENMIPMAP) && levels > 1)
        return nullptr;
    return info;
}

// Shared by both buffer calls. Scratch is no pool for a buffer, and a managed buffer cannot be
// dynamic: D3DPOOL_MANAGED passes with usage 0 and fails with D3DUSAGE_DYNAMIC.
bool IsBufferPool(D3DPOOL pool, DWORD usage)
{
    return (pool == D3DPOOL_DEFAULT || pool == D3DPOOL_SYSTEMMEM ||
            (pool == D3DPOOL_MANAGED && !(usage & D3DUSAGE_DYNAMIC)));
}

} // namespace

// The out pointer is checked first and then cleared, so after a later refusal the caller holds
// null and not a stale pointer. The other create calls keep this order too.
HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle)
{
    if (!ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    const FORMAT_INFO* info = TextureFormat(Width, Height, Levels, Usage, Format, Pool, pSharedHandle);
    if (!info)
        return D3DERR_INVALIDCALL;
    *ppTexture = new Texture2D(*this, *info, Width, Height, Levels, Usage, Pool);
    return D3D_OK;
}

// The faces are square, so the edge length stands for both width and height in the checks shared
// with CreateTexture.
HRESULT Device::CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DCubeTexture9** ppCubeTexture, HANDLE* pSharedHandle)
{
    if (!ppCubeTexture)
        return D3DERR_INVALIDCALL;
    *ppCubeTexture = nullptr;
    const FORMAT_INFO* info = TextureFormat(EdgeLength, EdgeLength, Levels, Usage, Format, Pool, pSharedHandle);
    // TextureFormat accepts a depth format when the usage asks for depth-stencil; a cube texture
    // takes none, so it is refused here.
    if (!info || info->depth)
        return D3DERR_INVALIDCALL;
    *ppCubeTexture = new CubeTexture(*this, *info, EdgeLength, Levels, Usage, Pool);
    return D3D_OK;
}

// Nothing about pools, sizes or formats is checked here: the destination does the copy, and its
// result goes back to the caller unchanged.
HRESULT Device::UpdateTexture(IDirect3DBaseTexture9* pSourceTexture, IDirect3DBaseTexture9* pDestinationTexture)
{
    Texture* source = Texture::From(pSourceTexture);
    Texture* destination = Texture::From(pDestinationTexture);
    if (!source || !destination)
        return D3DERR_INVALIDCALL;
    return destination->UpdateFrom(*source);
}

// Length counts bytes and must not be zero. The FVF code goes to the buffer without a check here.
HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    if (!ppVertexBuffer)
        return D3DERR_INVALIDCALL;
    *ppVertexBuffer = nullptr;
    if (!Length || pSharedHandle || !IsBufferPool(Pool, Usage))
        return D3DERR_INVALIDCALL;
    *ppVertexBuffer = new VertexBuffer(*this, Length, Usage, FVF, Pool);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle)
{
    if (!ppIndexBuffer)
        return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    // The rules of a vertex buffer apply, and the format must also be one for indices.
    if (!Length || pSharedHandle || !IsBufferPool(Pool, Usage) || !IsIndexFormat(Format))
        return D3DERR_INVALIDCALL;
    *ppIndexBuffer = new IndexBuffer(*this, Length, Usage, Format, Pool);
    return D3D_OK;
}

HRESULT Device::CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                   DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                                   HANDLE* pSharedHandle)
{
    if (!ppSurface)
        return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const FORMAT_INFO* info = FindFormat(Format);
    if (!info || !info->renderTarget || !Width || !Height || pSharedHandle)
        return D3DERR_INVALIDCALL;
    // This follows the checks on format and size, so a wrong description gets D3DERR_INVALIDCALL
    // even when it also asks for multisampling. Only an otherwise valid one gets
    // D3DERR_NOTAVAILABLE.
    if (MultiSample != D3DMULTISAMPLE_NONE || MultisampleQuality != 0)
        return D3DERR_NOTAVAILABLE;
    *ppSurface = new Surface(*this, Surface::Storage::Texture, *info, Width, Height, D3DPOOL_DEFAULT,
                             D3DUSAGE_RENDERTARGET, Lockable != FALSE);
    return D3D_OK;
}

// The unnamed BOOL, Direct3D's Discard, has no effect here. The surface is backed by a
// renderbuffer, where CreateRenderTarget asks for texture storage, and it is created as not
// lockable.
HRESULT Device::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                          DWORD MultisampleQuality, BOOL, IDirect3DSurface9** ppSurface,
                                          HANDLE* pSharedHandle)
{
    if (!ppSurface)
        return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const FORMAT_INFO* info = FindFormat(Format);
    if (!info || !info->depth || !Width || !Height || pSharedHandle)
        return D3DERR_INVALIDCALL;
    if (MultiSample != D3DMULTISAMPLE_NONE || MultisampleQuality != 0)
        return D3DERR_NOTAVAILABLE;
    *ppSurface = new Surface(*this, Surface::Storage::Renderbuffer, *info, Width, Height, D3DPOOL_DEFAULT,
                             D3DUSAGE_DEPTHSTENCIL, false);
    return D3D_OK;
}

} // namespace d3d9
