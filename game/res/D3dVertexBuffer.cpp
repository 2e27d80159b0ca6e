/*
 * Makes a vertex buffer sized in vertices and hands out locks on it through Locker. A Locker loads
 * the buffer, picks the range and flags, and keeps it locked until it is destroyed. Appending
 * Lockers share the buffer's append position, which ReleaseObject sets back to 0 so that the first
 * batch in a new buffer starts with a discard.
 */
#include "game/res/D3dVertexBuffer.hpp"

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "game/frame/D3dNames.hpp"
#include "game/frame/Device.hpp"
#include "game/res/ComRelease.hpp"
#include "game/res/ResourceFile.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"D3dVertexBuffer";
const wchar_t* const LOCK_FAILED = L"D3dVertexBuffer::Locker::Locker: IDirect3DVertexBuffer9::Lock.";

} // namespace

D3dVertexBuffer::D3dVertexBuffer(const std::wstring& name, const std::wstring& context, std::uint32_t capacity,
                                 DWORD usage, DWORD vertexFormat, D3DPOOL pool)
    : D3dPoolResource(name, context, pool), m_Capacity(capacity), m_Usage(usage), m_VertexFormat(vertexFormat),
      m_Stride(frame::GetFvfVertexSize(vertexFormat))
{
}

D3dVertexBuffer::~D3dVertexBuffer()
{
    SafeRelease(m_Buffer);
}

void D3dVertexBuffer::CreateBuffer()
{
    IDirect3DDevice9* device = MustGetDevice();
    // Capacity counts vertices, Direct3D wants bytes: 100 vertices of 16 bytes ask for 1600.
    const HRESULT hr =
        device->CreateVertexBuffer(m_Capacity * m_Stride, m_Usage, m_VertexFormat, m_Pool, &m_Buffer, nullptr);
    if (FAILED(hr))
        throw common::DirectXError(hr, L"D3dVertexBuffer::CreateBuffer: IDirect3DDevice9::CreateVertexBuffer", SOURCE,
                                   __LINE__);
}

void D3dVertexBuffer::ReleaseObject()
{
    m_Filled = false;
    m_AppendPosition = 0;
    SafeRelease(m_Buffer);
}

D3dVertexBuffer::Locker::Locker(D3dVertexBuffer* vertexBuffer, bool whole, std::uint32_t countOrFlags)
    : m_Buffer(nullptr)
{
    vertexBuffer->Load();
    if (vertexBuffer->m_Buffer == nullptr)
        throw common::DirectXError(D3DERR_INVALIDCALL, LOCK_FAILED, SOURCE, __LINE__);
    // Direct3D takes offset 0 with size 0 as the whole buffer.
    UINT offset = 0;
    UINT size = 0;
    m_Flags = countOrFlags;
    if (!whole) {
        const std::uint32_t count = countOrFlags;
        const std::uint32_t capacity = vertexBuffer->m_Capacity;
        // A batch larger than the ring would be written past its end.
        if (count > capacity)
            throw common::Error((common::Formatter(L"D3dVertexBuffer::Locker::Locker: Cannot append # vertices to "
                                                   L"vertex buffer \"#\" of # vertices.") %
                                 count % vertexBuffer->GetName() % capacity)
                                    .str(),
                                SOURCE, __LINE__);
        const std::uint32_t position = vertexBuffer->m_AppendPosition;
        // The subtraction cannot wrap around because count is at most capacity. With capacity 100,
        // 30 vertices at position 70 still fit and move it to 100; 10 more then start at 0.
        m_FirstVertex = position > capacity - count ? 0 : position;
        vertexBuffer->m_AppendPosition = m_FirstVertex + count;
        // No-overwrite promises to leave vertices already handed out untouched, discard gives up
        // the old contents; Direct3D accepts either only on a buffer with dynamic usage.
        m_Flags = m_FirstVertex == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
        m_ByteOffset = m_FirstVertex * vertexBuffer->m_Stride;
        offset = m_ByteOffset;
        size = count * vertexBuffer->m_Stride;
    }
    const HRESULT hr = vertexBuffer->m_Buffer->Lock(offset, size, &m_Data, m_Flags);
    if (FAILED(hr))
        throw common::DirectXError(hr, LOCK_FAILED, SOURCE, __LINE__);
    m_Buffer = vertexBuffer->m_Buffer;
}

D3dVertexBuffer::Locker::~Locker()
{
    // This runs only after a constructor that finished, so the lock was obtained.
    m_Buffer->Unlock();
}

} // namespace res
