// The draw calls: stream sources and indices, and the four ways of drawing
// (from buffers or from memory, with or without indices), each checked as
// Direct3D checks it before the pipeline draws. A lost device draws nothing
// and answers D3D_OK, as Direct3D does. The device holds no reference on a
// bound buffer: one that is destroyed is unbound.
#include "Device.hpp"
#include "DrawPipeline.hpp"
#include "IndexBuffer.hpp"
#include "VertexBuffer.hpp"

namespace d3d9 {
namespace {

// Draws from the bound buffers or from the caller's memory, in both cases through the pipeline's
// Draw. Bindings are plain pointers in the device, set by the setters and cleared when
// ForgetObject learns of a buffer's end. The draw calls share one order: refuse bad arguments,
// stop early for a lost device or no primitives, make the context current, flush the pending
// render states, then describe the draw and its sources to the pipeline. Offset serves the buffer
// draws, since OpenGL takes a position in a bound buffer as a pointer whose value is the byte
// offset.
const BYTE* Offset(UINT bytes)
{
    return reinterpret_cast<const BYTE*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

void ForgetDeviceObject(Device& device, const void* object)
{
    device.ForgetObject(object);
}

void Device::ForgetObject(const void* object)
{
    // Runs whatever the object is, and allows for a pipeline that does not exist.
    if (m_Pipeline)
        m_Pipeline->ForgetBuffers();
    // The casts give the address of the buffer's interface, so callers have to pass that same
    // address. The loop goes on after a match, as one buffer can feed several streams.
    for (STREAM_SOURCE& stream : m_Streams)
        if (stream.buffer && static_cast<const void*>(static_cast<IDirect3DVertexBuffer9*>(stream.buffer)) == object)
            stream = STREAM_SOURCE{};
    if (m_Indices && static_cast<const void*>(static_cast<IDirect3DIndexBuffer9*>(m_Indices)) == object)
        m_Indices = nullptr;
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                UINT Stride)
{
    if (StreamNumber >= m_Streams.size())
        return D3DERR_INVALIDCALL;
    // A null buffer unbinds the stream; offset and stride are stored as given and tested by the
    // draw calls.
    m_Streams[StreamNumber] = STREAM_SOURCE{static_cast<VertexBuffer*>(pStreamData), OffsetInBytes, Stride};
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                                UINT* pStride)
{
    if (StreamNumber >= m_Streams.size() || !ppStreamData || !pOffsetInBytes || !pStride)
        return D3DERR_INVALIDCALL;
    const STREAM_SOURCE& stream = m_Streams[StreamNumber];
    *ppStreamData = stream.buffer;
    // The caller gets a reference of its own to release, though the binding itself holds none.
    if (stream.buffer)
        stream.buffer->AddRef();
    *pOffsetInBytes = stream.offset;
    *pStride = stream.stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    m_Indices = static_cast<IndexBuffer*>(pIndexData);
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** ppIndexData)
{
    if (!ppIndexData)
        return D3DERR_INVALIDCALL;
    *ppIndexData = m_Indices;
    if (m_Indices)
        m_Indices->AddRef();
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount)
{
    const STREAM_SOURCE& stream = m_Streams[0];
    const UINT vertexCount = VertexCountOf(PrimitiveType, PrimitiveCount);
    if (!vertexCount && PrimitiveCount)
        return D3DERR_INVALIDCALL;
    if (!stream.buffer || !stream.stride)
        return D3DERR_INVALIDCALL;
    // The vertices drawn must lie in the buffer.
    const unsigned long long end =
        stream.offset + (static_cast<unsigned long long>(StartVertex) + vertexCount) * stream.stride;
    // With offset 64, start 10, six vertices and stride 20 the end is 64 + 16 * 20 = 384 bytes.
    // The sum is done in 64 bits, so a large StartVertex does not wrap at 32 bits.
    if (end > stream.buffer->Length())
        return D3DERR_INVALIDCALL;
    // Comes after the checks, so a lost device still refuses a bad call.
    if (m_Lost || !PrimitiveCount)
        return D3D_OK;
    // OpenGL calls act on the current context, so this has to come before the states and the draw.
    MakeCurrent();
    ApplyPendingRenderStates();
    const DRAW_CALL call{PrimitiveType, PrimitiveCount, StartVertex};
    const VERTEX_SOURCE vertices{stream.buffer->GlName(), Offset(stream.offset), stream.stride};
    return m_Pipeline->Draw(m_State, call, vertices, nullptr) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                     UINT NumVertices, UINT startIndex, UINT primCount)
{
    const STREAM_SOURCE& stream = m_Streams[0];
    const UINT indexCount = VertexCountOf(PrimitiveType, primCount);
    if ((!indexCount && primCount) || !stream.buffer || !stream.stride || !m_Indices)
        return D3DERR_INVALIDCALL;
    // The indices read and the vertex range they claim must lie in the buffers.
    const long long first = static_cast<long long>(BaseVertexIndex) + MinVertexIndex;
    // BaseVertexIndex may be negative: -4 with MinVertexIndex 4 gives first 0, which passes, while
    // MinVertexIndex 3 gives -1 and is refused below. The max keeps a negative sum from becoming a
    // huge unsigned number.
    const unsigned long long vertexEnd =
        stream.offset + static_cast<unsigned long long>(std::max(first + NumVertices, 0LL)) * stream.stride;
    // Start 6 and 12 indices of 2 bytes end at byte 36.
    const unsigned long long indexEnd =
        (static_cast<unsigned long long>(startIndex) + indexCount) * m_Indices->IndexSize();
    if (first < 0 || vertexEnd > stream.buffer->Length() || indexEnd > m_Indices->Length())
        return D3DERR_INVALIDCALL;
    if (m_Lost || !primCount)
        return D3D_OK;
    MakeCurrent();
    ApplyPendingRenderStates();
    const DRAW_CALL call{PrimitiveType, primCount, startIndex, MinVertexIndex, NumVertices, BaseVertexIndex};
    const VERTEX_SOURCE vertices{stream.buffer->GlName(), Offset(stream.offset), stream.stride};
    const INDEX_SOURCE indices{m_Indices->GlName(), nullptr, m_Indices->GlIndexType()};
    return m_Pipeline->Draw(m_State, call, vertices, &indices) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Drawing from memory leaves stream 0 unset, as in Direct3D.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                CONST void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (!pVertexStreamZeroData || !VertexStreamZeroStride || (PrimitiveCount && !VertexCountOf(PrimitiveType, PrimitiveCount)))
        return D3DERR_INVALIDCALL;
    // Unset only once the arguments are accepted, but even when nothing is drawn, so stream 0 ends
    // up the same on a lost device.
    m_Streams[0] = STREAM_SOURCE{};
    if (m_Lost || !PrimitiveCount)
        return D3D_OK;
    MakeCurrent();
    ApplyPendingRenderStates();
    const DRAW_CALL call{PrimitiveType, PrimitiveCount, 0};
    // Buffer name 0 goes with a pointer to real memory, where the buffer draws pass a name and an
    // offset.
    const VERTEX_SOURCE vertices{0, static_cast<const BYTE*>(pVertexStreamZeroData), VertexStreamZeroStride};
    return m_Pipeline->Draw(m_State, call, vertices, nullptr) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Drawing from memory leaves stream 0 and the indices unset, as in Direct3D.
HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                       UINT PrimitiveCount, CONST void* pIndexData, D3DFORMAT IndexDataFormat,
                                       CONST void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (!pIndexData || !pVertexStreamZeroData || !VertexStreamZeroStride || !IsIndexFormat(IndexDataFormat) ||
        (PrimitiveCount && !VertexCountOf(PrimitiveType, PrimitiveCount)))
        return D3DERR_INVALIDCALL;
    m_Streams[0] = STREAM_SOURCE{};
    m_Indices = nullptr;
    if (m_Lost || !PrimitiveCount)
        return D3D_OK;
    MakeCurrent();
    ApplyPendingRenderStates();
    // Indices are read from the start of pIndexData, and no base vertex is passed on because this
    // call takes none.
    const DRAW_CALL call{PrimitiveType, PrimitiveCount, 0, MinVertexIndex, NumVertices};
    const VERTEX_SOURCE vertices{0, static_cast<const BYTE*>(pVertexStreamZeroData), VertexStreamZeroStride};
    const INDEX_SOURCE indices{0, static_cast<const BYTE*>(pIndexData), GlIndexType(IndexDataFormat)};
    return m_Pipeline->Draw(m_State, call, vertices, &indices) ? D3D_OK : D3DERR_INVALIDCALL;
}

} // namespace d3d9
