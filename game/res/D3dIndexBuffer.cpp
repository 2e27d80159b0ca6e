/*
 * Creates an index buffer in the chosen pool and gives scoped access to its memory. The base class
 * decides at which device event CreateObject and ReleaseObject run; Lock loads the resource first,
 * so a writer need not load it beforehand.
 */
#include "game/res/D3dIndexBuffer.hpp"

#include "Common/Error.hpp"
#include "game/frame/Device.hpp"
#include "game/res/ComRelease.hpp"
#include "game/res/ResourceFile.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"D3dIndexBuffer";
const wchar_t* const LOCK_FAILED = L"D3dIndexBuffer::Lock::Lock: IDirect3DIndexBuffer9::Lock.";

} // namespace

D3dIndexBuffer::D3dIndexBuffer(const std::wstring& name, const std::wstring& context, std::uint32_t capacity,
                               DWORD usage, D3DFORMAT indexFormat, D3DPOOL pool, std::uint32_t indexSize)
    : D3dPoolResource(name, context, pool), m_Capacity(capacity), m_Usage(usage), m_IndexFormat(indexFormat),
      m_IndexSize(indexSize)
{
}

D3dIndexBuffer::~D3dIndexBuffer()
{
    SafeRelease(m_Buffer);
}

void D3dIndexBuffer::CreateBuffer()
{
    IDirect3DDevice9* device = MustGetDevice();
    // The length is in bytes: 300 indices of 2 bytes ask for 600.
    const HRESULT hr =
        device->CreateIndexBuffer(m_Capacity * m_IndexSize, m_Usage, m_IndexFormat, m_Pool, &m_Buffer, nullptr);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"D3dIndexBuffer::CreateBuffer: IDirect3DDevice9::CreateIndexBuffer", SOURCE,
                                   __LINE__);
}

void D3dIndexBuffer::ReleaseObject()
{
    // A new buffer has none of the old contents, so its users must see it as unfilled.
    m_Filled = false;
    m_Position = 0;
    SafeRelease(m_Buffer);
}

D3dIndexBuffer::Lock::Lock(D3dIndexBuffer* indexBuffer) : m_Buffer(nullptr)
{
    indexBuffer->Load();
    // Load can return without a buffer, since nothing is made while the device is lost.
    if (indexBuffer->m_Buffer == nullptr)
        throw common::DirectXError(D3DERR_INVALIDCALL, LOCK_FAILED, SOURCE, __LINE__);
    const HRESULT hr = indexBuffer->m_Buffer->Lock(0, 0, &m_Data, 0);
    if (FAILED(hr))
        throw common::DirectXError(hr, LOCK_FAILED, SOURCE, __LINE__);
    // Set only once the lock holds. A constructor that throws runs no destructor, so Unlock is
    // called only after a successful Lock.
    m_Buffer = indexBuffer->m_Buffer;
}

D3dIndexBuffer::Lock::~Lock()
{
    m_Buffer->Unlock();
}

} // namespace res
