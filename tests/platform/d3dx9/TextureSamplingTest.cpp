// Textures made by D3DX sampled the way the game's scene draws them after a
// frame that ended with point sprites: the state block restored, a lit mesh
// from a vertex buffer, then unlit decals with another vertex layout,
// blended, without depth.
#include <cstdlib>
#include <cstring>

#include "D3dxDeviceFixture.hpp"
#include "TestImages.hpp"

using namespace d3dxtest;

namespace {

// The members follow the order that D3DFVF_XYZ, D3DFVF_NORMAL and D3DFVF_TEX1 prescribe, and
// sizeof serves as the stride, so a field moved or added here must be matched in the FVF.
struct MESH_VERTEX {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// Point size comes between position and diffuse colour because the fixed vertex format demands
// that order.
struct PARTICLE_VERTEX {
    float x, y, z;
    float size;
    D3DCOLOR color;
};

struct DECAL_VERTEX {
    float x, y, z;
    float u, v;
};

// Four opaque quadrants whose average is none of them.
constexpr D3DCOLOR Quadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// Rows run from the top, and the index adds 2 for the lower half and 1 for the right half. With
// size 256, the texel at x = 200, y = 10 gets Quadrants[1], green.
std::vector<std::uint32_t> QuadrantImage(UINT size)
{
    std::vector<std::uint32_t> pixels;
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x)
            pixels.push_back(Quadrants[(y >= size / 2 ? 2 : 0) + (x >= size / 2 ? 1 : 0)]);
    return pixels;
}

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// A left-handed projection for row vectors: _34 copies view depth into w, and _33 with _43 map
// depth 0.1 to 0 and 100 to 1 after the division by w. At depth 1, x = 0.5 becomes 0.375 and y =
// 0.5 stays 0.5, which on a 4:3 target covers equal numbers of pixels.
D3DMATRIX Perspective()
{
    const float zn = 0.1f, zf = 100.0f;
    D3DMATRIX m{};
    m._11 = 1.0f / (4.0f / 3.0f);
    m._22 = 1.0f;
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

// SetRenderState takes a DWORD, and float states expect the float's bit pattern in it: 1.0f must
// arrive as 0x3F800000, not as the integer 1.
DWORD Bits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Compares the three colour channels and ignores alpha. The tolerance of 24 absorbs filtering and
// rounding, yet the quadrant colours stay distinct because two of them differ by 255 in at least
// one channel.
bool Close(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

class TextureSampling : public D3dxDeviceFixture {
protected:
    // Default size and level arguments ask for a full mip chain, 9 levels for a 256 x 256 image.
    // The caller owns the returned reference and has to check for null, as a failure is only
    // recorded here.
    IDirect3DTexture9* Load(const Bytes& file)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, file.data(), static_cast<UINT>(file.size()),
                                                      D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                      nullptr, &texture),
                  D3D_OK);
        return texture;
    }

    // The vertices are copied byte for byte, so the layout of Vertex must agree with `fvf`. The
    // caller releases the buffer.
    template <class Vertex>
    IDirect3DVertexBuffer9* Buffer(const Vertex* vertices, UINT count, DWORD fvf)
    {
        IDirect3DVertexBuffer9* vb = nullptr;
        EXPECT_EQ(m_Device->CreateVertexBuffer(count * sizeof(Vertex), 0, fvf, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices, count * sizeof(Vertex));
        vb->Unlock();
        return vb;
    }
};

} // namespace

