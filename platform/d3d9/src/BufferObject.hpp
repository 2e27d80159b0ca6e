// What vertex and index buffers share: their storage, whose OpenGL buffer
// object the drawing code reads (current once the buffer is unlocked), and
// the lock calls.
#pragma once

#include "BufferStorage.hpp"
#include "ResourceObject.hpp"

namespace d3d9 {

template <class ComInterface>
class BufferObject : public ResourceObject<ComInterface> {
public:
    BufferObject(Device& device, UINT length, DWORD usage, D3DPOOL pool)
        : ResourceObject<ComInterface>(device, pool == D3DPOOL_DEFAULT), m_Storage(device, length, usage),
          m_Usage(usage), m_Pool(pool)
    {
    }

    STDMETHOD(Lock)(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override
    {
        return m_Storage.Lock(OffsetToLock, SizeToLock, ppbData, Flags);
    }
    STDMETHOD(Unlock)() override { return m_Storage.Unlock(); }

    // ---- the layer's own
    GLuint GlName() const { return m_Storage.GlName(); }
    UINT Length() const { return m_Storage.Length(); }

protected:
    DWORD Usage() const { return m_Usage; }
    D3DPOOL Pool() const { return m_Pool; }

private:
    BufferStorage m_Storage;
    DWORD m_Usage;
    D3DPOOL m_Pool;
};

} // namespace d3d9
