// Vertices: each vertex format the renderer uses, drawn from buffers (with a
// base vertex index) and from memory, memory rewritten in place between draws; dynamic buffers appended to with
// D3DLOCK_NOOVERWRITE and renewed with D3DLOCK_DISCARD; point sprites sized
// per vertex at a known distance; and the checks of the draw calls.
#include <vector>

#include "ConformanceFixture.hpp"

namespace {

// Texel (1, 0) of the 2 x 1 test texture; texel 0 is black.
constexpr D3DCOLOR TexelColor = 0xFFC08040;
// Modulated with TexelColor this gives the textured and coloured case: 0xC0 × 0x20 / 255 = 0x18,
// 0x80 × 0xA0 / 255 = 0x50 and 0x40 × 0x60 / 255 = 0x18, so 0x185018.
constexpr D3DCOLOR DiffuseColor = 0xFF20A060;

// One row of the format table. QuadVertices lays memory out by fvf and stride, while Prepare sets
// lighting, texture and the device's format by drawFvf, so the two may differ as long as drawFvf
// describes a leading part of fvf.
struct FVF_CASE {
    const char* name;
    // Layout of the bytes in memory. In 0x140312 the bits 0x140000 give coordinate sets 1 and 2
    // three floats each, where the default is two.
    DWORD fvf;
    // Must equal the bytes WriteVertex writes for fvf: 12 + 12 + 8 = 32 for 0x112, and 24 more for
    // the two extra sets makes 56. Drawing with the full stride is what steps over the extra sets.
    UINT stride;
    // Drawn with this vertex format (the mesh VB with extra vectors uses 0x112).
    DWORD drawFvf;
    // Colour read back over the whole quad. Lit rows are the texel at half brightness, 0xC08040 to
    // 0x604020; rows without a diffuse colour count as white, so the texel, or plain white, comes
    // through.
    D3DCOLOR expected;
};

// Lit formats have a white material under a half-grey light; the stage
// modulates texture and diffuse colour.
const FVF_CASE FvfCases[] = {
    {"XYZ|NORMAL|TEX1", 0x112, 32, 0x112, 0x604020},
    {"XYZ|NORMAL|TEX3 with 3-float sets 1 and 2", 0x140312, 56, 0x112, 0x604020},
    {"XYZ|TEX1", 0x102, 20, 0x102, 0xC08040},
    {"XYZ|PSIZE|DIFFUSE", 0x062, 20, 0x062, 0x20A060},
    {"XYZ", 0x002, 12, 0x002, 0xFFFFFF},
    {"XYZ|DIFFUSE|TEX1", 0x142, 24, 0x142, 0x185018},
    {"XYZ|DIFFUSE", 0x042, 16, 0x042, 0x20A060},
};

// Copies raw bytes, so fields need no alignment. The vector must already reach at + size, since
// nothing here grows it; QuadVertices allocates the full length beforehand.
void Put(std::vector<BYTE>& bytes, std::size_t at, const void* data, std::size_t size)
{
    std::memcpy(bytes.data() + at, data, size);
}

// One vertex of the format, filled field by field in Direct3D's order; the
// extra vectors and the point size hold values nothing may read as colour.
void WriteVertex(std::vector<BYTE>& bytes, std::size_t at, DWORD fvf, float x, float y)
{
    // Running write position. The blocks below must stay in the order position, normal, point
    // size, diffuse, coordinates, because a vertex format says which fields exist and not where
    // they are.
    std::size_t o = at;
    const float position[3] = {x, y, 0.5f};
    Put(bytes, o, position, sizeof position);
    o += sizeof position;
    if (fvf & D3DFVF_NORMAL) {
        // Points against the light's direction (0, 0, 1), so the cosine is 1 and the light's 0.5
        // arrives undiminished.
        const float normal[3] = {0.0f, 0.0f, -1.0f};
        Put(bytes, o, normal, sizeof normal);
        o += sizeof normal;
    }
    if (fvf & D3DFVF_PSIZE) {
        const float size = 1.0f;
        Put(bytes, o, &size, sizeof size);
        o += sizeof size;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        Put(bytes, o, &DiffuseColor, sizeof DiffuseColor);
        o += sizeof DiffuseColor;
    }
    // The format holds the number of coordinate sets as a count in a bit field, not as one flag
    // per set: 0x312 masked and shifted gives 3.
    const UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (UINT set = 0; set < sets; ++set) {
        // u = 0.75 is the centre of texel 1 of 2, and v = 0.5 the centre of the single row. All
        // four corners get the same pair, so the whole quad shows one texel.
        const float uv[3] = {set == 0 ? 0.75f : -7.0f, set == 0 ? 0.5f : -7.0f, -7.0f};
        // Two floats for set 0 and three for later sets. This fits the table's formats; a row with
        // a two-float set 1 would need the size read from its format bits.
        const std::size_t size = set == 0 ? 8 : 12;
        Put(bytes, o, uv, size);
        o += size;
    }
}

// Fixture for the vertex tests: it adds a texture, a material, a light and a modulating stage to
// the base fixture. Tests then call Prepare for a table row, or override the states they need
// themselves.
class ConformanceVertexTest : public ConformanceFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the lines below already work through m_Device.
        ConformanceFixture::SetUp();
        m_Texture = MakeTexture(2, 1, D3DFMT_A8R8G8B8, [](UINT x, UINT) -> DWORD { return x ? TexelColor : 0xFF000000; });
        // Zeroed first, so ambient, specular and emissive add nothing and the lit colour is just
        // light × diffuse: 0.5 × 1.
        D3DMATERIAL9 material{};
        material.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
        m_Device->SetMaterial(&material);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1.0f};
        light.Direction = D3DVECTOR{0, 0, 1};
        m_Device->SetLight(0, &light);
        m_Device->LightEnable(0, TRUE);
        // Keeps the winding of the corners and index lists from deciding whether anything is
        // drawn.
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        SetStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    }

    void TearDown() override
    {
        // Still null if set-up ended before the texture was made. It is released before the base
        // class tears down what it set up.
        if (m_Texture)
            m_Texture->Release();
        ConformanceFixture::TearDown();
    }

    // Lit when the format has normals; textured when it has coordinates.
    void Prepare(const FVF_CASE& c)
    {
        // Set in both directions, because the tests loop over the table on one device and a lit
        // row is followed by unlit ones.
        m_Device->SetRenderState(D3DRS_LIGHTING, (c.drawFvf & D3DFVF_NORMAL) ? TRUE : FALSE);
        // Passing null also removes the texture an earlier row left bound, which would otherwise
        // tint the untextured formats.
        m_Device->SetTexture(0, (c.drawFvf & D3DFVF_TEXCOUNT_MASK) ? m_Texture : nullptr);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(m_Device->SetFVF(c.drawFvf), D3D_OK);
    }

    // Vertices: `junk` vertices far off screen, then the four corners of the view.
    static std::vector<BYTE> QuadVertices(const FVF_CASE& c, UINT junk)
    {
        // For three junk vertices of 32 bytes this is (3 + 4) × 32 = 224 bytes.
        std::vector<BYTE> bytes((junk + 4) * c.stride);
        for (UINT i = 0; i < junk; ++i)
            WriteVertex(bytes, i * c.stride, c.fvf, 50.0f, 50.0f);
        // Ordered around the edge, so the same four vertices serve as a fan of two triangles and
        // as the index list 0, 1, 2, 0, 2, 3.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (UINT i = 0; i < 4; ++i)
            WriteVertex(bytes, (junk + i) * c.stride, c.fvf, corners[i][0], corners[i][1]);
        return bytes;
    }

    // Returns a buffer the caller must release. The checks are EXPECT because googletest's ASSERT
    // macros need a function that returns void.
    IDirect3DVertexBuffer9* MakeVertexBuffer(const std::vector<BYTE>& bytes, DWORD fvf)
    {
        IDirect3DVertexBuffer9* vb = nullptr;
        EXPECT_EQ(m_Device->CreateVertexBuffer(static_cast<UINT>(bytes.size()), 0, fvf, D3DPOOL_MANAGED, &vb, nullptr),
                  D3D_OK);
        void* data = nullptr;
        // Offset 0 and size 0 lock the whole buffer.
        EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, bytes.data(), bytes.size());
        EXPECT_EQ(vb->Unlock(), D3D_OK);
        return vb;
    }

    // Makes a 16-bit index buffer, which the caller must release.
    IDirect3DIndexBuffer9* MakeIndexBuffer(const std::vector<WORD>& indices)
    {
        IDirect3DIndexBuffer9* ib = nullptr;
        // The length is in bytes, not indices: twelve indices take 24.
        const UINT length = static_cast<UINT>(indices.size() * sizeof(WORD));
        EXPECT_EQ(m_Device->CreateIndexBuffer(length, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices.data(), length);
        EXPECT_EQ(ib->Unlock(), D3D_OK);
        return ib;
    }

    // Owned by the fixture from SetUp to TearDown; binding it in Prepare does not hand it over.
    IDirect3DTexture9* m_Texture = nullptr;
};

