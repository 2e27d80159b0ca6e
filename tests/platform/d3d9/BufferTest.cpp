// Vertex and index buffers: Direct3D's creation rules, descriptions, lock
// ranges and nested locks, every lock's bytes reaching the drawing, and what
// a Reset keeps.
#include <cstring>
#include <vector>

#include "ConformanceFixture.hpp"

namespace {

// Most tests fill a buffer through Lock and Unlock, draw from it and read pixels back; the rest
// check only return codes, descriptions and locked memory. WriteQuad puts four vertices into
// locked memory, DrawQuads draws consecutive groups of four as fans, and Quarter samples the view
// in four columns, so a quad's place in the buffer can be matched to a place on the screen. The
// fixture's SetUp has already begun a scene, so the tests draw without BeginScene; the Reset test
// ends that scene and begins a new one itself.
struct VERTEX {
    float x, y, z;
    D3DCOLOR color;
};

// Describes VERTEX field for field, three floats and then the packed colour. Change the two
// together, since the stride passed to the device is sizeof(VERTEX).
constexpr DWORD VertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// Four vertices of 16 bytes make 64, so quad q starts at byte 64 * q and at vertex 4 * q.
constexpr UINT QuadBytes = 4 * sizeof(VERTEX);

class BufferTest : public ConformanceFixture {
protected:
    // A fan over the columns left..right of the view.
    static void WriteQuad(void* data, float left, float right, D3DCOLOR color)
    {
        // The corners run bottom left, top left, top right, bottom right: clockwise on the screen,
        // which Direct3D's default cull mode keeps. Another order could make the quad vanish.
        const VERTEX v[4] = {{left, -1, 0.5f, color}, {left, 1, 0.5f, color}, {right, 1, 0.5f, color},
                             {right, -1, 0.5f, color}};
        std::memcpy(data, v, sizeof v);
    }

    void DrawQuads(IDirect3DVertexBuffer9* vb, UINT quads)
    {
        // The vertices have no normals; with lighting on, their own colours would not be what
        // reaches the screen.
        m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_Device->SetFVF(VertexFvf);
        m_Device->SetStreamSource(0, vb, 0, sizeof(VERTEX));
        // Starting from black keeps a quad that fails to draw from passing on the pixels of an
        // earlier draw.
        Clear(0);
        // A fan of two triangles takes four vertices, so quad 2 starts at vertex 8.
        for (UINT q = 0; q < quads; ++q)
            ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 4 * q, 2), D3D_OK);
        // Leaves nothing bound to the stream when the caller releases the buffer or resets the
        // device.
        m_Device->SetStreamSource(0, nullptr, 0, 0);
    }

    // The colour in the middle of quarter q of the view.
    D3DCOLOR Quarter(UINT q) const { return Pixel(q * Width / 4 + Width / 8, Height / 2) & 0xFFFFFF; }
};

