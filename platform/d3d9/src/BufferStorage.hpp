// The storage of a vertex or index buffer: its bytes in memory, where Lock
// hands them out, and an OpenGL buffer object that Unlock brings up to date
// with the range the lock covered. D3DLOCK_DISCARD orphans the OpenGL buffer
// (glNamedBufferData with no data) before the upload; D3DLOCK_NOOVERWRITE
// writes through an unsynchronised mapping, so neither waits for the GPU.
// The buffer object is made and written with direct state access, so no
// buffer binding changes.
#pragma once

#include <vector>

#include <d3d9.h>

#include "GlApi.hpp"

namespace d3d9 {

class Device;

class BufferStorage {
public:
    BufferStorage(Device& device, UINT length, DWORD usage);
    ~BufferStorage();
    BufferStorage(const BufferStorage&) = delete;
    BufferStorage& operator=(const BufferStorage&) = delete;

    // Size 0 with offset 0 locks the whole buffer; a range beyond the end is refused.
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();

    GLuint GlName() const { return m_Gl; }
    UINT Length() const { return static_cast<UINT>(m_Bytes.size()); }

private:
    Device& m_Device;
    std::vector<BYTE> m_Bytes;
    GLuint m_Gl = 0;
    GLenum m_GlUsage;
    // Direct3D lets a buffer be locked again while locked; the ranges are
    // gathered and sent up at the last Unlock.
    unsigned m_Locks = 0;
    UINT m_DirtyBegin = 0;
    UINT m_DirtyEnd = 0;
    bool m_Discard = false;
    bool m_NoOverwrite = false;
};

} // namespace d3d9
