/*
 * Keeps a buffer's bytes twice: in memory, where callers read and write them, and in an OpenGL
 * buffer filled from there. Lock only hands out a pointer and widens the range to upload. The
 * Unlock that balances the first Lock uploads by one of three paths, chosen from the lock flags.
 * Nothing is read back from OpenGL.
 */
#include "BufferStorage.hpp"

#include <algorithm>
#include <cstring>

#include "Device.hpp"

namespace d3d9 {

BufferStorage::BufferStorage(Device& device, UINT length, DWORD usage)
    : m_Device(device), m_Bytes(length, 0), m_GlUsage((usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW)
{
    device.MakeCurrent();
    g_Gl.CreateBuffers(1, &m_Gl);
    g_Gl.NamedBufferData(m_Gl, static_cast<GLsizeiptr>(length), m_Bytes.data(), m_GlUsage);
}

BufferStorage::~BufferStorage()
{
    m_Device.MakeCurrent();
    g_Gl.DeleteBuffers(1, &m_Gl);
}

HRESULT BufferStorage::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    const UINT length = Length();
    // Compared by subtraction because offset + size could wrap around in 32 bits and pass.
    if (offset > length || size > length - offset)
        return D3DERR_INVALIDCALL;
    if (size == 0)
        size = length - offset;
    if (!(flags & D3DLOCK_READONLY)) {
        if (m_DirtyBegin == m_DirtyEnd) {
            m_DirtyBegin = offset;
            m_DirtyEnd = offset + size;
        } else {
            // The union also covers any gap: locks of bytes 0-15 and 64-79 upload 0 to 80.
            m_DirtyBegin = std::min(m_DirtyBegin, offset);
            m_DirtyEnd = std::max(m_DirtyEnd, offset + size);
        }
    }
    if (m_Locks == 0) {
        m_Discard = (flags & D3DLOCK_DISCARD) != 0;
        m_NoOverwrite = (flags & D3DLOCK_NOOVERWRITE) != 0;
    } else {
        // One plain lock among nested ones makes the whole upload an ordinary one.
        m_Discard = m_Discard && (flags & D3DLOCK_DISCARD);
        m_NoOverwrite = m_NoOverwrite && (flags & D3DLOCK_NOOVERWRITE);
    }
    ++m_Locks;
    *data = m_Bytes.data() + offset;
    return D3D_OK;
}

HRESULT BufferStorage::Unlock()
{
    if (m_Locks == 0)
        return D3DERR_INVALIDCALL;
    // Read-only locks leave the range empty, so they end here without touching OpenGL.
    if (--m_Locks > 0 || m_DirtyBegin == m_DirtyEnd)
        return D3D_OK;
    const GLintptr begin = m_DirtyBegin;
    const GLsizeiptr size = m_DirtyEnd - m_DirtyBegin;
    m_DirtyBegin = m_DirtyEnd = 0;
    m_Device.MakeCurrent();
    if (m_Discard) {
        // A new store for the whole buffer: the GPU keeps reading the old one.
        g_Gl.NamedBufferData(m_Gl, static_cast<GLsizeiptr>(m_Bytes.size()), m_Bytes.data(), m_GlUsage);
        return D3D_OK;
    }
    // If mapping fails, or unmapping reports the contents lost, control falls through to the
    // ordinary upload below, which sends the same range from memory.
    if (m_NoOverwrite) {
        constexpr GLbitfield Access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
        if (void* mapped = g_Gl.MapNamedBufferRange(m_Gl, begin, size, Access)) {
            std::memcpy(mapped, m_Bytes.data() + begin, static_cast<std::size_t>(size));
            if (g_Gl.UnmapNamedBuffer(m_Gl))
                return D3D_OK;
        }
    }
    g_Gl.NamedBufferSubData(m_Gl, begin, size, m_Bytes.data() + begin);
    return D3D_OK;
}

} // namespace d3d9
