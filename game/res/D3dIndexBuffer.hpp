// An index buffer that follows the device's life, written whole through a
// scoped lock.
#pragma once

#include <cstdint>

#include <d3d9.h>

#include "game/res/D3dPoolResource.hpp"

namespace res {

class D3dIndexBuffer : public D3dPoolResource {
public:
    // Scoped lock of the whole buffer; it must end before the buffer is drawn
    // from or the device reset. (Within this class the name hides
    // IResource::Lock, which holders reach as IResource::Lock.)
    class Lock {
    public:
        // Loads the buffer, then locks it all.
        explicit Lock(D3dIndexBuffer* indexBuffer);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        void* GetData() const { return m_Data; }
        std::uint32_t GetFirstIndex() const { return m_FirstIndex; }
        std::uint32_t GetByteOffset() const { return m_ByteOffset; }

    private:
        IDirect3DIndexBuffer9* m_Buffer;
        void* m_Data = nullptr;
        std::uint32_t m_FirstIndex = 0;
        std::uint32_t m_ByteOffset = 0;
    };

    // The index size in bytes matches the format: 2 for D3DFMT_INDEX16, 4 for D3DFMT_INDEX32.
    D3dIndexBuffer(const std::wstring& name, const std::wstring& context, std::uint32_t capacity, DWORD usage,
                   D3DFORMAT indexFormat, D3DPOOL pool, std::uint32_t indexSize);
    ~D3dIndexBuffer() override;

    // Null while the buffer does not exist.
    IDirect3DIndexBuffer9* GetBuffer() const { return m_Buffer; }
    std::uint32_t GetCapacity() const { return m_Capacity; }
    DWORD GetUsage() const { return m_Usage; }
    D3DFORMAT GetIndexFormat() const { return m_IndexFormat; }
    std::uint32_t GetIndexSize() const { return m_IndexSize; }
    // 0 whenever the buffer has been made anew.
    std::uint32_t GetPosition() const { return m_Position; }
    // For users that write the contents once: false again whenever the buffer
    // has been made anew.
    bool IsFilled() const { return m_Filled; }
    void SetFilled(bool filled) { m_Filled = filled; }

protected:
    void CreateObject() override { CreateBuffer(); }
    // Clears the filled flag and the position.
    void ReleaseObject() override;

private:
    void CreateBuffer();

    std::uint32_t m_Capacity;
    DWORD m_Usage;
    D3DFORMAT m_IndexFormat;
    IDirect3DIndexBuffer9* m_Buffer = nullptr;
    bool m_Filled = false;
    std::uint32_t m_Position = 0;
    std::uint32_t m_IndexSize;
};

} // namespace res
