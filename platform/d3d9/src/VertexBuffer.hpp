// A vertex buffer. Offsets are in bytes; the stride is the stream's.
#pragma once

#include "BufferObject.hpp"

namespace d3d9 {

class VertexBuffer final : public BufferObject<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* pDesc) override;

protected:
    bool IsInterface(REFIID riid) const override
    {
        return riid == IID_IDirect3DVertexBuffer9 || riid == IID_IDirect3DResource9;
    }

private:
    DWORD m_Fvf;
};

} // namespace d3d9