TEST_F(ConformanceVertexTest, EachFormatFromBuffersWithBaseVertex)
{
    for (const FVF_CASE& c : FvfCases) {
        SCOPED_TRACE(c.name);
        // Seven vertices, the quad being 3 to 6. The junk vertices share one point, so a draw that
        // ignored the base vertex would give triangles without area and leave the view black.
        IDirect3DVertexBuffer9* vb = MakeVertexBuffer(QuadVertices(c, 3), c.fvf);
        // The quad's indices are relative to vertex 3; two junk triangles lead the list.
        IDirect3DIndexBuffer9* ib = MakeIndexBuffer({0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 2, 3});
        Prepare(c);
        ASSERT_EQ(m_Device->SetStreamSource(0, vb, 0, c.stride), D3D_OK);
        ASSERT_EQ(m_Device->SetIndices(ib), D3D_OK);
        Clear(0);
        // Base vertex 3, index range 0 to 3, start index 6, two triangles: the indices 0, 1, 2, 0,
        // 2, 3 reach vertices 3, 4, 5, 3, 5, 6.
        ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 3, 0, 4, 6, 2), D3D_OK);
        EXPECT_TRUE(CentreNear(c.expected));
        // The top left corner lies well inside the first triangle and shows that the quad reaches
        // the edge of the view.
        EXPECT_TRUE(PixelNear(1, 1, c.expected));
        // DrawPrimitive from the fourth vertex on.
        Clear(0);
        ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 3, 2), D3D_OK);
        EXPECT_TRUE(CentreNear(c.expected));
        vb->Release();
        ib->Release();
    }
}

