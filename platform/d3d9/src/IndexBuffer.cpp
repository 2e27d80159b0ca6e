/*
 * Passes creation arguments to BufferObject, keeps the index format itself, and describes the
 * buffer from both; a null description pointer is refused with D3DERR_INVALIDCALL.
 */
#include "IndexBuffer.hpp"

namespace d3d9 {

IndexBuffer::IndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : BufferObject(device, length, usage, pool), m_Format(format)
{
}

D3DRESOURCETYPE IndexBuffer::GetType()
{
    return D3DRTYPE_INDEXBUFFER;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    *pDesc = D3DINDEXBUFFER_DESC{m_Format, D3DRTYPE_INDEXBUFFER, Usage(), Pool(), Length()};
    return D3D_OK;
}

} // namespace d3d9
