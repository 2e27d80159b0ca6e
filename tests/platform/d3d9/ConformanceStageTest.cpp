// Texture stages: the combinations the renderer uses (T1 to T7 and the
// default), the global texture factor, vertex colours and their byte order,
// the diffuse white of unlit vertices without colour, textures that are
// missing or gone, and how textures are sampled (orientation, alpha of
// alpha-less formats, a one-level texture under a mip filter).
#include "ConformanceFixture.hpp"

namespace {

using ConformanceStageTest = ConformanceFixture;

struct STAGE_CASE {
    const char* name;
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    // Colour over the black target, and alpha seen through normal blending
    // over that colour's draw on white (see the test).
    D3DCOLOR color;
    BYTE alpha;
};

// Texture 0x80 40 C0 FF with alpha 0x80; vertex colour 0xFF 80 80 80 with
// alpha 0x40; texture factor 0x20 FF 00 80 with alpha 0xC0.
constexpr D3DCOLOR TextureColor = 0x8040C0FF;
constexpr D3DCOLOR VertexColor = 0x40808080;
constexpr D3DCOLOR FactorColor = 0xC0FF0080;

const STAGE_CASE StageCases[] = {
    {"T1 textured material", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
     D3DTA_TFACTOR, 0x00206080, 0x60},
    {"T2 colour material", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TFACTOR,
     D3DTA_CURRENT, 0x00FF0080, 0xC0},
    {"T3 fog texture", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE,
     D3DTA_TFACTOR, 0x00400080, 0x60},
    {"T4 particles", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
     0x00206080, 0x20},
    {"T5 untextured canvas", D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
     D3DTA_CURRENT, 0x00808080, 0x40},
    {"T6 ground", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
     0x00206080, 0x80},
    {"T7 debris", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
     0x0040C0FF, 0x80},
    {"default", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
     0x00206080, 0x80},
};

TEST_F(ConformanceStageTest, CombinationsGiveDirect3DColourAndAlpha)
{
    IDirect3DTexture9* texture = SolidTexture(TextureColor);
    ASSERT_NE(texture, nullptr);
    for (const STAGE_CASE& c : StageCases) {
        SCOPED_TRACE(c.name);
        Unlit();
        m_Device->SetTexture(0, texture);
        m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, FactorColor);
        SetStage(0, c.colorOp, c.colorArg1, c.colorArg2, c.alphaOp, c.alphaArg1, c.alphaArg2);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        Clear(0x000000);
        FullQuad(VertexColor);
        EXPECT_TRUE(CentreNear(c.color));

        // Alpha a over white blends to 255 - a·(255 - colour) per channel: the
        // red channel of a colour with red 0 shows 255 - a.
        m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, FactorColor & 0xFF00FFFF);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        Clear(0xFFFFFF);
        SetStage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, c.alphaOp, c.alphaArg1, c.alphaArg2);
        FullQuad(VertexColor);
        const D3DCOLOR blended = Pixel(Width / 2, Height / 2);
        EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 255 - c.alpha, Tolerance) << ColorText(blended);
        m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }
    texture->Release();
}

TEST_F(ConformanceStageTest, TextureFactorIsOneForAllStages)
{
    // Stage 1 reads the factor too: in OpenGL that is another unit's constant.
    IDirect3DTexture9* texture = SolidTexture(0xFFFFFFFF);
    Unlit();
    m_Device->SetTexture(0, texture);
    m_Device->SetTexture(1, texture);
    m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF408000);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
    SetStage(1, D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TFACTOR, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT);
    Clear(0);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(CentreNear(0x80FF00));
    m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF101020);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(CentreNear(0x202040));
    m_Device->SetTexture(1, nullptr);
    m_Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    texture->Release();
}

TEST_F(ConformanceStageTest, VertexColourBytesAreBlueGreenRedAlpha)
{
    Unlit();
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    Clear(0);
    FullQuad(D3DCOLOR_ARGB(0xFF, 0x10, 0x80, 0xF0));
    EXPECT_TRUE(CentreNear(0x1080F0));
    // Colours interpolate across a primitive: red on the left, blue on the right.
    const COLOR_VERTEX v[4] = {{-1, -1, 0.5f, 0xFFFF0000, 0, 0},
                               {-1, 1, 0.5f, 0xFFFF0000, 0, 0},
                               {1, 1, 0.5f, 0xFF0000FF, 0, 0},
                               {1, -1, 0.5f, 0xFF0000FF, 0, 0}};
    m_Device->SetFVF(ColorVertexFvf);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof v[0]), D3D_OK);
    const D3DCOLOR left = Pixel(1, Height / 2);
    const D3DCOLOR right = Pixel(Width - 2, Height / 2);
    EXPECT_GT((left >> 16) & 0xFF, 0xE0u) << ColorText(left);
    EXPECT_LT(left & 0xFF, 0x20u) << ColorText(left);
    EXPECT_GT(right & 0xFF, 0xE0u) << ColorText(right);
}

