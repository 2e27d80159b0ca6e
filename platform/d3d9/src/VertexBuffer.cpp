/*
 * Reports a vertex buffer's resource type and fills in its description, combining the usage, pool
 * and length from its base class with the FVF code kept here.
 */
#include "VertexBuffer.hpp"

namespace d3d9 {

VertexBuffer::VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : BufferObject(device, length, usage, pool), m_Fvf(fvf)
{
}

D3DRESOURCETYPE VertexBuffer::GetType()
{
    return D3DRTYPE_VERTEXBUFFER;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    *pDesc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, Usage(), Pool(), Length(), m_Fvf};
    return D3D_OK;
}

} // namespace d3d9