// If point sprite state leaked into the triangles' texture coordinates or level choice, the decal
// could be sampled from its smallest levels. Those hold the mean of the four colours, about 127 in
// each channel, which is far outside the tolerance of Close for each quadrant.
TEST_F(TextureSampling, TrianglesAfterPointSpritesSampleTheirDetailedLevels)
{
    IDirect3DTexture9* floor = Load(EncodePng(Pattern(512, 512), 512, 512, 4));
    IDirect3DTexture9* decal = Load(EncodePng(QuadrantImage(256), 256, 256, 4));
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(decal, nullptr);
    // Creating the block captures the state as it is now, so this has to come before the particle
    // frame changes anything.
    IDirect3DStateBlock9* defaults = nullptr;
    ASSERT_EQ(m_Device->CreateStateBlock(D3DSBT_ALL, &defaults), D3D_OK);

    const MESH_VERTEX mesh[4] = {{-4, -1, 0.5f, 0, 1, 0, 0, 0}, {-4, -1, 8, 0, 1, 0, 0, 8},
                                 {4, -1, 8, 0, 1, 0, 8, 8},     {4, -1, 0.5f, 0, 1, 0, 8, 0}};
    const DECAL_VERTEX quad[4] = {{-0.5f, 0.5f, 1, 0, 0}, {0.5f, 0.5f, 1, 1, 0}, {0.5f, -0.5f, 1, 1, 1},
                                  {-0.5f, -0.5f, 1, 0, 1}};
    IDirect3DVertexBuffer9* meshVb = Buffer(mesh, 4, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    IDirect3DVertexBuffer9* quadVb = Buffer(quad, 4, D3DFVF_XYZ | D3DFVF_TEX1);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(m_Device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    // Both vertex buffers list their four corners around the outline, so one index buffer splits
    // either of them into two triangles along the diagonal from 0 to 2.
    const WORD indices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();

    const D3DMATRIX identity = Identity(), projection = Perspective();
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    // The previous frame's particles: scaled sprites, their sizes in the vertices.
    const PARTICLE_VERTEX particles[2] = {{-0.5f, 0.0f, 2.0f, 0.2f, 0xFFFFFFFF}, {0.5f, 0.0f, 2.0f, 0.2f, 0xFFFFFFFF}};
    m_Device->SetTransform(D3DTS_PROJECTION, &projection);
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_Device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    // With only the C factor set, a point's size is its vertex size divided by its distance, in
    // units of viewport height: 0.2 at a distance of about 2 covers roughly a tenth of the height.
    m_Device->SetRenderState(D3DRS_POINTSCALE_A, Bits(0.0f));
    m_Device->SetRenderState(D3DRS_POINTSCALE_B, Bits(0.0f));
    m_Device->SetRenderState(D3DRS_POINTSCALE_C, Bits(1.0f));
    m_Device->SetTexture(0, floor);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE);
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_POINTLIST, 2, particles, sizeof particles[0]), D3D_OK);
    ASSERT_EQ(m_Device->EndScene(), D3D_OK);

    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // This takes back the particle frame's point states, texture and transforms. It must precede
    // the settings below, which it would otherwise overwrite.
    ASSERT_EQ(defaults->Apply(), D3D_OK);
    for (D3DSAMPLERSTATETYPE s : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
        m_Device->SetSamplerState(0, s, D3DTEXF_LINEAR);
    m_Device->SetTransform(D3DTS_WORLD, &identity);
    m_Device->SetTransform(D3DTS_VIEW, &identity);
    m_Device->SetTransform(D3DTS_PROJECTION, &projection);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    // The light shines straight down on normals that point straight up, so the diffuse term is
    // full and the floor shows its texture undimmed.
    light.Direction = {0, -1, 0};
    m_Device->SetLight(0, &light);
    m_Device->LightEnable(0, TRUE);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    m_Device->SetMaterial(&material);
    m_Device->SetIndices(ib);
    m_Device->SetRenderState(D3DRS_LIGHTING, TRUE);
    m_Device->SetStreamSource(0, meshVb, 0, sizeof(MESH_VERTEX));
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    m_Device->SetTexture(0, floor);
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    m_Device->SetTexture(0, decal);
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // The decal vertices have neither normal nor colour, so the stage now takes the texture alone
    // instead of multiplying it by a diffuse value.
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The decal's alpha is 255 throughout, so blending must give exactly the source colour, with
    // nothing of the floor mixed in.
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The stride drops from 32 to 20 bytes together with the vertex format; a stale stride or
    // format would misread the texture coordinates.
    m_Device->SetStreamSource(0, quadVb, 0, sizeof(DECAL_VERTEX));
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    ASSERT_EQ(m_Device->EndScene(), D3D_OK);

    const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(Width) * Height);
    // The quad spans 60 by 60 pixels about the centre: a quarter in from each edge.
    const UINT cx = Width / 2, cy = Height / 2;
    // The points are in the order of Quadrants: top left, top right, bottom left, bottom right.
    // About 256 / 60 = 4.3 texels fall on a pixel, so sampling lies near level 2, where each
    // quadrant is still 32 texels wide and these points are well away from the borders.
    const UINT at[4][2] = {{cx - 15, cy - 15}, {cx + 15, cy - 15}, {cx - 15, cy + 15}, {cx + 15, cy + 15}};
    for (int q = 0; q < 4; ++q) {
        const D3DCOLOR c = pixels[at[q][1] * Width + at[q][0]];
        EXPECT_TRUE(Close(c, Quadrants[q])) << "quadrant " << q << ": " << std::hex << c;
    }
    // The device holds references to whatever is bound, so unbinding first keeps it from holding
    // these objects past the releases below.
    m_Device->SetStreamSource(0, nullptr, 0, 0);
    m_Device->SetIndices(nullptr);
    m_Device->SetTexture(0, nullptr);
    ib->Release();
    quadVb->Release();
    meshVb->Release();
    defaults->Release();
    decal->Release();
    floor->Release();
}
