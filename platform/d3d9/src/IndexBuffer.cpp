#include "IndexBuffer.hpp"

namespace d3d9 {

IndexBuffer::IndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : ResourceObject(device, pool == D3DPOOL_DEFAULT), m_Storage(device, length, usage), m_Usage(usage),
      m_Format(format), m_Pool(pool)
{
}

D3DRESOURCETYPE IndexBuffer::GetType()
{
    return D3DRTYPE_INDEXBUFFER;
}

HRESULT IndexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags)
{
    return m_Storage.Lock(OffsetToLock, SizeToLock, ppbData, Flags);
}

HRESULT IndexBuffer::Unlock()
{
    return m_Storage.Unlock();
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    *pDesc = D3DINDEXBUFFER_DESC{m_Format, D3DRTYPE_INDEXBUFFER, m_Usage, m_Pool, Length()};
    return D3D_OK;
}

} // namespace d3d9
