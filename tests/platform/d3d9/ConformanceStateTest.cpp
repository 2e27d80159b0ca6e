// Render states drawn and read back: the four blend setups, the alpha test at
// its threshold, culling of both windings, depth test and write with
// D3DCMP_LESSEQUAL, Direct3D's clip-space depth, Clear of depth whatever the
// depth-write state, the default state brought back by a state block, and
// states changed between draws.
#include "ConformanceFixture.hpp"

namespace {

using ConformanceStateTest = ConformanceFixture;

struct BLEND_CASE {
    const char* name;
    BOOL enable;
    DWORD op, src, dest;
    D3DCOLOR expected;
};

TEST_F(ConformanceStateTest, BlendSetups)
{
    // Source 0x4080C0 with alpha 0x80 over the target 0x804020.
    const BLEND_CASE cases[] = {
        {"none", FALSE, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO, 0x4080C0},
        {"normal", TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x606070},
        {"add", TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xA08080},
        {"sub: destination - source", TRUE, D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0x600000},
    };
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    for (const BLEND_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.enable);
        m_Device->SetRenderState(D3DRS_BLENDOP, c.op);
        m_Device->SetRenderState(D3DRS_SRCBLEND, c.src);
        m_Device->SetRenderState(D3DRS_DESTBLEND, c.dest);
        Clear(0x804020);
        FullQuad(0x804080C0);
        EXPECT_TRUE(CentreNear(c.expected));
    }
}

// States set between draws count as they stand at the draw: set and put back,
// changed in parts of one OpenGL setting, or changed across the clears and
// copies that use OpenGL's states of their own.
TEST_F(ConformanceStateTest, StatesCountAsTheyStandAtTheDraw)
{
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Clear(0x804020);
    FullQuad(0x804080C0);
    EXPECT_TRUE(CentreNear(0x606070)) << "blended";
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Clear(0x804020);
    FullQuad(0x804080C0);
    EXPECT_TRUE(CentreNear(0x606070)) << "blending switched off and on again";
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    Clear(0x804020);
    FullQuad(0x804080C0);
    EXPECT_TRUE(CentreNear(0x4080C0)) << "blending off";

    // One blend function of two states, a clear between their changes.
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    Clear(0x804020);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    FullQuad(0x804080C0);
    EXPECT_TRUE(CentreNear(0xA08080)) << "added";
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

    // The scissor test switched on before a clear, which clears with a scissor of its own.
    const RECT left{0, 0, static_cast<LONG>(Width / 2), static_cast<LONG>(Height)};
    m_Device->SetScissorRect(&left);
    m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    Clear(0);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(PixelNear(Width / 4, Height / 2, 0xFFFFFF));
    EXPECT_TRUE(PixelNear(3 * Width / 4, Height / 2, 0x000000)) << "outside the scissor";
    m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    Clear(0);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(PixelNear(3 * Width / 4, Height / 2, 0xFFFFFF)) << "scissor test off";
}

TEST_F(ConformanceStateTest, AlphaTestKeepsAlphaFromTheThresholdUp)
{
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    m_Device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    Clear(0);
    Quad(-1.0f, -1.0f, 0.0f, 1.0f, 0x7FFF0000);
    Quad(0.0f, -1.0f, 1.0f, 1.0f, 0x80FF0000);
    EXPECT_TRUE(PixelNear(Width / 4, Height / 2, 0x000000));
    EXPECT_TRUE(PixelNear(3 * Width / 4, Height / 2, 0xFF0000));
    m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    Quad(-1.0f, -1.0f, 0.0f, 1.0f, 0x7F00FF00);
    EXPECT_TRUE(PixelNear(Width / 4, Height / 2, 0x00FF00));
}

TEST_F(ConformanceStateTest, CullingOfBothWindings)
{
    // As seen on screen: the first triangle clockwise, the second counter-clockwise.
    const COLOR_VERTEX clockwise[3] = {
        {-1, -1, 0.5f, 0xFFFF0000, 0, 0}, {-1, 1, 0.5f, 0xFFFF0000, 0, 0}, {1, 1, 0.5f, 0xFFFF0000, 0, 0}};
    const COLOR_VERTEX counterClockwise[3] = {
        {-1, -1, 0.5f, 0xFF0000FF, 0, 0}, {1, -1, 0.5f, 0xFF0000FF, 0, 0}, {1, 1, 0.5f, 0xFF0000FF, 0, 0}};
    struct CULL_CASE {
        DWORD mode;
        bool clockwiseDrawn, counterClockwiseDrawn;
    };
    const CULL_CASE cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_Device->SetFVF(ColorVertexFvf);
    for (const CULL_CASE& c : cases) {
        SCOPED_TRACE(c.mode);
        m_Device->SetRenderState(D3DRS_CULLMODE, c.mode);
        Clear(0);
        m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof clockwise[0]);
        m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counterClockwise, sizeof counterClockwise[0]);
        // Top left lies in the first triangle, bottom right in the second.
        EXPECT_TRUE(PixelNear(4, 4, c.clockwiseDrawn ? 0xFF0000 : 0));
        EXPECT_TRUE(PixelNear(Width - 5, Height - 5, c.counterClockwiseDrawn ? 0x0000FF : 0));
    }
}