TEST_F(ConformanceVertexTest, EachFormatFromMemory)
{
    for (const FVF_CASE& c : FvfCases) {
        SCOPED_TRACE(c.name);
        // No junk here: the calls below take no base vertex or start index, so the data begins
        // with the quad.
        const std::vector<BYTE> vertices = QuadVertices(c, 0);
        Prepare(c);
        Clear(0);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices.data(), c.stride), D3D_OK);
        EXPECT_TRUE(CentreNear(c.expected));
        const WORD indices[6] = {0, 1, 2, 0, 2, 3};
        Clear(0);
        ASSERT_EQ(m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                                   vertices.data(), c.stride),
                  D3D_OK);
        EXPECT_TRUE(CentreNear(c.expected));
        // The bottom right corner belongs to the second triangle, 0, 2, 3.
        EXPECT_TRUE(PixelNear(Width - 2, Height - 2, c.expected));
    }
}

// Memory is read at each draw: vertices rewritten in place draw as they are
// now, also after a draw from a buffer in between.
TEST_F(ConformanceVertexTest, MemoryRewrittenInPlaceDrawsAnew)
{
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    // The vector is never resized, so its address and length stay the same across the draws. Only
    // the contents tell one draw from the next.
    std::vector<COLOR_VERTEX> quad = {{-1.0f, -1.0f, 0.5f, 0xFFFF0000, 0.0f, 1.0f},
                                      {-1.0f, 1.0f, 0.5f, 0xFFFF0000, 0.0f, 0.0f},
                                      {1.0f, 1.0f, 0.5f, 0xFFFF0000, 1.0f, 0.0f},
                                      {1.0f, -1.0f, 0.5f, 0xFFFF0000, 1.0f, 1.0f}};
    ASSERT_EQ(m_Device->SetFVF(ColorVertexFvf), D3D_OK);
    const auto draw = [&] {
        return m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(COLOR_VERTEX));
    };
    // Writes through to the same memory. A right edge of 0 leaves the quad on the left half of the
    // view, 1 spreads it over all of it.
    const auto recolor = [&](D3DCOLOR color, float right) {
        for (COLOR_VERTEX& v : quad)
            v.color = color;
        quad[2].x = quad[3].x = right;
    };
    Clear(0);
    ASSERT_EQ(draw(), D3D_OK);
    EXPECT_TRUE(CentreNear(0xFF0000));
    recolor(0xFF00FF00, 0.0f);
    Clear(0);
    ASSERT_EQ(draw(), D3D_OK);
    EXPECT_TRUE(PixelNear(Width / 4, Height / 2, 0x00FF00)) << "the new colour";
    EXPECT_TRUE(PixelNear(3 * Width / 4, Height / 2, 0x000000)) << "the new corners";

    const BYTE* bytes = reinterpret_cast<const BYTE*>(quad.data());
    // The buffer gets a copy of the quad as it stands now, green and on the left half; later
    // changes to the vector do not reach it.
    IDirect3DVertexBuffer9* vb = MakeVertexBuffer(std::vector<BYTE>(bytes, bytes + quad.size() * sizeof quad[0]),
                                                  ColorVertexFvf);
    m_Device->SetStreamSource(0, vb, 0, sizeof(COLOR_VERTEX));
    ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    // Blue at three quarters of the width can come only from the rewritten memory, as the buffer's
    // quad ends at the middle.
    recolor(0xFF0000FF, 1.0f);
    Clear(0);
    ASSERT_EQ(draw(), D3D_OK);
    EXPECT_TRUE(PixelNear(3 * Width / 4, Height / 2, 0x0000FF)) << "after a draw from a buffer";
    vb->Release();
}

