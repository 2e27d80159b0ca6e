// State blocks of all state: applying one made on a fresh device restores the
// Direct3D 9 defaults, in the shadow and in OpenGL.
#include "DeviceFixture.hpp"

#include <GL/gl.h>

namespace {

using StateBlockTest = DeviceFixture;

TEST_F(StateBlockTest, ApplyRestoresTheDefaultState)
{
    // Created before any state is changed, so the block holds what the fixture's new device
    // started with.
    IDirect3DStateBlock9* defaults = nullptr;
    ASSERT_EQ(m_Device->CreateStateBlock(D3DSBT_ALL, &defaults), D3D_OK);
    // Each value set from here on differs from its default, so Apply has something to undo in
    // every group: render, stage and sampler states, viewport, transform and vertex format.
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(m_Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    ASSERT_EQ(m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    const D3DVIEWPORT9 small{2, 2, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(m_Device->SetViewport(&small), D3D_OK);
    D3DMATRIX scale{};
    scale._11 = scale._22 = scale._33 = 2.0f;
    scale._44 = 1.0f;
    ASSERT_EQ(m_Device->SetTransform(D3DTS_WORLD, &scale), D3D_OK);
    ASSERT_EQ(m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);

    ASSERT_EQ(defaults->Apply(), D3D_OK);

    struct RENDER_STATE {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    // Some entries, such as D3DRS_CULLMODE and D3DRS_FOGEND, were never changed above; they check
    // the device's starting values. Float states travel as their bit pattern in a DWORD.
    const RENDER_STATE expected[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},       {D3DRS_ALPHABLENDENABLE, FALSE},   {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},  {D3DRS_CULLMODE, D3DCULL_CCW},     {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_LIGHTING, TRUE},            {D3DRS_COLORWRITEENABLE, 0x0F},    {D3DRS_STENCILMASK, 0xFFFFFFFF},
        {D3DRS_FOGEND, 0x3F800000 /* 1.0f */}, {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    };
    for (const RENDER_STATE& rs : expected) {
        DWORD value = 0;
        ASSERT_EQ(m_Device->GetRenderState(rs.state, &value), D3D_OK);
        EXPECT_EQ(value, rs.value) << "render state " << rs.state;
    }
    DWORD value = 0;
    m_Device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
    m_Device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
    // By default each stage uses the coordinate set of its own number, so stage 3 answers 3, not
    // 0.
    m_Device->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 3u);
    m_Device->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
    m_Device->GetFVF(&value);
    EXPECT_EQ(value, 0u);
    D3DVIEWPORT9 viewport;
    m_Device->GetViewport(&viewport);
    // The viewport was 4 wide before Apply and must span the whole target again.
    EXPECT_EQ(viewport.Width, Width);
    D3DMATRIX world;
    m_Device->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._11, 1.0f);

    // The getters above answer for the Direct3D side; asking OpenGL shows that Apply also reached
    // the driver.
    auto isEnabled = reinterpret_cast<GLboolean (*)(GLenum)>(SDL_GL_GetProcAddress("glIsEnabled"));
    EXPECT_FALSE(isEnabled(GL_BLEND));
    EXPECT_TRUE(isEnabled(GL_DEPTH_TEST));
    defaults->Release();
}

// The block starts with the default D3DCULL_CCW, Capture replaces that with D3DCULL_CW, and
// D3DCULL_NONE is set before Apply. Reading D3DCULL_CW at the end therefore rules out both a
// Capture and an Apply that did nothing.
TEST_F(StateBlockTest, CaptureTakesTheStateOfNow)
{
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(m_Device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
    ASSERT_EQ(block->Capture(), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(block->Apply(), D3D_OK);
    DWORD cull = 0;
    m_Device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CW));
    block->Release();

    EXPECT_EQ(m_Device->CreateStateBlock(D3DSBT_ALL, nullptr), D3DERR_INVALIDCALL);
    // The named block types run from 1 to 3, so 7 is refused.
    EXPECT_EQ(m_Device->CreateStateBlock(static_cast<D3DSTATEBLOCKTYPE>(7), &block), D3DERR_INVALIDCALL);
}

} // namespace
