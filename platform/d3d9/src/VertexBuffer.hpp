// A vertex buffer. The drawing code reads its vertices from the OpenGL buffer
// object (GlName) or from memory (Bytes): both hold the same contents once the
// buffer is unlocked. Offsets are in bytes; the stride is the stream's.
#pragma once

#include "BufferStorage.hpp"
#include "ResourceObject.hpp"

namespace d3d9 {

class VertexBuffer final : public ResourceObject<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(Lock)(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    STDMETHOD(Unlock)() override;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* pDesc) override;

    // ---- the layer's own
    GLuint GlName() const { return m_Storage.GlName(); }
    const BYTE* Bytes() const { return m_Storage.Bytes(); }
    UINT Length() const { return m_Storage.Length(); }
    bool IsLocked() const { return m_Storage.IsLocked(); }
    DWORD Fvf() const { return m_Fvf; }

protected:
    bool IsInterface(REFIID riid) const override
    {
        return riid == IID_IDirect3DVertexBuffer9 || riid == IID_IDirect3DResource9;
    }

private:
    BufferStorage m_Storage;
    DWORD m_Usage;
    DWORD m_Fvf;
    D3DPOOL m_Pool;
};

} // namespace d3d9