TEST_F(ConformanceVertexTest, DrawingFromMemoryUnsetsStreamAndIndices)
{
    // The position-only format, 12 bytes a vertex.
    const FVF_CASE& c = FvfCases[4];
    IDirect3DVertexBuffer9* vb = MakeVertexBuffer(QuadVertices(c, 0), c.fvf);
    IDirect3DIndexBuffer9* ib = MakeIndexBuffer({0, 1, 2});
    m_Device->SetStreamSource(0, vb, 0, c.stride);
    m_Device->SetIndices(ib);
    const std::vector<BYTE> vertices = QuadVertices(c, 0);
    const WORD indices[3] = {0, 1, 2};
    Prepare(c);
    ASSERT_EQ(m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, indices, D3DFMT_INDEX16, vertices.data(),
                                               c.stride),
              D3D_OK);
    // The out variables start with non-null values, so the null found afterwards must have been
    // written by the call.
    IDirect3DVertexBuffer9* stream = vb;
    UINT offset = 1;
    UINT stride = 1;
    ASSERT_EQ(m_Device->GetStreamSource(0, &stream, &offset, &stride), D3D_OK);
    EXPECT_EQ(stream, nullptr);
    IDirect3DIndexBuffer9* bound = ib;
    ASSERT_EQ(m_Device->GetIndices(&bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    // With the stream unset the draw has no vertices to read and must be refused.
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    vb->Release();
    ib->Release();
}

TEST_F(ConformanceVertexTest, DrawCallsCheckTheirRanges)
{
    // The checks below work against four vertices and six indices, and each refused call breaks
    // one limit.
    const FVF_CASE& c = FvfCases[4];
    IDirect3DVertexBuffer9* vb = MakeVertexBuffer(QuadVertices(c, 0), c.fvf);
    IDirect3DIndexBuffer9* ib = MakeIndexBuffer({0, 1, 2, 0, 2, 3});
    Prepare(c);
    m_Device->SetStreamSource(0, vb, 0, c.stride);
    // Has to run before SetIndices; the stream is already bound, so the indices are all that is
    // lacking.
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL) << "no indices";
    m_Device->SetIndices(ib);
    // A fan of two triangles from vertex 1 needs vertices 1 to 4, and the last one is 3.
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 1, 2), D3DERR_INVALIDCALL) << "past the vertices";
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL)
        << "vertex range past the buffer";
    // Two triangles from index 3 need indices 3 to 8 of a buffer that ends at 5.
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL)
        << "past the indices";
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 2), D3DERR_INVALIDCALL)
        << "below vertex 0";
    // Direct3D 9's primitive types run from 1 to 6.
    EXPECT_EQ(m_Device->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(9), 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, 12), D3DERR_INVALIDCALL);
    const WORD indices[3] = {0, 1, 2};
    const std::vector<BYTE> vertices = QuadVertices(c, 0);
    // The data and counts are valid; a colour format given as the index format is the reason for
    // refusal.
    EXPECT_EQ(m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, indices, D3DFMT_A8R8G8B8,
                                               vertices.data(), c.stride),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK) << "nothing to draw";
    // A buffer released while bound is no longer drawn from.
    m_Device->SetIndices(nullptr);
    // A count of 0 while the stream is still set shows that binding adds nothing to the count the
    // caller sees.
    EXPECT_EQ(vb->Release(), 0u);
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3DERR_INVALIDCALL);
    ib->Release();
}