TEST_F(BufferTest, CreationFollowsDirect3DsRules)
{
    // Each row is tried on a vertex buffer and on an index buffer, so it must hold for both.
    struct CASE {
        const char* what;
        UINT length;
        DWORD usage;
        D3DPOOL pool;
        HRESULT result;
    };
    const CASE cases[] = {
        {"managed", 64, 0, D3DPOOL_MANAGED, D3D_OK},
        {"dynamic write-only in the default pool", 64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT,
         D3D_OK},
        {"system memory", 64, 0, D3DPOOL_SYSTEMMEM, D3D_OK},
        {"no bytes", 0, 0, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"managed and dynamic", 64, D3DUSAGE_DYNAMIC, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"scratch", 64, 0, D3DPOOL_SCRATCH, D3DERR_INVALIDCALL},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a non-null dummy, so the null check after a refused call proves that the call
        // itself cleared the pointer.
        IDirect3DVertexBuffer9* vb = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
        EXPECT_EQ(m_Device->CreateVertexBuffer(c.length, c.usage, VertexFvf, c.pool, &vb, nullptr), c.result);
        IDirect3DIndexBuffer9* ib = reinterpret_cast<IDirect3DIndexBuffer9*>(1);
        EXPECT_EQ(m_Device->CreateIndexBuffer(c.length, c.usage, D3DFMT_INDEX16, c.pool, &ib, nullptr), c.result);
        if (c.result == D3D_OK) {
            vb->Release();
            ib->Release();
        } else {
            EXPECT_EQ(vb, nullptr);
            EXPECT_EQ(ib, nullptr);
        }
    }
    IDirect3DIndexBuffer9* ib = nullptr;
    EXPECT_EQ(m_Device->CreateIndexBuffer(64, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    ib->Release();
    // A texel format is refused even though its elements are 32 bits wide, like those of INDEX32.
    EXPECT_EQ(m_Device->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ib, nullptr), D3DERR_INVALIDCALL);
    // An FVF of 0 is allowed, so the missing output pointer is what makes this call fail.
    EXPECT_EQ(m_Device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, nullptr, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(BufferTest, DescriptionsTellWhatWasAskedFor)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(16384 * 32, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_DEFAULT,
                                           &vb, nullptr),
              D3D_OK);
    D3DVERTEXBUFFER_DESC vd{};
    ASSERT_EQ(vb->GetDesc(&vd), D3D_OK);
    EXPECT_EQ(vd.Format, D3DFMT_VERTEXDATA);
    EXPECT_EQ(vd.Type, D3DRTYPE_VERTEXBUFFER);
    // Dynamic (0x200) and write-only (0x8), with no further bits added.
    EXPECT_EQ(vd.Usage, 0x208u);
    EXPECT_EQ(vd.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(vd.Size, 16384u * 32);
    EXPECT_EQ(vd.FVF, 0x112u);
    EXPECT_EQ(vb->GetType(), D3DRTYPE_VERTEXBUFFER);
    vb->Release();

    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(m_Device->CreateIndexBuffer(96 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    D3DINDEXBUFFER_DESC id{};
    ASSERT_EQ(ib->GetDesc(&id), D3D_OK);
    EXPECT_EQ(id.Format, D3DFMT_INDEX16);
    EXPECT_EQ(id.Type, D3DRTYPE_INDEXBUFFER);
    EXPECT_EQ(id.Usage, 0u);
    EXPECT_EQ(id.Pool, D3DPOOL_MANAGED);
    // The size is in bytes, not indices: 96 indices of two bytes.
    EXPECT_EQ(id.Size, 192u);
    EXPECT_EQ(ib->GetType(), D3DRTYPE_INDEXBUFFER);
    ib->Release();
}

TEST_F(BufferTest, LocksKeepInsideTheBuffer)
{
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(m_Device->CreateIndexBuffer(100, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    // Kept after the Unlock only as a base address to compare with; later locks of this buffer
    // must return the same memory plus their offset.
    void* whole = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &whole, 0), D3D_OK) << "size 0 is the whole buffer";
    std::memset(whole, 0, 100);
    ASSERT_EQ(ib->Unlock(), D3D_OK);
    EXPECT_EQ(ib->Unlock(), D3DERR_INVALIDCALL) << "not locked";

    struct CASE {
        UINT offset, size;
        HRESULT result;
    };
    // The buffer has 100 bytes: 90 + 10 ends exactly at the end, 90 + 11 is one too many, and size
    // 0 at 90 means the rest. In the last row 1 + 0xFFFFFFFF wraps to 0 in 32 bits, so a range
    // check that simply adds the two would let it pass.
    const CASE cases[] = {
        {10, 20, D3D_OK}, {90, 10, D3D_OK}, {90, 0, D3D_OK},
        {90, 11, D3DERR_INVALIDCALL}, {101, 0, D3DERR_INVALIDCALL}, {1, 0xFFFFFFFF, D3DERR_INVALIDCALL},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.size);
        void* data = reinterpret_cast<void*>(1);
        ASSERT_EQ(ib->Lock(c.offset, c.size, &data, 0), c.result);
        if (c.result != D3D_OK) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        EXPECT_EQ(data, static_cast<BYTE*>(whole) + c.offset);
        // Marks the first locked byte with its own offset for the check after the loop. A lock
        // starting at 100 would have no byte to write.
        if (c.offset < 100)
            static_cast<BYTE*>(data)[0] = static_cast<BYTE>(c.offset);
        ASSERT_EQ(ib->Unlock(), D3D_OK);
    }
    EXPECT_EQ(ib->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);

    // What was written is there on the next lock.
    const BYTE* bytes = nullptr;
    // The casts give Lock the void** it wants while the test keeps a const view of memory locked
    // for reading.
    ASSERT_EQ(ib->Lock(0, 0, reinterpret_cast<void**>(const_cast<BYTE**>(&bytes)), D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(bytes[10], 10);
    EXPECT_EQ(bytes[90], 90);
    ASSERT_EQ(ib->Unlock(), D3D_OK);
    ib->Release();
}

// Plain, nested, no-overwrite and discarding locks: the bytes of each reach
// what is drawn, and the bytes no lock covered stay as they were.
TEST_F(BufferTest, EveryLockReachesTheDrawing)
{
    // The pool follows the usage, because a managed buffer may not be dynamic.
    for (DWORD usage : {DWORD{0}, DWORD{D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY}}) {
        SCOPED_TRACE(usage ? "dynamic" : "static");
        IDirect3DVertexBuffer9* vb = nullptr;
        ASSERT_EQ(m_Device->CreateVertexBuffer(4 * QuadBytes, usage, VertexFvf,
                                               usage ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, &vb, nullptr),
                  D3D_OK);
        BYTE* data = nullptr;
        ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<void**>(&data), 0), D3D_OK);
        // Quad q covers quarter q: for q = 2 the columns run from 0 to 0.5, and Quarter(2) samples
        // at 5/8 of the width, the middle of that span.
        for (UINT q = 0; q < 4; ++q)
            WriteQuad(data + q * QuadBytes, -1.0f + 0.5f * q, -0.5f + 0.5f * q, 0xFF0000FF);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
        DrawQuads(vb, 4);
        for (UINT q = 0; q < 4; ++q)
            EXPECT_EQ(Quarter(q), 0x0000FFu) << "quarter " << q;

        // Two locks at once, of quads 0 and 2: both go up at the last Unlock.
        BYTE* first = nullptr;
        BYTE* second = nullptr;
        ASSERT_EQ(vb->Lock(0, QuadBytes, reinterpret_cast<void**>(&first), 0), D3D_OK);
        ASSERT_EQ(vb->Lock(2 * QuadBytes, QuadBytes, reinterpret_cast<void**>(&second), 0), D3D_OK);
        WriteQuad(first, -1.0f, -0.5f, 0xFFFF0000);
        WriteQuad(second, 0.0f, 0.5f, 0xFF00FF00);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
        // Locks are counted: two were taken and two given back, so a third Unlock has nothing to
        // end.
        EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
        DrawQuads(vb, 4);
        EXPECT_EQ(Quarter(0), 0xFF0000u);
        // Quad 1 lies between the two locked ranges, so an upload spanning both must still carry
        // its old blue.
        EXPECT_EQ(Quarter(1), 0x0000FFu);
        EXPECT_EQ(Quarter(2), 0x00FF00u);
        EXPECT_EQ(Quarter(3), 0x0000FFu);

        // Behind the data drawn: no overwrite.
        ASSERT_EQ(vb->Lock(3 * QuadBytes, QuadBytes, reinterpret_cast<void**>(&data), D3DLOCK_NOOVERWRITE), D3D_OK);
        WriteQuad(data, 0.5f, 1.0f, 0xFFFFFF00);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
        DrawQuads(vb, 4);
        // Quad 2 ends where the locked range begins, at byte 192, and must keep its green.
        EXPECT_EQ(Quarter(2), 0x00FF00u);
        EXPECT_EQ(Quarter(3), 0xFFFF00u);

        // A read-only lock changes nothing.
        ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<void**>(&data), D3DLOCK_READONLY), D3D_OK);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
        DrawQuads(vb, 4);
        EXPECT_EQ(Quarter(0), 0xFF0000u);

        // Discarding: the quad written is drawn.
        ASSERT_EQ(vb->Lock(0, QuadBytes, reinterpret_cast<void**>(&data), D3DLOCK_DISCARD), D3D_OK);
        WriteQuad(data, -1.0f, 1.0f, 0xFF00FFFF);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
        // Only quad 0 is drawn, since a discard gives up the old contents of the rest. It was
        // written across the whole view, which is why quarter 3 shows its colour too.
        DrawQuads(vb, 1);
        EXPECT_EQ(Quarter(0), 0x00FFFFu);
        EXPECT_EQ(Quarter(3), 0x00FFFFu);
        vb->Release();
    }
}

TEST_F(BufferTest, IndicesReachTheDrawing)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(2 * QuadBytes, 0, VertexFvf, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<void**>(&data), 0), D3D_OK);
    WriteQuad(data, -1.0f, 0.0f, 0xFFFF0000);
    WriteQuad(data + QuadBytes, 0.0f, 1.0f, 0xFF00FF00);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    for (D3DFORMAT format : {D3DFMT_INDEX16, D3DFMT_INDEX32}) {
        SCOPED_TRACE(format);
        const UINT size = format == D3DFMT_INDEX16 ? 2 : 4;
        IDirect3DIndexBuffer9* ib = nullptr;
        ASSERT_EQ(m_Device->CreateIndexBuffer(6 * size, 0, format, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
        BYTE* indices = nullptr;
        ASSERT_EQ(ib->Lock(0, 0, reinterpret_cast<void**>(&indices), 0), D3D_OK);
        // The second quad's triangles, as a list.
        const DWORD list[6] = {4, 5, 6, 4, 6, 7};
        // Copying the first bytes of each DWORD narrows it correctly on a little-endian machine: 5
        // is stored as 05 00 00 00, and its first two bytes are the 16-bit 5.
        for (UINT i = 0; i < 6; ++i)
            std::memcpy(indices + i * size, &list[i], size);
        ASSERT_EQ(ib->Unlock(), D3D_OK);
        m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_Device->SetFVF(VertexFvf);
        m_Device->SetStreamSource(0, vb, 0, sizeof(VERTEX));
        m_Device->SetIndices(ib);
        Clear(0);
        // The base vertex is 0, so the indices count from the start of the buffer; 4 and 4 declare
        // that they stay within vertices 4 to 7.
        ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 4, 0, 2), D3D_OK);
        // Red here would mean that the first quad was drawn, as if the indices had been ignored.
        EXPECT_EQ(Quarter(0), 0u);
        EXPECT_EQ(Quarter(3), 0x00FF00u);
        m_Device->SetIndices(nullptr);
        ib->Release();
    }
    // Both index formats draw from this one vertex buffer, so it is unbound only after the loop.
    m_Device->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

