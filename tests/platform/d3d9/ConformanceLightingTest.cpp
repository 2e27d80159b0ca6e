// Lighting and fog against Direct3D's formulas: a directional light given in
// world space, pointing from the light, on known normals with diffuse and
// ambient terms and no scene ambient; linear, exponential and squared
// exponential table fog at known eye distances.
#include "ConformanceFixture.hpp"

namespace {

// A quad facing the viewer (normal towards -z in its own space), with normals.
struct LIT_VERTEX {
    float x, y, z;
    float nx, ny, nz;
};

class ConformanceLightingTest : public ConformanceFixture {
protected:
    void SetUp() override
    {
        ConformanceFixture::SetUp();
        const D3DMATRIX projection =
            PerspectiveFovLH(1.5707963f, static_cast<float>(Width) / static_cast<float>(Height), 0.5f, 100.0f);
        m_Device->SetTransform(D3DTS_PROJECTION, &projection);
        m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // A quad at distance d in front of a camera looking along +z (after the
    // view), large enough to fill the view, all with one normal.
    void FacingQuad(float d, float nx, float ny, float nz)
    {
        const float s = 3.0f * d;
        const LIT_VERTEX v[4] = {{-s, -s, d, nx, ny, nz}, {-s, s, d, nx, ny, nz}, {s, s, d, nx, ny, nz},
                                 {s, -s, d, nx, ny, nz}};
        ASSERT_EQ(m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof v[0]), D3D_OK);
    }

    void SetMaterial(D3DCOLORVALUE diffuse, D3DCOLORVALUE ambient)
    {
        D3DMATERIAL9 material{};
        material.Diffuse = diffuse;
        material.Ambient = ambient;
        ASSERT_EQ(m_Device->SetMaterial(&material), D3D_OK);
    }

    void SetDirectionalLight(D3DVECTOR direction)
    {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{0.8f, 0.8f, 0.8f, 1.0f};
        light.Ambient = D3DCOLORVALUE{0.2f, 0.2f, 0.2f, 1.0f};
        light.Direction = direction;
        ASSERT_EQ(m_Device->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(m_Device->LightEnable(0, TRUE), D3D_OK);
    }

    static D3DCOLOR Rgb(float r, float g, float b)
    {
        const auto channel = [](float v) { return static_cast<DWORD>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        return (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
};

TEST_F(ConformanceLightingTest, DirectionalLightWithDiffuseAndAmbient)
{
    SetMaterial({0.5f, 0.25f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    // The light travels along +z, onto the face whose normal points back at it.
    SetDirectionalLight({0.0f, 0.0f, 1.0f});
    struct NORMAL_CASE {
        float nx, ny, nz, lambert;
    };
    const NORMAL_CASE cases[] = {{0, 0, -1, 1.0f}, {0, 0.6f, -0.8f, 0.8f}, {0, 1, 0, 0.0f}, {0, 0, 1, 0.0f}};
    for (const NORMAL_CASE& c : cases) {
        SCOPED_TRACE(c.lambert);
        Clear(0);
        FacingQuad(4.0f, c.nx, c.ny, c.nz);
        const float d = 0.8f * c.lambert;
        EXPECT_TRUE(CentreNear(Rgb(0.5f * d + 0.2f, 0.25f * d + 0.2f, 1.0f * d + 0.2f)));
    }
}

TEST_F(ConformanceLightingTest, LightDirectionIsInWorldSpace)
{
    SetMaterial({1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    // The light shines along world +x. The camera turns to look along +x (its
    // view maps world +x to view +z), and the quad in front of it faces -x.
    SetDirectionalLight({1.0f, 0.0f, 0.0f});
    D3DMATRIX view{};
    view._13 = 1.0f;
    view._22 = 1.0f;
    view._31 = -1.0f;
    view._44 = 1.0f;
    m_Device->SetTransform(D3DTS_VIEW, &view);
    D3DMATRIX world{};
    world._13 = -1.0f;
    world._22 = 1.0f;
    world._31 = 1.0f;
    world._44 = 1.0f;
    m_Device->SetTransform(D3DTS_WORLD, &world);
    Clear(0);
    // The quad's own normal -z turns into world -x under the world matrix.
    FacingQuad(4.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_TRUE(CentreNear(Rgb(0.8f, 0.8f, 0.8f)));
}

TEST_F(ConformanceLightingTest, NoSceneAmbientUnlessSet)
{
    SetMaterial({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    Clear(0x0000FF);
    FacingQuad(4.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_TRUE(CentreNear(0x000000));
    m_Device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    FacingQuad(4.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_TRUE(CentreNear(0x404040));
}

struct FOG_CASE {
    const char* name;
    DWORD mode;
    float start, end, density, distance;
    float factor;
};

TEST_F(ConformanceLightingTest, TableFogAtKnownDistances)
{
    const FOG_CASE cases[] = {
        {"linear", D3DFOG_LINEAR, 2.0f, 6.0f, 1.0f, 4.0f, 0.5f},
        {"linear nearer", D3DFOG_LINEAR, 2.0f, 6.0f, 1.0f, 3.0f, 0.75f},
        {"exp", D3DFOG_EXP, 0.0f, 1.0f, 0.2f, 4.0f, std::exp(-0.8f)},
        {"exp2", D3DFOG_EXP2, 0.0f, 1.0f, 0.2f, 4.0f, std::exp(-0.64f)},
        {"exp2 farther", D3DFOG_EXP2, 0.0f, 1.0f, 0.2f, 8.0f, std::exp(-2.56f)},
    };
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    for (const FOG_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        m_Device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        // Fog colour blue with an alpha Direct3D ignores; the quad is white.
        m_Device->SetRenderState(D3DRS_FOGCOLOR, 0x200000FF);
        m_Device->SetRenderState(D3DRS_FOGTABLEMODE, c.mode);
        m_Device->SetRenderState(D3DRS_FOGSTART, FloatBits(c.start));
        m_Device->SetRenderState(D3DRS_FOGEND, FloatBits(c.end));
        m_Device->SetRenderState(D3DRS_FOGDENSITY, FloatBits(c.density));
        Clear(0);
        FacingQuad(c.distance, 0.0f, 0.0f, -1.0f);
        EXPECT_TRUE(CentreNear(Rgb(c.factor, c.factor, 1.0f)));
    }
    m_Device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    Clear(0);
    FacingQuad(4.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_TRUE(CentreNear(0xFFFFFF));
}

} // namespace