TEST_F(ConformanceStateTest, DepthTestAndWriteWithLessEqual)
{
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    Clear(0);
    FullQuad(0xFFFF0000, 0.5f);
    FullQuad(0xFF00FF00, 0.5f);
    EXPECT_TRUE(CentreNear(0x00FF00)) << "equal depth passes";
    FullQuad(0xFF0000FF, 0.7f);
    EXPECT_TRUE(CentreNear(0x00FF00)) << "farther fails";
    m_Device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    FullQuad(0xFFFFFF00, 0.3f);
    EXPECT_TRUE(CentreNear(0xFFFF00));
    FullQuad(0xFFFFFFFF, 0.4f);
    EXPECT_TRUE(CentreNear(0xFFFFFF)) << "the nearer draw wrote no depth";
    m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    FullQuad(0xFF00FFFF, 0.9f);
    EXPECT_TRUE(CentreNear(0x00FFFF)) << "no depth test";
}

TEST_F(ConformanceStateTest, ClipSpaceDepthRunsFromZeroToW)
{
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    // Depth 0.7 in the buffer: a clip z of 0.65 is nearer, 0.75 farther.
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.7f, 0), D3D_OK);
    FullQuad(0xFFFF0000, 0.75f);
    EXPECT_TRUE(CentreNear(0x000000));
    FullQuad(0xFF00FF00, 0.65f);
    EXPECT_TRUE(CentreNear(0x00FF00));
    // Below z = 0 is outside the clip volume, even without a depth test.
    m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    FullQuad(0xFF0000FF, -0.1f);
    EXPECT_TRUE(CentreNear(0x00FF00));
    FullQuad(0xFF0000FF, 0.0f);
    EXPECT_TRUE(CentreNear(0x0000FF));
}

TEST_F(ConformanceStateTest, ClearOfDepthIgnoresTheDepthWriteState)
{
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    Clear(0);
    FullQuad(0xFFFF0000, 0.2f);
    m_Device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    m_Device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    m_Device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
    FullQuad(0xFF00FF00, 0.9f);
    EXPECT_TRUE(CentreNear(0x00FF00));
}

TEST_F(ConformanceStateTest, ViewFillingQuadCoversEveryPixel)
{
    // Direct3D's pixel centres sit on the quad's left and top edges; its
    // top-left rule draws them.
    Unlit();
    Clear(0);
    FullQuad(0xFFFFFFFF);
    UINT missing = 0;
    for (UINT y = 0; y < Height; ++y)
        for (UINT x = 0; x < Width; ++x)
            missing += (Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(missing, 0u);
}

TEST_F(ConformanceStateTest, StateBlockBringsBackTheDefaultState)
{
    IDirect3DStateBlock9* defaults = nullptr;
    ASSERT_EQ(m_Device->CreateStateBlock(D3DSBT_ALL, &defaults), D3D_OK);
    IDirect3DTexture9* texture = SolidTexture(0xFF00FF00);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    light.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
    light.Direction = D3DVECTOR{0, 0, 1};
    m_Device->SetLight(0, &light);
    m_Device->LightEnable(0, TRUE);
    m_Device->SetTexture(0, texture);
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    m_Device->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
    m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF123456);
    m_Device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
    m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    D3DMATRIX shifted = IdentityMatrix();
    shifted._41 = 5.0f;
    m_Device->SetTransform(D3DTS_WORLD, &shifted);
    Clear(0);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(PixelNear(4, 4, 0x000000)) << "moved out of view";

    ASSERT_EQ(defaults->Apply(), D3D_OK);
    IDirect3DBaseTexture9* bound = texture;
    ASSERT_EQ(m_Device->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    BOOL enabled = TRUE;
    ASSERT_EQ(m_Device->GetLightEnable(0, &enabled), D3D_OK);
    EXPECT_FALSE(enabled);
    // Lit (the default) without a light or scene ambient: black, not OpenGL's 0.2 grey.
    Clear(0x0000FF);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(CentreNear(0x000000));
    // Unlit: the vertex colour, untextured, unfogged, unblended.
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    Clear(0x0000FF);
    FullQuad(0x80C08040);
    EXPECT_TRUE(CentreNear(0xC08040));
    // Culling is counter-clockwise again: the clockwise quad is drawn.
    DWORD cull = 0;
    m_Device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CCW));
    defaults->Release();
    texture->Release();
}

} // namespace
