#include "VertexBuffer.hpp"

namespace d3d9 {

VertexBuffer::VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : ResourceObject(device, pool == D3DPOOL_DEFAULT), m_Storage(device, length, usage), m_Usage(usage), m_Fvf(fvf),
      m_Pool(pool)
{
}

D3DRESOURCETYPE VertexBuffer::GetType()
{
    return D3DRTYPE_VERTEXBUFFER;
}

HRESULT VertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags)
{
    return m_Storage.Lock(OffsetToLock, SizeToLock, ppbData, Flags);
}

HRESULT VertexBuffer::Unlock()
{
    return m_Storage.Unlock();
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    *pDesc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, m_Usage, m_Pool, Length(), m_Fvf};
    return D3D_OK;
}

} // namespace d3d9