// Managed buffers survive a Reset with their contents; default-pool ones must
// be released before it.
TEST_F(BufferTest, ResetKeepsManagedBuffersAndWaitsForDefaultOnes)
{
    IDirect3DVertexBuffer9* managed = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(QuadBytes, 0, VertexFvf, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(managed->Lock(0, 0, &data, 0), D3D_OK);
    WriteQuad(data, -1.0f, 1.0f, 0xFFFF00FF);
    ASSERT_EQ(managed->Unlock(), D3D_OK);
    IDirect3DVertexBuffer9* dynamic = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(QuadBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, VertexFvf,
                                           D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(m_Device->CreateIndexBuffer(12, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices, nullptr),
              D3D_OK);

    // Ends the fixture's scene, so that an open scene cannot be the reason for the refusals below.
    m_Device->EndScene();
    // Reset takes a pointer it may write through, so it gets a copy and m_Params stays as it was.
    D3DPRESENT_PARAMETERS params = m_Params;
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL);
    dynamic->Release();
    // The index buffer alone is enough to hold the Reset back.
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL);
    indices->Release();
    // Two refused calls must not spoil the device: the same Reset succeeds once the last
    // default-pool buffer is gone.
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);
    // The draw below needs a scene, and the fixture's TearDown will end it.
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);

    // Reset puts render states and bindings back to their defaults; DrawQuads sets what it needs
    // again. The buffer is not locked anew, so the magenta must come from before the Reset.
    DrawQuads(managed, 1);
    EXPECT_EQ(Quarter(1), 0xFF00FFu);
    managed->Release();
}

} // namespace