TEST_F(ConformanceVertexTest, BuffersMadeAfterReleasedOnesDraw)
{
    // OpenGL unbinds a deleted buffer and may hand its name to the next one.
    const FVF_CASE& c = FvfCases[6];
    // Repeated so that the second and third rounds create buffers after earlier ones were deleted
    // while bound.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        IDirect3DVertexBuffer9* vb = MakeVertexBuffer(QuadVertices(c, 1), c.fvf);
        IDirect3DIndexBuffer9* ib = MakeIndexBuffer({0, 1, 2, 0, 2, 3});
        Prepare(c);
        m_Device->SetStreamSource(0, vb, 0, c.stride);
        m_Device->SetIndices(ib);
        Clear(0);
        // Base vertex 1 steps over the single junk vertex.
        ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3D_OK);
        EXPECT_TRUE(CentreNear(c.expected));
        vb->Release();
        ib->Release();
    }
}

TEST_F(ConformanceVertexTest, DynamicBufferAppendsAndRenews)
{
    // Quads of four XYZ|DIFFUSE vertices, appended as the engine's shared buffers are.
    struct VERTEX {
        float x, y, z;
        D3DCOLOR color;
    };
    // A vertex is 16 bytes, so a quad is 64 and the buffer of eight quads 512.
    constexpr UINT QuadBytes = 4 * sizeof(VERTEX);
    IDirect3DVertexBuffer9* vb = nullptr;
    // Direct3D 9 does not allow dynamic buffers in the managed pool, and the discard and
    // no-overwrite locks are meant for dynamic ones.
    ASSERT_EQ(m_Device->CreateVertexBuffer(8 * QuadBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x042,
                                           D3DPOOL_DEFAULT, &vb, nullptr),
              D3D_OK);
    // Locks just the given quad's bytes, 64 to 127 for quad 1. A failed ASSERT leaves the lambda,
    // not the test.
    const auto write = [vb](UINT quad, DWORD flags, float left, float right, D3DCOLOR color) {
        void* data = nullptr;
        ASSERT_EQ(vb->Lock(quad * QuadBytes, QuadBytes, &data, flags), D3D_OK);
        const VERTEX v[4] = {{left, -1, 0.5f, color}, {left, 1, 0.5f, color}, {right, 1, 0.5f, color},
                             {right, -1, 0.5f, color}};
        std::memcpy(data, v, sizeof v);
        ASSERT_EQ(vb->Unlock(), D3D_OK);
    };
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_Device->SetTexture(0, nullptr);
    m_Device->SetFVF(0x042);
    m_Device->SetStreamSource(0, vb, 0, sizeof(VERTEX));
    Clear(0);
    write(0, D3DLOCK_DISCARD, -1.0f, 0.0f, 0xFFFF0000);
    ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    // No-overwrite promises that data already drawn from stays untouched. Quad 1 keeps that
    // promise, as it starts where quad 0 ends.
    write(1, D3DLOCK_NOOVERWRITE, 0.0f, 1.0f, 0xFF00FF00);
    ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 4, 2), D3D_OK);
    EXPECT_TRUE(PixelNear(Width / 4, Height / 2, 0xFF0000));
    EXPECT_TRUE(PixelNear(3 * Width / 4, Height / 2, 0x00FF00));
    // Appending left the first quad in place.
    Clear(0);
    ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    EXPECT_TRUE(PixelNear(Width / 4, Height / 2, 0xFF0000));
    // Renewed: the first quad is now blue over the whole view.
    write(0, D3DLOCK_DISCARD, -1.0f, 1.0f, 0xFF0000FF);
    // Sampled on the right half, which the old first quad did not cover. Quad 1 is not drawn
    // again, since a discard leaves the rest of the buffer undefined.
    ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK);
    EXPECT_TRUE(PixelNear(3 * Width / 4, Height / 2, 0x0000FF));
    m_Device->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

// The number of lit pixels on a row.
UINT RunWidth(UINT y, UINT width, const std::function<D3DCOLOR(UINT, UINT)>& pixel)
{
    // Counts lit pixels wherever they are on the row, so the result is a sprite's width only with
    // a single sprite on a black background.
    UINT run = 0;
    for (UINT x = 0; x < width; ++x)
        if ((pixel(x, y) & 0xFFFFFF) != 0)
            ++run;
    return run;
}

