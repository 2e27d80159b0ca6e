// A vertex buffer that follows the device's life. Per-frame geometry is
// appended as a ring: each batch behind the previous one without waiting for
// the graphics processor, the buffer discarded only when a batch wraps to the
// start.
#pragma once

#include <cstdint>

#include <d3d9.h>

#include "game/res/D3dPoolResource.hpp"

namespace res {

class D3dVertexBuffer : public D3dPoolResource {
public:
    // Scoped lock of the whole buffer or of room for a batch behind the last
    // one; it must end before the buffer is drawn from or the device reset.
    class Locker {
    public:
        // Loads the buffer. Whole: locks it all with countOrFlags as the lock
        // flags. Otherwise appends room for countOrFlags vertices, which must
        // not exceed the capacity.
        Locker(D3dVertexBuffer* vertexBuffer, bool whole, std::uint32_t countOrFlags);
        ~Locker();
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

        void* GetData() const { return m_Data; }
        // The base vertex to draw the batch with.
        std::uint32_t GetFirstVertex() const { return m_FirstVertex; }
        std::uint32_t GetByteOffset() const { return m_ByteOffset; }
        // Of an append: D3DLOCK_DISCARD when the batch starts at vertex 0,
        // else D3DLOCK_NOOVERWRITE.
        DWORD GetLockFlags() const { return m_Flags; }

    private:
        IDirect3DVertexBuffer9* m_Buffer;
        void* m_Data = nullptr;
        std::uint32_t m_FirstVertex = 0;
        std::uint32_t m_ByteOffset = 0;
        DWORD m_Flags = 0;
    };

    D3dVertexBuffer(const std::wstring& name, const std::wstring& context, std::uint32_t capacity, DWORD usage,
                    DWORD vertexFormat, D3DPOOL pool);
    ~D3dVertexBuffer() override;

    // Null while the buffer does not exist.
    IDirect3DVertexBuffer9* GetBuffer() const { return m_Buffer; }
    std::uint32_t GetCapacity() const { return m_Capacity; }
    DWORD GetUsage() const { return m_Usage; }
    DWORD GetVertexFormat() const { return m_VertexFormat; }
    std::uint32_t GetStride() const { return m_Stride; }
    std::uint32_t GetAppendPosition() const { return m_AppendPosition; }
    // For users that write the contents once: false again whenever the buffer
    // has been made anew.
    bool IsFilled() const { return m_Filled; }
    void SetFilled(bool filled) { m_Filled = filled; }

protected:
    void CreateObject() override { CreateBuffer(); }
    // Restarts the ring and clears the filled flag.
    void ReleaseObject() override;

private:
    void CreateBuffer();

    std::uint32_t m_Capacity;
    DWORD m_Usage;
    DWORD m_VertexFormat;
    IDirect3DVertexBuffer9* m_Buffer = nullptr;
    bool m_Filled = false;
    std::uint32_t m_AppendPosition = 0;
    std::uint32_t m_Stride;
};

} // namespace res
