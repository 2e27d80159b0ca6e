/*
 * Gives callers a zero-filled ID3DXBuffer of the size they ask for, holding one reference, or
 * E_OUTOFMEMORY and a null pointer when allocation fails.
 */
#include "Buffer.hpp"

#include <new>

namespace d3dx {

HRESULT Buffer::QueryInterface(REFIID riid, void** ppvObj)
{
    return QueryAmong(riid, ppvObj, {&IID_IUnknown, &IID_ID3DXBuffer});
}

} // namespace d3dx

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer)
{
    if (!ppBuffer)
        return D3DERR_INVALIDCALL;
    try {
        *ppBuffer = new d3dx::Buffer(std::vector<BYTE>(NumBytes));
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        *ppBuffer = nullptr;
        return E_OUTOFMEMORY;
    }
}