TEST_F(ConformanceStageTest, UnlitVerticesWithoutColourAreOpaqueWhite)
{
    struct POSITION {
        float x, y, z;
    };
    const POSITION v[4] = {{-1, -1, 0.5f}, {-1, 1, 0.5f}, {1, 1, 0.5f}, {1, -1, 0.5f}};
    Unlit();
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    // First a draw with vertex colours, which leaves OpenGL's current colour undefined.
    Clear(0);
    FullQuad(0x00000000);
    m_Device->SetFVF(D3DFVF_XYZ);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof v[0]), D3D_OK);
    EXPECT_TRUE(CentreNear(0xFFFFFF));
}

TEST_F(ConformanceStageTest, MissingOrReleasedTextureDrawsUntextured)
{
    Unlit();
    // The default stage 0 modulates the texture with the diffuse colour: with
    // no texture Direct3D passes the diffuse colour on.
    Clear(0);
    FullQuad(0xFF3060C0);
    EXPECT_TRUE(CentreNear(0x3060C0));

    IDirect3DTexture9* texture = SolidTexture(0xFF808080);
    m_Device->SetTexture(0, texture);
    FullQuad(0xFF3060C0);
    EXPECT_TRUE(CentreNear(0x183060));
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(m_Device->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, texture);
    bound->Release();

    // The device keeps no reference: the last Release destroys the texture,
    // and the stage reads no texture from then on.
    EXPECT_EQ(texture->Release(), 0u);
    FullQuad(0xFF3060C0);
    EXPECT_TRUE(CentreNear(0x3060C0));
    ASSERT_EQ(m_Device->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);

    // A texture made since (it may take the freed OpenGL name) binds anew.
    IDirect3DTexture9* next = SolidTexture(0xFF00FF00);
    m_Device->SetTexture(0, next);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(CentreNear(0x00FF00));
    m_Device->SetTexture(0, nullptr);
    FullQuad(0xFF3060C0);
    EXPECT_TRUE(CentreNear(0x3060C0));
    next->Release();
}

TEST_F(ConformanceStageTest, TextureRowZeroIsAtTheTop)
{
    // Top half red, bottom half blue, left column green.
    IDirect3DTexture9* texture = MakeTexture(8, 8, D3DFMT_X8R8G8B8, [](UINT x, UINT y) -> DWORD {
        if (x == 0)
            return 0xFF00FF00;
        return y < 4 ? 0xFFFF0000 : 0xFF0000FF;
    });
    Unlit();
    m_Device->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    Clear(0);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(PixelNear(Width / 2, 2, 0xFF0000));
    EXPECT_TRUE(PixelNear(Width / 2, Height - 3, 0x0000FF));
    EXPECT_TRUE(PixelNear(2, Height / 4, 0x00FF00));
    texture->Release();
}

TEST_F(ConformanceStageTest, FormatsWithoutAlphaSampleAlphaOne)
{
    // The memory's alpha byte of an X8R8G8B8 texel is 0; sampled it is 1.
    IDirect3DTexture9* texture = SolidTexture(0x00FF0000, D3DFMT_X8R8G8B8);
    Unlit();
    m_Device->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    m_Device->SetRenderState(D3DRS_ALPHAREF, 0xFF);
    Clear(0);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(CentreNear(0xFF0000));
    texture->Release();
}

TEST_F(ConformanceStageTest, OneLevelTextureUnderMipFilterStaysComplete)
{
    IDirect3DTexture9* texture = SolidTexture(0xFF20C040);
    Unlit();
    m_Device->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    for (DWORD mip : {D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        m_Device->SetSamplerState(0, D3DSAMP_MIPFILTER, mip);
        Clear(0);
        FullQuad(0xFFFFFFFF);
        EXPECT_TRUE(CentreNear(0x20C040)) << "mip filter " << mip;
    }
    texture->Release();
}

TEST_F(ConformanceStageTest, SamplerFiltersAndAddressingFollowTheSampler)
{
    // A 2 x 1 texture, black and white: point sampling shows either, linear
    // the mix; a coordinate of 1.25 wraps back onto the left texel or clamps
    // to the right one.
    IDirect3DTexture9* texture =
        MakeTexture(2, 1, D3DFMT_X8R8G8B8, [](UINT x, UINT) -> DWORD { return x ? 0xFFFFFFFF : 0xFF000000; });
    Unlit();
    m_Device->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    const auto drawAt = [this](float u) {
        const COLOR_VERTEX v[4] = {{-1, -1, 0.5f, 0xFFFFFFFF, u, 0.5f},
                                   {-1, 1, 0.5f, 0xFFFFFFFF, u, 0.5f},
                                   {1, 1, 0.5f, 0xFFFFFFFF, u, 0.5f},
                                   {1, -1, 0.5f, 0xFFFFFFFF, u, 0.5f}};
        Clear(0);
        m_Device->SetFVF(ColorVertexFvf);
        m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof v[0]);
        return Pixel(Width / 2, Height / 2) & 0xFF;
    };
    EXPECT_EQ(drawAt(0.75f), 0xFFu);
    EXPECT_EQ(drawAt(0.25f), 0x00u);
    m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    EXPECT_NEAR(static_cast<int>(drawAt(0.5f)), 0x80, Tolerance);
    m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    EXPECT_EQ(drawAt(1.25f), 0x00u);
    m_Device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    EXPECT_EQ(drawAt(1.25f), 0xFFu);
    texture->Release();
}

} // namespace
