// An index buffer of 16-bit (D3DFMT_INDEX16) or 32-bit (D3DFMT_INDEX32)
// indices. The drawing code reads the indices from the OpenGL buffer object
// (GlName, as GL_ELEMENT_ARRAY_BUFFER) or from memory (Bytes): both hold the
// same contents once the buffer is unlocked.
#pragma once

#include "BufferStorage.hpp"
#include "ResourceObject.hpp"

namespace d3d9 {

class IndexBuffer final : public ResourceObject<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(Lock)(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    STDMETHOD(Unlock)() override;
    STDMETHOD(GetDesc)(D3DINDEXBUFFER_DESC* pDesc) override;

    // ---- the layer's own
    GLuint GlName() const { return m_Storage.GlName(); }
    const BYTE* Bytes() const { return m_Storage.Bytes(); }
    UINT Length() const { return m_Storage.Length(); }
    bool IsLocked() const { return m_Storage.IsLocked(); }
    D3DFORMAT Format() const { return m_Format; }
    // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT.
    GLenum GlIndexType() const { return m_Format == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT; }
    UINT IndexSize() const { return m_Format == D3DFMT_INDEX32 ? 4 : 2; }

protected:
    bool IsInterface(REFIID riid) const override
    {
        return riid == IID_IDirect3DIndexBuffer9 || riid == IID_IDirect3DResource9;
    }

private:
    BufferStorage m_Storage;
    DWORD m_Usage;
    D3DFORMAT m_Format;
    D3DPOOL m_Pool;
};

} // namespace d3d9
