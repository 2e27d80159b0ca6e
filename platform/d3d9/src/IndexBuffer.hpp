// An index buffer of 16-bit (D3DFMT_INDEX16) or 32-bit (D3DFMT_INDEX32)
// indices, drawn from as GL_ELEMENT_ARRAY_BUFFER.
#pragma once

#include "BufferObject.hpp"

namespace d3d9 {

inline bool IsIndexFormat(D3DFORMAT format)
{
    return format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32;
}

// GL_UNSIGNED_SHORT or GL_UNSIGNED_INT.
inline GLenum GlIndexType(D3DFORMAT format)
{
    return format == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
}

class IndexBuffer final : public BufferObject<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override;
    STDMETHOD(GetDesc)(D3DINDEXBUFFER_DESC* pDesc) override;

    // ---- the layer's own
    GLenum GlIndexType() const { return d3d9::GlIndexType(m_Format); }
    UINT IndexSize() const { return m_Format == D3DFMT_INDEX32 ? 4 : 2; }

protected:
    bool IsInterface(REFIID riid) const override
    {
        return riid == IID_IDirect3DIndexBuffer9 || riid == IID_IDirect3DResource9;
    }

private:
    D3DFORMAT m_Format;
};

} // namespace d3d9