TEST_F(ConformanceVertexTest, PointSpritesSizedPerVertexAtADistance)
{
    struct POINT_VERTEX {
        float x, y, z;
        float size;
        D3DCOLOR color;
    };
    // A vertical field of view of 90 degrees. The points lie on the view axis, so their z is also
    // their eye distance.
    const D3DMATRIX projection =
        PerspectiveFovLH(1.5707963f, static_cast<float>(Width) / static_cast<float>(Height), 0.5f, 100.0f);
    m_Device->SetTransform(D3DTS_PROJECTION, &projection);
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_Device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    // The size is divided by the square root of A + B × d + C × d². With A and B at 0 and C at 1
    // that is the distance d itself.
    m_Device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
    m_Device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
    m_Device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
    // The state's size is overridden by each vertex's.
    m_Device->SetRenderState(D3DRS_POINTSIZE, FloatBits(30.0f));
    m_Device->SetTexture(0, nullptr);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE);
    const auto pixel = [this](UINT x, UINT y) { return Pixel(x, y); };
    // Screen size = viewport height × size / eye distance: 48 × 1 / 4 = 12 and 48 × 0.5 / 4 = 6.
    struct SIZE_CASE {
        float size, distance;
        UINT pixels;
    };
    // The third case doubles the distance at full size: 48 × 1 / 8 = 6.
    for (const SIZE_CASE& s : {SIZE_CASE{1.0f, 4.0f, 12}, SIZE_CASE{0.5f, 4.0f, 6}, SIZE_CASE{1.0f, 8.0f, 6}}) {
        SCOPED_TRACE(s.pixels);
        const POINT_VERTEX v{0.0f, 0.0f, s.distance, s.size, 0xFFFFFFFF};
        Clear(0);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &v, sizeof v), D3D_OK);
        // One pixel of tolerance leaves room for how the edges fall on pixel centres.
        EXPECT_NEAR(static_cast<int>(RunWidth(Height / 2, Width, pixel)), static_cast<int>(s.pixels), 1);
    }
    // Clamped to POINTSIZE_MIN.
    m_Device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(4.0f));
    // Unclamped this would be 48 × 0.01 / 4 = 0.12 pixels.
    const POINT_VERTEX tiny{0.0f, 0.0f, 4.0f, 0.01f, 0xFFFFFFFF};
    Clear(0);
    m_Device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &tiny, sizeof tiny);
    EXPECT_NEAR(static_cast<int>(RunWidth(Height / 2, Width, pixel)), 4, 1);

    // Sprite coordinates run from (0, 0) at the top left: a texture red on
    // top, blue below, green in its left column.
    IDirect3DTexture9* texture = MakeTexture(8, 8, D3DFMT_X8R8G8B8, [](UINT x, UINT y) -> DWORD {
        // Tested before the rows, so the green column runs the full height.
        if (x == 0)
            return 0xFF00FF00;
        return y < 4 ? 0xFFFF0000 : 0xFF0000FF;
    });
    m_Device->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    // 48 × 2.67 / 4 = 32 pixels, centred.
    const POINT_VERTEX big{0.0f, 0.0f, 4.0f, 32.0f * 4.0f / 48.0f, 0xFFFFFFFF};
    Clear(0);
    m_Device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &big, sizeof big);
    // The sprite starts 16 pixels above and left of the centre, and a texel covers 4 pixels. Ten
    // pixels above the centre is (16 - 10) / 4 = 1.5, in red row 1; ten below is 6.5, in blue row
    // 6.
    EXPECT_TRUE(PixelNear(Width / 2 + 4, Height / 2 - 10, 0xFF0000));
    EXPECT_TRUE(PixelNear(Width / 2 + 4, Height / 2 + 10, 0x0000FF));
    // One pixel in from the left edge, inside the four pixels of column 0.
    EXPECT_TRUE(PixelNear(Width / 2 - 15, Height / 2 - 4, 0x00FF00));
    m_Device->SetTexture(0, nullptr);
    texture->Release();

    // Without point scaling a vertex's size is in pixels.
    m_Device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    // Distance 4 must not matter now: scaled, a size of 10 would give 48 × 10 / 4 = 120 pixels.
    // The minimum of 4 set above still holds but lies below 10.
    const POINT_VERTEX pixels{0.0f, 0.0f, 4.0f, 10.0f, 0xFFFFFFFF};
    Clear(0);
    m_Device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &pixels, sizeof pixels);
    EXPECT_NEAR(static_cast<int>(RunWidth(Height / 2, Width, pixel)), 10, 1);
}

} // namespace
